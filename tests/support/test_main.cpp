// Test entry. Start-up of the window writes a settings file, so every test
// process gets a temporary settings folder of its own.
//
// Built twice. With QH_TEST_GIVE_UP_ROOT it also gives up root before any test
// runs: root writes through permission bits, so a test of a read-only file could
// never fail under root. Started as root, that entry becomes the unprivileged
// user "nobody" for good, then checks that a file without write bits really
// refuses a write.
//
// On Windows there is no user to become: the read-only attribute binds every user.
// Where it does not (wine started by root), the tests that need it are skipped
// with the reason printed.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/test_files.h"

#ifdef _WIN32

namespace {

class ReadOnlyDoesNotBind : public ::testing::Environment {
 public:
  void SetUp() override {
    GTEST_SKIP() << "a read-only file is writable for this process (wine started by root?), and Windows has no "
                    "user to switch to; the read-only tests would prove nothing";
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
#ifdef QH_TEST_GIVE_UP_ROOT
  if (!qh::test::permissionBitsBind()) {
    // The marker makes ctest count the tests as skipped, not passed.
    std::fprintf(stderr, "[  SKIPPED ] read-only tests: a read-only file is writable here\n");
    ::testing::AddGlobalTestEnvironment(new ReadOnlyDoesNotBind);
  }
#endif
  return RUN_ALL_TESTS();
}

#else

#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[maybe_unused]] constexpr uid_t kNobody = 65534;

[[maybe_unused]] void dropRoot() {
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

[[maybe_unused]] void checkReadOnlyBinds() {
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
#ifdef QH_TEST_GIVE_UP_ROOT
  dropRoot();
  checkReadOnlyBinds();
#endif
  // The window writes its settings file at start-up; keep it out of the user's home.
  qh::test::TempDir config;
  ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  // Journals and copies of saves, likewise.
  qh::test::TempDir state;
  ::setenv("XDG_STATE_HOME", state.path().c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#endif
