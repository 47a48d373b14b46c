#pragma once
// The `set` lines scripts run over thousands of files at a time: file names, value
// options each followed by its value, and the three flags, each at most once. They
// are read here directly, as the reading commands' lines are: the full parser
// spent about five times what `set` itself does per file. Anything else (another
// option, an `=` form, a value that starts with "-", an option or flag given
// twice, "--", an empty or dash-led file name, a file named like a command, no
// file or no value) is left to the full parser, which reads these lines the same
// way and words every problem.

#include "cli/file_paths.h"
#include "cli/set_command.h"

#include <optional>

namespace qh::cli {

struct SetCommandLine {
  FilePaths files;  // main's own arguments
  SetRequest request;
};

// `argv` as main has it (the program's name first).
std::optional<SetCommandLine> readSetCommandLine(int argc, const char* const* argv);

}  // namespace qh::cli
