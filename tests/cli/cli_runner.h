#pragma once
// Runs the built quillhaven-cli with exact argument bytes and collects what it printed.

#include <sys/types.h>

#include <string>
#include <vector>

namespace qh::test {

struct CliResult {
  int exitStatus = -1;     // -1 if the program did not exit normally (a crash)
  std::string out;
  std::string err;
};

// `workDir` holds the captured output files and is the program's working folder.
CliResult runCli(const std::vector<std::string>& args, const std::string& workDir);

// Starts the program without waiting; output goes nowhere. Returns its process id.
pid_t startCli(const std::vector<std::string>& args, const std::string& workDir);
// Waits for a program started by startCli; its exit status, -1 when killed.
int waitCli(pid_t pid);

}  // namespace qh::test
