// WriteHeader killed at random points, the window's save path: the values are
// fetched slowly (as from boxes), so with one write per place a kill would land
// between places nearly every time. The header must be the old or the new one.
#include "header/conversions.h"
#include "platform/os/errors.h"
#include "header/header_access.h"
#include "tests/support/child_process.h"
#include "tests/header/header_fixture.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <random>
#include <string>

namespace {

using qh::header::Member;

TEST(KilledWriteHeader, LeavesTheOldOrTheNewHeaderNeverAMix) {
  qh::test::TempDir dir;
  const std::string path = dir.file("k.mrp");
  const std::string before = qh::test::filler(256);
  const qh::header::MrpHeaderFields values = qh::test::sampleFields();
  qh::test::writeFile(path, before);
  qh::header::WriteHeaderFields(path, values);
  const std::string after = qh::test::readFile(path);
  ASSERT_NE(before, after);

  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
  int sawOld = 0, sawNew = 0;
  for (int round = 0; round < 80; ++round) {
    qh::test::writeFile(path, before);
    const pid_t child = qh::test::startChild([&] {
      qh::header::WriteHeader(path, [&](Member m) {
        ::usleep(300);  // a box read between two places
        return values[m];
      });
    });
    ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    ::kill(child, SIGKILL);
    qh::test::waitForChild(child);
    const std::string now = qh::test::readFile(path);
    ASSERT_TRUE(now == before || now == after) << "round " << round << ": a mix";
    (now == before ? sawOld : sawNew)++;
  }
  RecordProperty("old", sawOld);
  RecordProperty("new", sawNew);
}

// A failing value still writes the places decided before it, in the same one write.
TEST(KilledWriteHeader, AFailingValueWritesTheEarlierPlacesAtOnce) {
  qh::test::TempDir dir;
  const std::string path = dir.file("f.mrp");
  const std::string before = qh::test::filler(100);  // short: the App ID's copy at 192 grows it
  qh::test::writeFile(path, before);
  qh::header::MrpHeaderFields f = qh::test::sampleFields();
  f.version = "bad";
  EXPECT_THROW(qh::header::WriteHeaderFields(path, f), qh::header::ConvertError);
  const std::string now = qh::test::readFile(path);
  ASSERT_EQ(now.size(), 196u) << "the App ID's copy ends at 196";
  EXPECT_EQ(qh::test::hex(now.substr(68, 4)), "5F 19 03 00");
  EXPECT_EQ(qh::test::hex(now.substr(72, 4)), qh::test::hex(before.substr(72, 4))) << "the version is not written";
  EXPECT_EQ(qh::test::hex(now.substr(192, 4)), "00 03 19 5F");
  EXPECT_EQ(now.substr(100, 28), std::string(28, '\0')) << "the gap past the old end reads as zero";
}

}  // namespace
