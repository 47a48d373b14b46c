#pragma once
// A console program's arguments and standard streams, the same on every system:
// arguments as the program's path bytes (UTF-8 on Windows, taken from the UTF-16
// command line, so that any file name arrives whole), output as the bytes written
// (no carriage return added before a line feed).

#include <string>
#include <vector>

namespace qh::os {

class CommandLine {
 public:
  // Sets up the standard streams too; make one at the start of main.
  CommandLine(int argc, char** argv);
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  int argc() const { return static_cast<int>(arguments_.size()); }
  char** argv() { return pointers_.data(); }
  const std::vector<std::string>& arguments() const { return arguments_; }

 private:
  std::vector<std::string> arguments_;
  std::vector<char*> pointers_;
};

}  // namespace qh::os
