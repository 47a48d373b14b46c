#include "platform/os/command_line.h"

namespace qh::os {

// The system's part (systemArguments, prepareStandardStreams) is in posix/ and win32/.
std::vector<std::string> systemArguments(int argc, char** argv);
void prepareStandardStreams();

CommandLine::CommandLine(int argc, char** argv) : arguments_(systemArguments(argc, argv)) {
  prepareStandardStreams();
  for (std::string& argument : arguments_) pointers_.push_back(argument.data());
  pointers_.push_back(nullptr);
}

}  // namespace qh::os
