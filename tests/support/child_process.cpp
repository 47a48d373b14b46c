/*
 * Runs a test body in a forked child and turns the child's wait status into a ChildOutcome.
 * forkReporter connects the two by a pipe: the child writes its text there and ends, and the
 * parent collects it with drain. runInChildAs wraps the body in a change of user and goes through
 * runInChild, while runInChildWithin looks at pipe and child in turns until a deadline. A child
 * from startChild has no pipe, and its caller has to pass it to waitForChild.
 */
#include "tests/support/child_process.h"

#include <grp.h>
#include <sys/prctl.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <stdexcept>

namespace qh::test {

namespace {

void writeAllTo(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Exit status 3 gives exited true, exitCode 3 and signal 0; death by SIGKILL gives exited false,
// exitCode -1 and signal 9.
ChildOutcome outcomeOf(int status) {
  ChildOutcome outcome;
  outcome.exited = WIFEXITED(status);
  if (outcome.exited) outcome.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

}  // namespace

namespace {

// Forks a child that runs `body` and writes what it returns into the pipe's
// write end; gives the read end.
pid_t forkReporter(const std::function<std::string()>& body, int* readEnd) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::close(fds[0]);
    std::string report;
    try {
      report = body();
    } catch (const std::exception& e) {
      report = std::string("exception: ") + e.what();
    }
    // The child then leaves through _exit, which skips the atexit handlers and stdio buffers
    // copied from the parent, so nothing runs or prints twice.
    writeAllTo(fds[1], report);
    ::_exit(0);
  }
  ::close(fds[1]);
  *readEnd = fds[0];
  return child;
}

// Appends what the pipe holds now; false at its end.
bool drain(int fd, std::string* report) {
  char buffer[4096];
  // On runInChild's blocking descriptor this goes on until every copy of the write end is closed;
  // on runInChildWithin's nonblocking one an empty pipe makes read fail, which ends the loop
  // early.
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return true;  // nothing more for now
    if (n == 0) return false;
    report->append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

ChildOutcome runInChild(const std::function<std::string()>& body) {
  int readEnd = -1;
  const pid_t child = forkReporter(body, &readEnd);
  std::string report;
  // Read before waiting: a report larger than the pipe can hold would block the child in write,
  // and it would never exit.
  drain(readEnd, &report);
  ::close(readEnd);
  ChildOutcome outcome = waitForChild(child);
  outcome.report = report;
  return outcome;
}

ChildOutcome runInChildAs(const UserIdentity& who, const std::function<std::string()>& body) {
  return runInChild([&]() -> std::string {
    // The groups go first, since setuid gives up the right to change them.
    if (::setgroups(who.groups.size(), who.groups.data()) != 0 || ::setgid(who.gid) != 0 || ::setuid(who.uid) != 0) {
      return "cannot become user " + std::to_string(who.uid);
    }
    // A change of user makes the process undumpable; sanitizers need to read it.
    ::prctl(PR_SET_DUMPABLE, 1);
    return body();
  });
}

bool canActAsOtherUsers() { return ::geteuid() == 0; }

ChildOutcome runInChildWithin(const std::function<std::string()>& body, std::chrono::milliseconds limit) {
  int readEnd = -1;
  const pid_t child = forkReporter(body, &readEnd);
  ::fcntl(readEnd, F_SETFL, O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string report;
  bool open = true;
  int status = 0;
  for (;;) {
    if (open) open = drain(readEnd, &report);
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) break;
    // The clock is read only after waitpid, so a child that ended late but before this look still
    // counts as finished.
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ChildOutcome outcome = waitForChild(child);
      ::close(readEnd);
      outcome.timedOut = true;
      outcome.report = report;
      return outcome;
    }
    ::usleep(10000);
  }
  drain(readEnd, &report);  // what came after the last look
  ::close(readEnd);
  ChildOutcome outcome = outcomeOf(status);
  outcome.report = report;
  return outcome;
}

pid_t startChild(const std::function<void()>& body) {
  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    try {
      body();
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(0);
  }
  return child;
}

ChildOutcome waitForChild(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  return outcomeOf(status);
}

}  // namespace qh::test
