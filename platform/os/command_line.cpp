#include "platform/os/command_line.h"

#include <optional>

namespace qh::os {

// The system's part is in posix/ and win32/: the arguments when they must be
// converted (nullopt when argv holds them as they are), and the streams' set-up.
std::optional<std::vector<std::string>> convertedArguments(int argc, char** argv);
void prepareStandardStreams();

CommandLine::CommandLine(int argc, char** argv) : argc_(argc), argv_(argv) {
  prepareStandardStreams();
  if (std::optional<std::vector<std::string>> converted = convertedArguments(argc, argv)) {
    converted_ = std::move(*converted);
    for (std::string& argument : converted_) pointers_.push_back(argument.data());
    pointers_.push_back(nullptr);
    argc_ = static_cast<int>(converted_.size());
    argv_ = pointers_.data();
  }
}

}  // namespace qh::os
