// On POSIX systems the arguments are the exact bytes given and the streams
// need no preparing.
#include <optional>
#include <string>
#include <vector>

namespace qh::os {

std::optional<std::vector<std::string>> convertedArguments(int, char**) { return std::nullopt; }

void prepareStandardStreams() {}

}  // namespace qh::os
