// On POSIX systems the arguments are the exact bytes given and the streams
// need no preparing.
#include <string>
#include <vector>

namespace qh::os {

std::vector<std::string> systemArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

void prepareStandardStreams() {}

}  // namespace qh::os
