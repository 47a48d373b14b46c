#pragma once
// quillhaven-cli list: the entries of each package's file table.

#include <ostream>
#include <string>
#include <vector>

namespace qh::cli {

// Returns 0 when every file's table could be read, 1 otherwise.
int runList(const std::vector<std::string>& files, bool json, std::ostream& out, std::ostream& err);

}  // namespace qh::cli
