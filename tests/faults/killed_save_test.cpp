// A hex save killed at random points. A child saves new content over a file
// through the same atomic save the hex view uses; the parent kills it with
// SIGKILL after a random short delay, round after round.
//
// What a user sees afterwards: the file holds either the old or the new content,
// never a mix. A kill between creating the temporary file and renaming it leaves
// that temporary file behind (nothing runs after SIGKILL to remove it); it is a
// hidden file named ".<name>.quillhaven-save-XXXXXX" next to the file, so it does
// not show in a normal listing and is recognisable as a save's leftover. Later
// saves and loads are not disturbed by it.
#include "platform/os/atomic_save.h"
#include "platform/os/file_load.h"
#include "tests/faults/child_process.h"
#include "tests/faults/fault_files.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <random>
#include <string>

namespace {

using qh::test::namesIn;
using qh::test::patternBytes;

// The content in pieces of 4 KiB, so that a kill can also land between writes.
qh::os::ByteRangeSource piecesOf(const std::string& content) {
  auto at = std::make_shared<std::size_t>(0);
  return [&content, at]() -> qh::os::ByteRange {
    const std::size_t n = std::min<std::size_t>(4096, content.size() - *at);
    qh::os::ByteRange r{reinterpret_cast<const unsigned char*>(content.data()) + *at, n};
    *at += n;
    return r;
  };
}

bool isSaveLeftover(const std::string& entry, const std::string& name) {
  const std::string prefix = "." + name + qh::os::kAtomicSaveMarker;
  return entry.size() == prefix.size() + 6 && entry.compare(0, prefix.size(), prefix) == 0;
}

TEST(KilledSave, FileIsAlwaysOldOrNewAndLeftoversAreHiddenAndRecognisable) {
  qh::test::TempDir dir;
  const std::string path = dir.file("game.mrp");
  const std::string oldContent = patternBytes(96 * 1024, 1);
  const std::string newContent = patternBytes(160 * 1024, 2);  // longer, so a mix would show in size too
  std::mt19937 random(20261215);  // fixed, so a failing round can be repeated
  std::uniform_int_distribution<int> delayMicroseconds(0, 4000);

  int sawOld = 0, sawNew = 0, leftovers = 0;
  for (int round = 0; round < 60; ++round) {
    qh::test::writeFile(path, oldContent);
    const pid_t child = qh::test::startChild([&] { qh::os::saveFileAtomically(path, piecesOf(newContent)); });
    ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    ::kill(child, SIGKILL);
    qh::test::waitForChild(child);

    const std::string now = qh::test::readFile(path);
    ASSERT_TRUE(now == oldContent || now == newContent) << "round " << round << ": a mix of " << now.size() << " bytes";
    (now == oldContent ? sawOld : sawNew)++;
    for (const std::string& entry : namesIn(dir.path())) {
      if (entry == "game.mrp") continue;
      ASSERT_TRUE(isSaveLeftover(entry, "game.mrp")) << "round " << round << " left " << entry;
      ++leftovers;
    }
  }
  // How the kills fell, for the record (which of the two wins depends on timing).
  RecordProperty("old", sawOld);
  RecordProperty("new", sawNew);
  RecordProperty("leftovers", leftovers);

  // Leftovers do not disturb the next save or load of the file.
  qh::os::saveFileAtomically(path, piecesOf(newContent));
  EXPECT_EQ(qh::test::readFile(path), newContent);
  EXPECT_EQ(qh::os::loadWholeFile(path).size, newContent.size());
}

}  // namespace
