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
  // Sets up the standard streams too; make one at the start of main, from main's
  // own argc and argv, which must stay as they are while this is used.
  CommandLine(int argc, char** argv);
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  int argc() const { return argc_; }
  char** argv() const { return argv_; }

 private:
  // Only where the system's argv does not hold the arguments as they are (Windows):
  // there they are converted and kept here. Elsewhere main's argv is used as it
  // is; scripts pass thousands of file names, and copying each cost more than
  // reading a small file.
  std::vector<std::string> converted_;
  std::vector<char*> pointers_;
  int argc_;
  char** argv_;
};

}  // namespace qh::os
