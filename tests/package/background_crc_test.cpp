// The checksum state worked out on a thread of its own: each state told once,
// a file that cannot be read told as unknown, a cancelled run tells nothing.
#include "package/background_crc.h"
#include "tests/support/package_builder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>

namespace {

using qh::package::BackgroundCrc;
using qh::package::CrcOutcome;
using qh::package::CrcState;

struct StateCase {
  const char* name;
  int storedDelta;  // 0: the valid checksum; 1: another one; -1: zero
  CrcState expected;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class BackgroundCrcState : public ::testing::TestWithParam<StateCase> {};

TEST_P(BackgroundCrcState, IsToldOnceWithTheStoredAndComputedChecksums) {
  const StateCase& c = GetParam();
  qh::test::BuiltPackage built = qh::test::typicalPackage();
  // Worked out before the field at byte 84 is filled in. The checksum counts that field as zero,
  // so the value stays right whatever is stored there next.
  const std::uint32_t valid = qh::test::packageCrcOf(built.image);
  const std::uint32_t stored = c.storedDelta < 0 ? 0 : valid + static_cast<std::uint32_t>(c.storedDelta);
  qh::test::putLe32(built.image, 84, stored);
  qh::test::TempDir dir;
  qh::test::writeFile(dir.file("p.mrp"), built.image);

  std::atomic<int> calls{0};
  // Declared outside the block because the callback writes to it by reference from the job's
  // thread. It is a plain struct, so it is read only after the job is destroyed.
  CrcOutcome told;
  {
    BackgroundCrc job(dir.file("p.mrp"), [&](const CrcOutcome& o) {
      told = o;
      ++calls;
    });
    ASSERT_TRUE(job.waitFor(60000));
    // Once waitFor succeeds the outcome can be polled here, while the callback's effects are
    // checked only after the join.
    const auto outcome = job.outcome();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->known);
  }  // the destructor joins: the call has happened
  EXPECT_EQ(calls.load(), 1);
  EXPECT_TRUE(told.known);
  EXPECT_EQ(told.state, c.expected);
  EXPECT_EQ(told.computed, valid);
  EXPECT_EQ(told.stored, stored);
}

INSTANTIATE_TEST_SUITE_P(States, BackgroundCrcState,
                         ::testing::Values(StateCase{"ok", 0, CrcState::ok}, StateCase{"stale", 1, CrcState::stale},
                                           StateCase{"zero", -1, CrcState::zero}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BackgroundCrc, AMissingFileIsToldAsUnknownWithTheReason) {
  qh::test::TempDir dir;
  CrcOutcome told;
  {
    BackgroundCrc job(dir.file("gone.mrp"), [&](const CrcOutcome& o) { told = o; });
    ASSERT_TRUE(job.waitFor(60000));
  }
  // The callback still runs when there is no file: known is false and error holds the reason.
  EXPECT_FALSE(told.known);
  EXPECT_EQ(told.error, "File not found");
}

TEST(BackgroundCrc, ACancelledRunTellsNothing) {
  qh::test::TempDir dir;
  const std::string path = dir.file("big.mrp");
  {
    std::ofstream out(path, std::ios::binary);
    // Seeking to the last byte and writing it makes an 8 GiB file without writing the rest, so the
    // run has far too much to read to finish before the cancel. The ll suffix matters: 8 << 30
    // does not fit a 32-bit int.
    out.seekp((8ll << 30) - 1);
    out.put('\0');
  }
  std::atomic<int> calls{0};
  {
    BackgroundCrc job(path, [&](const CrcOutcome&) { ++calls; });
    job.cancel();
  }
  // The job's destructor has joined its thread by now, so no late call can follow this check.
  EXPECT_EQ(calls.load(), 0);
}

}  // namespace
