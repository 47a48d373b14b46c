#pragma once
// quillhaven-cli show: the seven values of each file.

#include <ostream>
#include <string>
#include <vector>

namespace qh::cli {

// Prints every file's values (as much as could be read) and goes on after a
// failure. Returns the exit status: 0 when every file was read, 1 otherwise.
int runShow(const std::vector<std::string>& files, bool json, std::ostream& out, std::ostream& err);

}  // namespace qh::cli
