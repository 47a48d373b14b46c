/*
 * Walks the arguments once, sorting them into flags, options with their values, and file names.
 * Whatever does not fit returns nullopt, and the half-filled line is dropped with it.
 */
#include "cli/set_command_line.h"

#include "cli/member_options.h"

#include <cstring>

namespace qh::cli {

namespace {
// Compares whole names only: a file called "set" ends the direct reading, "set.mrp" does not.
bool isCommandName(const char* a) {
  for (const char* name : {"show", "set", "check", "list", "extract", "fix-crc"}) {
    if (std::strcmp(a, name) == 0) return true;
  }
  return false;
}

// Sets `flag` for its first appearance; a second one is left to the full parser.
bool takeFlag(bool& flag) {
  // The false reaches `taken` in the caller, which then returns nullopt.
  if (flag) return false;
  flag = true;
  return true;
}
}  // namespace

std::optional<SetCommandLine> readSetCommandLine(int argc, const char* const* argv) {
  if (argc < 3 || std::strcmp(argv[1], "set") != 0) return std::nullopt;
  SetCommandLine line;
  SetRequest& request = line.request;
  line.files.reserve(static_cast<std::size_t>(argc - 2));
  for (int i = 2; i < argc; ++i) {
    const char* a = argv[i];
    if (a[0] == '-') {
      bool taken = false;
      if (std::strcmp(a, "--truncate") == 0) {
        taken = takeFlag(request.truncate);
      } else if (std::strcmp(a, "--force") == 0) {
        taken = takeFlag(request.force);
      } else if (std::strcmp(a, "--update-crc") == 0) {
        taken = takeFlag(request.updateCrc);
      } else {
        for (const MemberInfo& info : memberInfos()) {
          if (std::strcmp(a, info.option) != 0) continue;
          auto& given = request.given[static_cast<std::size_t>(info.member)];
          // The bound is tested before argv[i + 1] is read. An empty value passes and is kept as
          // empty text, while in `--author --force` the dash ends the reading.
          if (given || i + 1 >= argc || argv[i + 1][0] == '-') return std::nullopt;
          // Stepping i past the value keeps it from being read again as a file name: with --author
          // at 3, the value is argv[4] and the loop goes on at 5.
          given = argv[++i];
          taken = true;
          break;
        }
      }
      // Reached with false by an unknown option as well as by a repeated flag.
      if (!taken) return std::nullopt;
    } else if (a[0] == '\0' || std::strcmp(a, "++") == 0 || isCommandName(a)) {
      return std::nullopt;
    } else {
      line.files.push_back(a);
    }
  }
  if (line.files.empty() || !request.anyGiven()) return std::nullopt;
  return line;
}

}  // namespace qh::cli
