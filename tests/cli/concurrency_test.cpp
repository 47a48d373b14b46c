// Several quillhaven-cli runs on one file at once, and runs killed part-way.
#include "header/header_access.h"
#include "tests/cli/cli_fixture.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <random>
#include <string>
#include <thread>

namespace {

using qh::test::mrpImage;
using qh::test::readFile;
using qh::test::TempDir;
using qh::test::writeFile;

TEST(CliConcurrentSet, TwoSetsOnDifferentValuesBothSurvive) {
  TempDir dir;
  for (int round = 0; round < 40; ++round) {
    writeFile(dir.file("a.mrp"), mrpImage());
    const std::string author = "author " + std::to_string(round);
    const std::string appId = std::to_string(1000 + round);
    const pid_t first = qh::test::startCli({"set", "a.mrp", "--author", author}, dir.path());
    const pid_t second = qh::test::startCli({"set", "a.mrp", "--app-id", appId}, dir.path());
    ASSERT_EQ(qh::test::waitCli(first), 0);
    ASSERT_EQ(qh::test::waitCli(second), 0);
    const qh::header::MrpHeaderFields f = qh::header::ReadHeaderFields(dir.file("a.mrp"));
    ASSERT_EQ(f.author, author) << "round " << round;
    ASSERT_EQ(f.appId, appId) << "round " << round;
  }
}

// Another program's exclusive lock holds a set back until it is released; then the set goes on.
TEST(CliConcurrentSet, WaitsForAnotherWritersLock) {
  TempDir dir;
  writeFile(dir.file("a.mrp"), mrpImage());
  const int fd = ::open(dir.file("a.mrp").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const pid_t set = qh::test::startCli({"set", "a.mrp", "--code", "LOCKED"}, dir.path());
  ::usleep(200 * 1000);
  EXPECT_EQ(readFile(dir.file("a.mrp")), mrpImage()) << "the set did not wait for the lock";
  ::flock(fd, LOCK_UN);
  ::close(fd);
  EXPECT_EQ(qh::test::waitCli(set), 0);
  EXPECT_EQ(qh::header::ReadHeaderFields(dir.file("a.mrp")).code, "LOCKED");
}

// A writer that holds the lock puts a new file under the name before it lets go
// (the hex view's save renames its new file over the old one). Writers that
// opened the old file meanwhile must write into the new one, never into the old
// file no name leads to, and say they succeeded only then.
TEST(CliConcurrentSet, AFileRenamedOverTheNameWhileWaitingGetsTheChange) {
  const std::vector<std::vector<std::string>> commands = {
      {"set", "a.mrp", "--author", "Changed"},
      {"fix-crc", "--force", "a.mrp"},
  };
  for (const auto& command : commands) {
    TempDir dir;
    writeFile(dir.file("a.mrp"), mrpImage());
    // The replacement carries another App ID, so it is told apart from the old file.
    std::string replacement = mrpImage();
    replacement[68] = 0x55;
    writeFile(dir.file("new.mrp"), replacement);
    ASSERT_EQ(::link(dir.file("a.mrp").c_str(), dir.file("old-name.mrp").c_str()), 0);
    const int fd = ::open(dir.file("a.mrp").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const pid_t waiting = qh::test::startCli(command, dir.path());
    ::usleep(300 * 1000);
    ASSERT_EQ(::rename(dir.file("new.mrp").c_str(), dir.file("a.mrp").c_str()), 0);
    ::flock(fd, LOCK_UN);
    ::close(fd);
    ASSERT_EQ(qh::test::waitCli(waiting), 0) << command[0];
    const std::string now = readFile(dir.file("a.mrp"));
    EXPECT_EQ(now[68], 0x55) << command[0] << ": not the replacement";
    EXPECT_NE(now, replacement) << command[0] << ": the change went into the old file";
    EXPECT_EQ(readFile(dir.file("old-name.mrp")), mrpImage()) << command[0] << ": the old file was written";
  }
}

// A reader that waits for a writer's lock while the writer puts a new file under
// the name reads the file it opened, whole: the old values, never a mix.
TEST(CliConcurrentShow, AFileRenamedOverTheNameWhileWaitingIsReadAsOpened) {
  TempDir dir;
  writeFile(dir.file("a.mrp"), mrpImage());
  std::string replacement = mrpImage();
  replacement[68] = 0x55;
  writeFile(dir.file("new.mrp"), replacement);
  const std::string oldAppId = qh::header::ReadHeaderFields(dir.file("a.mrp")).appId;
  ASSERT_NE(qh::header::ReadHeaderFields(dir.file("new.mrp")).appId, oldAppId);
  const int fd = ::open(dir.file("a.mrp").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  qh::test::CliResult shown;
  std::thread reader([&] { shown = qh::test::runCli({"show", "a.mrp"}, dir.path()); });
  ::usleep(300 * 1000);
  ASSERT_EQ(::rename(dir.file("new.mrp").c_str(), dir.file("a.mrp").c_str()), 0);
  ::flock(fd, LOCK_UN);
  ::close(fd);
  reader.join();
  ASSERT_EQ(shown.exitStatus, 0) << shown.err;
  EXPECT_NE(shown.out.find("App ID:        " + oldAppId + "\n"), std::string::npos) << shown.out;
}

// A set killed at a random point leaves the header as it was or as asked, never a mix.
TEST(CliKilledSet, LeavesTheOldOrTheNewHeader) {
  TempDir dir;
  const std::string before = mrpImage();
  std::string after;
  {
    writeFile(dir.file("a.mrp"), before);
    auto r = qh::test::runCli({"set", "a.mrp", "--display-name", "New name", "--internal-name", "new.mrp", "--app-id",
                               "-1", "--version", "77", "--author", "Someone else", "--description", "Other"},
                              dir.path());
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    after = readFile(dir.file("a.mrp"));
  }
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
  int sawOld = 0, sawNew = 0;
  for (int round = 0; round < 60; ++round) {
    writeFile(dir.file("a.mrp"), before);
    const pid_t set = qh::test::startCli({"set", "a.mrp", "--display-name", "New name", "--internal-name", "new.mrp",
                                          "--app-id", "-1", "--version", "77", "--author", "Someone else",
                                          "--description", "Other"},
                                         dir.path());
    ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    ::kill(set, SIGKILL);
    qh::test::waitCli(set);
    const std::string now = readFile(dir.file("a.mrp"));
    ASSERT_TRUE(now == before || now == after) << "round " << round << ": a mix";
    (now == before ? sawOld : sawNew)++;
  }
  RecordProperty("old", sawOld);
  RecordProperty("new", sawNew);
}

}  // namespace
