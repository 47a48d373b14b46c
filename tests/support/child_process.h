#pragma once
// Running a piece of a test in a child process, for faults that must not touch the
// test process itself: a resource limit, a private mount, a kill at a random point.

#include <chrono>
#include <functional>
#include <string>
#include <vector>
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

// Someone other than root, for a child: user, primary group and further groups.
// Any numbers will do; they need no entry in /etc/passwd or /etc/group.
struct UserIdentity {
  uid_t uid;
  gid_t gid;
  std::vector<gid_t> groups;
};

// The user "nobody" with the group "nogroup", in no further group.
inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

// Like runInChild, but the child first becomes `who` for good (the test process
// must be root for that; a child that cannot change reports "cannot become ...").
ChildOutcome runInChildAs(const UserIdentity& who, const std::function<std::string()>& body);

// True when this process may make files of other users and become them.
bool canActAsOtherUsers();
// The same, but a child that outlives `limit` is killed (timedOut): for proving
// that something never hangs without letting the test itself hang.
ChildOutcome runInChildWithin(const std::function<std::string()>& body, std::chrono::milliseconds limit);

// Forks a child running `body` (its result ignored) and returns its id at once.
pid_t startChild(const std::function<void()>& body);
// Waits for the child and tells how it ended.
ChildOutcome waitForChild(pid_t child);

}  // namespace qh::test
