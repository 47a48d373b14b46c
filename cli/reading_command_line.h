#pragma once
// The command lines scripts run most, over thousands of files at a time:
// `show`, `check` or `list`, file names, and perhaps `--json`. They are read here
// directly: setting up the full command-line parser and passing every file name
// through it cost about as much as reading a small file. Anything else (another
// command, any other option, "--", an empty or dash-led argument, a repeated
// `--json`) is left to the full parser, which reads these lines the same way.

#include "cli/file_paths.h"

#include <optional>
#include <string>
#include <vector>

namespace qh::cli {

struct ReadingCommand {
  enum class Kind { show, check, list };
  Kind kind;
  bool json = false;
  FilePaths files;  // main's own arguments
};

// `argv` as main has it (the program's name first).
std::optional<ReadingCommand> readReadingCommand(int argc, const char* const* argv);

}  // namespace qh::cli
