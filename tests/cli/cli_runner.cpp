/*
 * Starts the command-line program as a child process and reports how it ended. runCli sends its
 * two output streams to files in the work folder, waits, reads them back and removes them;
 * startCli discards the output and leaves the waiting to waitCli. Since the file names are fixed,
 * two runCli calls must not share a folder at the same time.
 */
#include "tests/cli/cli_runner.h"

#include "tests/support/test_files.h"

#ifdef _WIN32
#include "tests/cli/cli_runner_win32.inc"
#else

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace qh::test {

namespace {
// Starts the program in `workDir` with its output and errors going to the two paths.
pid_t spawnCli(const std::vector<std::string>& args, const std::string& workDir, const std::string& outPath,
               const std::string& errPath) {
  const std::string program = QH_CLI_PATH;
  std::vector<std::string> argStore = {program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into argStore, so it must be complete before this loop; adding to it later
  // could move the strings.
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The child performs these actions in order, so the output files are opened before the folder
  // changes and a relative work folder still resolves correctly.
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + program);
  return pid;
}
}  // namespace

CliResult runCli(const std::vector<std::string>& args, const std::string& workDir) {
  const std::string outPath = workDir + "/.cli-stdout";
  const std::string errPath = workDir + "/.cli-stderr";
  const pid_t pid = spawnCli(args, workDir, outPath, errPath);
  CliResult result;
  result.exitStatus = waitCli(pid);
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  ::unlink(outPath.c_str());
  ::unlink(errPath.c_str());
  return result;
}

pid_t startCli(const std::vector<std::string>& args, const std::string& workDir) {
  return spawnCli(args, workDir, "/dev/null", "/dev/null");
}

int waitCli(pid_t pid) {
  int status = 0;
  // A signal can interrupt the wait without the child having ended, so only that error is retried.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qh::test

#endif
