#pragma once
// Running a piece of a test in a child process, for faults that must not touch the
// test process itself: a resource limit, a private mount, a kill at a random point.

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>

namespace qh::test {

struct ChildOutcome {
  bool exited = false;  // ended by _exit, not by a signal
  int exitCode = -1;
  int signal = 0;
  std::string report;   // what the body returned
  bool timedOut = false;  // killed for outliving its time limit
};

// Forks; the child runs `body` and sends back the text it returns (an exception
// becomes "exception: <what>"). The child never returns into the test framework.
ChildOutcome runInChild(const std::function<std::string()>& body);

// The same, but a child that outlives `limit` is killed (timedOut): for proving
// that something never hangs without letting the test itself hang.
ChildOutcome runInChildWithin(const std::function<std::string()>& body, std::chrono::milliseconds limit);

// Forks a child running `body` (its result ignored) and returns its id at once.
pid_t startChild(const std::function<void()>& body);
// Waits for the child and tells how it ended.
ChildOutcome waitForChild(pid_t child);

}  // namespace qh::test
