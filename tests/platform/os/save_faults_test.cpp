// The one save plan with a fault at every call it makes: for each kind of call
// (open, read, write, flush, rename, remove, size, lock) and each N, the Nth
// call fails, or the process dies before it, or dies half-way through a write.
// After each, the rule every save keeps is checked: the file holds the old
// content whole, or the new content whole, or a journal of ours whose 恢复
// makes it new; a save that fails without naming a kept copy leaves it old.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/os/file_save.h"
#include "platform/os/save_journal.h"
#include "platform/os/save_primitives.h"
#include "tests/platform/os/fault_primitives.h"
#include "tests/platform/os/save_rule_check.h"
#include "tests/platform/os/save_test_files.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"

namespace {

using qh::os::save::CallKind;
using qh::test::basePiece;
using qh::test::bytesPiece;
using qh::test::contentOf;
using qh::test::Fault;
using qh::test::FaultPrimitives;
using qh::test::namesIn;
using qh::test::OpenForReading;
using qh::test::patternOf;
using qh::test::Piece;
using qh::test::readFile;
using qh::test::requestFor;
using qh::test::TempDir;
using qh::test::TemporaryFolderForCopies;
using qh::test::writeFile;

constexpr std::uint64_t kSize = 96 * 1024;

struct Scenario {
  const char* name;
  bool secondName;            // a hard link: a length-changing save goes in place
  std::vector<Piece> pieces;  // over the old content, read through the base
};

const std::vector<Scenario> kScenarios = {
    {"same_length_three_ranges",
     false,
     {basePiece(0, 10), bytesPiece("AAAA"), basePiece(14, 30000), bytesPiece(std::string(5000, 'B')),
      basePiece(35014, 40000), bytesPiece("CC"), basePiece(75016, kSize - 75016)}},
    {"longer_renamed_over", false, {bytesPiece("MRPG"), basePiece(0, kSize), bytesPiece(std::string(70000, 'x'))}},
    {"longer_in_place", true, {bytesPiece("MRPG"), basePiece(0, kSize), bytesPiece(std::string(70000, 'x'))}},
    {"shorter_in_place", true, {basePiece(4096, 20000), bytesPiece("tail")}},
};

void PrintTo(const Scenario& scenario, std::ostream* os) { *os << scenario.name; }

void dieNow() { ::raise(SIGKILL); }

class SaveFaults : public ::testing::TestWithParam<Scenario> {
 protected:
  TempDir dir;
  TempDir state;
  TemporaryFolderForCopies useState{state.path()};
  std::string path = dir.file("game.mrp");
  std::string old = patternOf(kSize, 5);
  std::string expected = contentOf(GetParam().pieces, old);

  void SetUp() override {
    writeFile(path, old);
    if (GetParam().secondName) ASSERT_EQ(::link(path.c_str(), dir.file("other").c_str()), 0);
  }

  // Runs the save with `os`; true when it ended without an error. `keptCopy`
  // receives what a failed save names.
  bool save(qh::os::save::Primitives& os, std::string& keptCopy) {
    OpenForReading base(path);
    try {
      qh::os::save::saveFileWith(os, requestFor(path, base.fd(), GetParam().pieces));
      return true;
    } catch (const qh::os::FileSaveError& e) {
      keptCopy = e.keptCopy();
      return false;
    }
  }

