/*
 * Matches the arguments by exact comparison and gives up with nullopt at the first one outside the
 * simple form, so a partly filled command is never returned.
 */
#include "cli/reading_command_line.h"

#include <cstring>

namespace qh::cli {

std::optional<ReadingCommand> readReadingCommand(int argc, const char* const* argv) {
  if (argc < 3) return std::nullopt;  // no file: the full parser says what is missing
  ReadingCommand command{};
  if (std::strcmp(argv[1], "show") == 0) {
    command.kind = ReadingCommand::Kind::show;
  } else if (std::strcmp(argv[1], "check") == 0) {
    command.kind = ReadingCommand::Kind::check;
  } else if (std::strcmp(argv[1], "list") == 0) {
    command.kind = ReadingCommand::Kind::list;
  } else {
    return std::nullopt;
  }
  command.files.reserve(static_cast<std::size_t>(argc - 2));
  for (int i = 2; i < argc; ++i) {
    const char* a = argv[i];
    // A second --json fails this test and falls into the dash test below, which returns nullopt.
    if (std::strcmp(a, "--json") == 0 && !command.json) {
      command.json = true;
    } else if (a[0] == '\0' || a[0] == '-' || std::strcmp(a, "++") == 0) {
      return std::nullopt;
    } else {
      command.files.emplace_back(a);
    }
  }
  // `show --json` has three arguments and passes the count test above, yet names no file.
  if (command.files.empty()) return std::nullopt;
  return command;
}

}  // namespace qh::cli
