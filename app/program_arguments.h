#pragma once
// The window program's own command line, read before any toolkit sees it: the
// toolkit is given only the program's name, so a file name can never act as one
// of its options (a style sheet, a plugin folder, a platform). "--" ends the
// options; every argument after it is a file.

#include <string>
#include <vector>

namespace qh::app {

struct ProgramArguments {
  enum class Action {
    openWindow,  // open the window, then the files as a drop of them would
    help,        // print the usage on standard output and end, status 0
    version,     // print the version on standard output and end, status 0
    refuse,      // print `problem` and the usage hint on standard error and end, status 2
  };
  Action action = Action::openWindow;
  std::vector<std::string> files;  // exact bytes, in the order given
  std::string problem;             // for refuse
};

// `arguments`: the command line without the program's name.
ProgramArguments readProgramArguments(const std::vector<std::string>& arguments);

// The texts printed: `program` is the name the user typed it by.
std::string programUsage(const std::string& program);
std::string programVersion(const std::string& version);
std::string programRefusal(const std::string& program, const std::string& problem);

// The exit status of a command line that was refused, as for quillhaven-cli.
inline constexpr int kRefusedStatus = 2;

}  // namespace qh::app
