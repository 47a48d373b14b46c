#pragma once
// quillhaven-cli check: whether each package is whole and consistent.

#include "cli/file_paths.h"

#include <ostream>

namespace qh::cli {

// Returns 0 when every file is ok, 1 otherwise (a stale or zero CRC included).
int runCheck(const FilePaths& files, bool json, std::ostream& out, std::ostream& err);

}  // namespace qh::cli
