#include "app/program_arguments.h"

namespace qh::app {

ProgramArguments readProgramArguments(const std::vector<std::string>& arguments) {
  ProgramArguments result;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    // A lone "-" is a name like any other: the window reads no standard input.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      result.files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      // Asked for, it wins over anything else on the line, as for most programs.
      return ProgramArguments{ProgramArguments::Action::help, {}, {}};
    } else if (argument == "--version") {
      return ProgramArguments{ProgramArguments::Action::version, {}, {}};
    } else if (result.action != ProgramArguments::Action::refuse) {
      // The first unknown option is named; a --help after it still answers.
      result.action = ProgramArguments::Action::refuse;
      result.problem = "unknown option '" + argument + "'";
    }
  }
  if (result.action == ProgramArguments::Action::refuse) result.files.clear();
  return result;
}

std::string programUsage(const std::string& program) {
  return "Usage: " + program + " [--] [FILE...]\n"
         "Edit the header of MRP packages in a window.\n"
         "Each FILE opens as if dropped onto the window; a file named here that starts\n"
         "with \"MRPG\" opens whatever its name ends in.\n"
         "A folder named here opens in the folder window: all its packages in one table.\n"
         "\n"
         "  --help     print this help and exit\n"
         "  --version  print the version and exit\n"
         "  --         end the options: every argument after it is a FILE, even one\n"
         "             that starts with \"-\"\n";
}

std::string programVersion(const std::string& version) { return "quillhaven " + version + "\n"; }

std::string programRefusal(const std::string& program, const std::string& problem) {
  return program + ": " + problem + "\n" + "A file whose name starts with \"-\" goes after \"--\": " + program +
         " -- FILE\n" + "Try '" + program + " --help' for more.\n";
}

}  // namespace qh::app