  // The rule, then everything back as it was for the next round.
  void checkAndReset(const std::string& where, bool failed, const std::string& keptCopy) {
    SCOPED_TRACE(where);
    qh::test::checkTheSaveRule(path, old, expected, failed, keptCopy);
    if (::testing::Test::HasFatalFailure()) return;
    for (const std::string& name : namesIn(dir.path())) {
      if (name != "game.mrp" && name != "other") ::unlink(dir.file(name).c_str());
    }
    for (const std::string& name : namesIn(TemporaryFolderForCopies::copiesFolder())) {
      ::unlink((TemporaryFolderForCopies::copiesFolder() + "/" + name).c_str());
    }
    writeFile(path, old);  // in place: a second name stays
  }
};

// The calls a save makes, counted once without faults.
TEST_P(SaveFaults, EveryCallThatFailsLeavesTheFileWholeOrAJournalThatFinishesIt) {
  FaultPrimitives counting;
  std::string kept;
  ASSERT_TRUE(save(counting, kept));
  ASSERT_TRUE(readFile(path) == expected);
  writeFile(path, old);
  int rounds = 0;
  for (const CallKind kind : qh::test::kCallKinds) {
    for (int nth = 1;; ++nth) {
      FaultPrimitives faulty(Fault::Fail, kind, nth, dieNow);
      std::string keptCopy;
      const bool done = save(faulty, keptCopy);
      const std::string where = std::string(qh::test::nameOf(kind)) + " #" + std::to_string(nth) + " fails";
      checkAndReset(where, !done, keptCopy);
      if (HasFatalFailure()) return;
      if (!faulty.struck()) break;
      ++rounds;
    }
  }
  EXPECT_GE(rounds, counting.calls(CallKind::Write) + counting.calls(CallKind::Flush));
}

TEST_P(SaveFaults, EveryCallTheProcessDiesAtLeavesTheFileWholeOrAJournalThatFinishesIt) {
  int rounds = 0;
  for (const Fault fault : {Fault::Die, Fault::DieTorn}) {
    for (const CallKind kind : qh::test::kCallKinds) {
      if (fault == Fault::DieTorn && kind != CallKind::Write) continue;
      for (int nth = 1;; ++nth) {
        const qh::test::ChildOutcome outcome = qh::test::runInChild([&]() -> std::string {
          FaultPrimitives faulty(fault, kind, nth, dieNow);
          std::string keptCopy;
          return save(faulty, keptCopy) ? "done" : "failed";
        });
        const std::string where =
            std::string(qh::test::nameOf(kind)) + " #" + std::to_string(nth) + " " + qh::test::nameOf(fault);
        if (outcome.signal != SIGKILL) {
          ASSERT_EQ(outcome.report, "done") << where;  // no call left to die at: the save went through
          checkAndReset(where, false, {});
          break;
        }
        checkAndReset(where, false, {});
        if (HasFatalFailure()) return;
        ++rounds;
      }
    }
  }
  EXPECT_GT(rounds, 10);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, SaveFaults, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// A start with a save of a large file pending reads the journal and the
// ranges it names, never the whole file (it once compared both files in full,
// and the window waited on it at every start).
TEST(PendingSaveOfALargeFile, TheStartReadsTheRangesOnlyNotTheFile) {
  TempDir dir;
  TempDir state;
  TemporaryFolderForCopies useState{state.path()};
  const std::string path = dir.file("large.mrp");
  const std::uint64_t size = std::uint64_t{1} << 30;  // sparse: nothing of it is on the disk
  writeFile(path, "MRPG");
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
  ASSERT_TRUE(qh::test::saveKilledAt(
      [&] {
        static std::unique_ptr<OpenForReading> base;
        base = std::make_unique<OpenForReading>(path);
        return requestFor(path, base->fd(), {bytesPiece("X"), basePiece(1, size / 2), bytesPiece("Y"),
                                             basePiece(size / 2 + 2, size / 2 - 2)});
      },
      "range written"));
  FaultPrimitives counting;
  const std::vector<qh::os::PendingSave> pending = qh::os::save::pendingSavesWith(counting);
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_TRUE(pending[0].problem.empty()) << pending[0].problem;
  EXPECT_LT(counting.bytesRead(), 64u * 1024) << "read at the start";
  qh::os::restorePendingSave(pending[0]);
  OpenForReading file(path);
  char first[4] = {};
  char middle = 0;
  ASSERT_EQ(::pread(file.fd(), first, 4, 0), 4);
  ASSERT_EQ(::pread(file.fd(), &middle, 1, static_cast<off_t>(size / 2 + 1)), 1);
  EXPECT_EQ(std::string(first, 4), "XRPG");
  EXPECT_EQ(middle, 'Y');
}

}  // namespace
