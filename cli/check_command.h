#pragma once
// quillhaven-cli check: whether each package is whole and consistent.

#include "package/package_check.h"

#include <ostream>
#include <string>
#include <vector>

namespace qh::cli {

// Returns 0 when every file is ok, 1 otherwise (a stale or zero CRC included).
int runCheck(const std::vector<std::string>& files, package::CheckDepth depth, bool json, std::ostream& out,
             std::ostream& err);

}  // namespace qh::cli
