// Test entry that gives up root before any test runs.
//
// Root writes through permission bits, so a test of a read-only file could never
// fail under root. When started as root this main becomes the unprivileged user
// "nobody" for good, then checks that a file without write bits really refuses a
// write before it runs the tests.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/test_files.h"

namespace {

constexpr uid_t kNobody = 65534;

void dropRoot() {
  if (::geteuid() != 0) return;
  if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
    std::perror("cannot give up root for the tests");
    std::exit(2);
  }
  // A change of user makes the process undumpable, which stops LeakSanitizer from
  // inspecting it; the tests need nothing from that protection.
  ::prctl(PR_SET_DUMPABLE, 1);
  ::setenv("HOME", "/tmp", 1);
  ::unsetenv("XDG_RUNTIME_DIR");
}

void checkReadOnlyBinds() {
  char path[] = "/tmp/quillhaven-ro-check-XXXXXX";
  int fd = ::mkstemp(path);
  if (fd < 0) return;
  ::close(fd);
  ::chmod(path, 0444);
  int w = ::open(path, O_WRONLY);
  ::unlink(path);
  if (w >= 0) {
    ::close(w);
    std::fprintf(stderr, "a file without write bits is writable here; read-only tests would prove nothing\n");
    std::exit(2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  dropRoot();
  checkReadOnlyBinds();
  // The window writes its settings file at start-up; keep it out of the user's home.
  qh::test::TempDir config;
  ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
