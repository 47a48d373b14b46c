#pragma once
// Runs the built quillhaven-cli with exact argument bytes and collects what it printed.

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

}  // namespace qh::test
