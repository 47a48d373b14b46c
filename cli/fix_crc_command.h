#pragma once
// quillhaven-cli fix-crc: stores each package's computed CRC at 84.

#include <ostream>
#include <string>
#include <vector>

namespace qh::cli {

// Only files that start with "MRPG" unless `force`. Returns 0 when every file
// holds its CRC afterwards, 1 otherwise.
int runFixCrc(const std::vector<std::string>& files, bool force, std::ostream& out, std::ostream& err);

}  // namespace qh::cli
