// A save killed at random points. A child saves new content over a file; the
// parent kills it with SIGKILL after a random short delay, round after round.
//
// Renamed over: the file holds either the old or the new content, never a mix.
// A kill between creating the new file and renaming it leaves that file behind
// (nothing runs after SIGKILL to remove it); it is hidden, named
// ".<name>.quillhaven-save-XXXXXX" next to the file, and later saves and loads
// are not disturbed by it.
//
// Written in place (the file has a second name): a write to the file that was
// cut short would leave a mix in it, but only once the whole new content is in
// the copy in the temporary folder, so the new content is never lost: the file
// is old or new, or the copy in the state folder holds all of the new content.
// (A SIGKILL does not cut a single write call short, so here the mix is rare; a
// power loss could.)
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "platform/os/file_save.h"
#include "platform/os/save_journal.h"
#include "tests/platform/os/save_test_files.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"

namespace {

using qh::test::namesIn;
using qh::test::patternOf;
using qh::test::readFile;
using qh::test::Route;

// The content in pieces of 4 KiB, so that a kill can also land between writes.
qh::os::SaveRequest inPieces(const std::string& path, const std::string& content) {
  qh::os::SaveRequest request;
  request.path = path;
  request.totalSize = content.size();
  auto at = std::make_shared<std::size_t>(0);
  request.source = [&content, at]() -> qh::os::ContentPiece {
    const std::size_t n = std::min<std::size_t>(4096, content.size() - *at);
    qh::os::ContentPiece piece{reinterpret_cast<const unsigned char*>(content.data()) + *at, 0, n};
    *at += n;
    return piece;
  };
  return request;
}

bool hasForm(const std::string& entry, const std::string& prefix) {
  return entry.size() == prefix.size() + 6 && entry.compare(0, prefix.size(), prefix) == 0;
}

// Points $XDG_STATE_HOME, where the journals and copies of saves in place go,
// at a folder of the test's own while it lives.
class StateFolder {
 public:
  // The journals a start would find. A kill in the instant between a journal's
  // temporary file and its name can leave a "new-XXXXXXXXXXXX" file, which
  // names no save and is not counted here.
  std::vector<std::string> journals() const { return named("save-"); }
  std::vector<std::string> copies() const { return named("copy-"); }
  std::string file(const std::string& name) const { return qh::os::saveJournalFolder() + "/" + name; }

 private:
  std::vector<std::string> named(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& name : namesIn(qh::os::saveJournalFolder())) {
      if (name.compare(0, prefix.size(), prefix) == 0) found.push_back(name);
    }
    return found;
  }
  qh::test::TempDir folder_;
  qh::test::TemporaryFolderForCopies use_{folder_.path()};
};

class KilledSave : public ::testing::TestWithParam<Route> {};

TEST_P(KilledSave, NeverLosesBothTheOldAndTheNewContent) {
  qh::test::TempDir dir;
  StateFolder state;
  const std::string path = dir.file("game.mrp");
  const std::string oldContent = patternOf(96 * 1024, 1);
  const std::string newContent = patternOf(160 * 1024, 2);  // longer, so a mix would show in size too
  const bool inPlace = GetParam() == Route::InPlace;
  if (inPlace) {
    qh::test::writeFile(path, "");
    ASSERT_EQ(::link(path.c_str(), dir.file("other").c_str()), 0);
  }
  std::mt19937 random(20261215);  // fixed, so a failing round can be repeated
  std::uniform_int_distribution<int> delayMicroseconds(0, inPlace ? 8000 : 4000);

  int sawOld = 0, sawNew = 0, sawMixWithCopy = 0, leftovers = 0, journalsFound = 0;
  for (int round = 0; round < 60; ++round) {
    qh::test::writeFile(path, oldContent);  // in place, so a second name stays
    const pid_t child = qh::test::startChild([&] { qh::os::saveFile(inPieces(path, newContent)); });
    ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    ::kill(child, SIGKILL);
    qh::test::waitForChild(child);

    // What the next start finds: a journal once the write in place had begun,
    // naming a whole copy; restoring it gives the new content.
    const std::string before = readFile(path);
    const std::vector<qh::os::PendingSave> pending = qh::os::pendingSavesFor(path);
    ASSERT_TRUE(before == oldContent || before == newContent || pending.size() == 1)
        << "round " << round << ": a mix and no journal";
    if (!pending.empty()) {
      ASSERT_EQ(pending.size(), 1u);
      ++journalsFound;
      EXPECT_EQ(pending[0].target, path);
      ASSERT_EQ(readFile(pending[0].copy), newContent) << "round " << round;
      qh::os::restorePendingSave(pending[0]);
      ASSERT_EQ(readFile(path), newContent) << "round " << round;
      ASSERT_TRUE(state.journals().empty()) << "round " << round;
      ASSERT_FALSE(qh::test::fileExists(pending[0].copy)) << "round " << round;
    }
    bool wholeCopy = false;
    for (const std::string& entry : state.copies()) {
      wholeCopy = wholeCopy || readFile(state.file(entry)) == newContent;
      ::unlink(state.file(entry).c_str());
    }
    const std::string now = readFile(path);
    if (now == oldContent) {
      ++sawOld;
    } else if (now == newContent) {
      ++sawNew;
    } else {
      ASSERT_TRUE(inPlace && wholeCopy) << "round " << round << ": a mix of " << now.size()
                                        << " bytes and no whole copy of the new content";
      ++sawMixWithCopy;
    }
    for (const std::string& entry : namesIn(dir.path())) {
      if (entry == "game.mrp" || (inPlace && entry == "other")) continue;
      ASSERT_TRUE(hasForm(entry, std::string(".game.mrp") + qh::os::kSaveTempMarker)) << "round " << round << " left " << entry;
      ++leftovers;
    }
  }
  // How the kills fell, for the record (which wins depends on timing).
  RecordProperty("old", sawOld);
  RecordProperty("new", sawNew);
  RecordProperty("mixWithWholeCopy", sawMixWithCopy);
  RecordProperty("leftovers", leftovers);
  RecordProperty("journalsFound", journalsFound);

  // Leftovers do not disturb the next save, which removes those of its file.
  qh::os::saveFile(inPieces(path, newContent));
  EXPECT_EQ(readFile(path), newContent);
  EXPECT_EQ(namesIn(dir.path()), inPlace ? (std::vector<std::string>{"game.mrp", "other"})
                                         : std::vector<std::string>{"game.mrp"});
  EXPECT_TRUE(state.journals().empty());
}

// A save in place killed in the middle of its writes, round after round: the
// file is a mix, and the next start finds the journal, restores the new content
// from the copy, and leaves neither journal nor copy. (The kill comes from the
// progress report, which arrives every few MiB written.)
TEST(KilledSaveInPlace, TheJournalFoundAtTheNextStartRestoresTheNewContent) {
  qh::test::TempDir dir;
  StateFolder state;
  const std::string path = dir.file("game.mrp");
  // More than one call of the kernel's copy writes (16 MiB each), so that the
  // kill lands between two of them.
  const std::uint64_t size = 20 * 1024 * 1024;
  const std::string newContent = patternOf(size, 2);
  for (int round = 0; round < 4; ++round) {
    const std::string oldContent = patternOf(size, 10 + round);
    qh::test::writeFile(path, oldContent);
    if (round == 0) ASSERT_EQ(::link(path.c_str(), dir.file("other").c_str()), 0);
    const pid_t child = qh::test::startChild([&] {
      qh::os::SaveRequest request = inPieces(path, newContent);
      request.progress = [&](std::uint64_t done, std::uint64_t) {
        if (done > size) ::raise(SIGKILL);  // past the copy: in the middle of the write in place
        return true;
      };
      qh::os::saveFile(request);
    });
    const qh::test::ChildOutcome ended = qh::test::waitForChild(child);
    ASSERT_EQ(ended.signal, SIGKILL) << "round " << round;
    const std::string mixed = readFile(path);
    ASSERT_NE(mixed, oldContent) << "round " << round;
    ASSERT_NE(mixed, newContent) << "round " << round;

    const std::vector<qh::os::PendingSave> pending = qh::os::pendingSaves();
    ASSERT_EQ(pending.size(), 1u) << "round " << round;
    EXPECT_EQ(qh::os::pendingSavesFor(dir.file("other")).size(), 1u) << "found by the file under another name";
    EXPECT_EQ(pending[0].size, size);
    if (round % 2 == 0) {
      qh::os::restorePendingSave(pending[0]);
      EXPECT_EQ(readFile(path), newContent) << "round " << round;
    } else {
      qh::os::discardPendingSave(pending[0]);
      EXPECT_EQ(readFile(path), mixed) << "kept as it is";
    }
    EXPECT_TRUE(qh::os::pendingSaves().empty());
    EXPECT_TRUE(state.journals().empty()) << "round " << round;
    EXPECT_TRUE(state.copies().empty()) << "round " << round;
  }
  // A save in place that ends leaves no journal and no copy.
  qh::os::saveFile(inPieces(path, patternOf(size, 3)));
  EXPECT_EQ(readFile(path), patternOf(size, 3));
  EXPECT_TRUE(state.journals().empty());
  EXPECT_TRUE(state.copies().empty());
}

// Hidden new files of killed saves of this file (our own, older than the lock)
// go at its next save; anything else of a like name stays.
TEST(KilledSaveLeftovers, GoAtTheNextSaveIntoTheFolder) {
  qh::test::TempDir dir;
  const std::string path = dir.file("game.mrp");
  qh::test::writeFile(path, "old");
  const std::string marker = qh::os::kSaveTempMarker;
  const std::vector<std::string> stale = {".game.mrp" + marker + "Ab3dE9", ".game.mrp" + marker + "zzzzzz"};
  const std::vector<std::string> kept = {".game.mrp" + marker + "toolong7", ".other.mrp" + marker + "Ab3dE9",
                                         "game.mrp" + marker + "Ab3dE9"};
  for (const auto& name : stale) qh::test::writeFile(dir.file(name), "leftover");
  for (const auto& name : kept) qh::test::writeFile(dir.file(name), "not ours to remove");
  ASSERT_EQ(::symlink("game.mrp", dir.file(".game.mrp" + marker + "link00").c_str()), 0);
  ::usleep(20 * 1000);
  qh::os::saveFile(inPieces(path, "new"));
  EXPECT_EQ(readFile(path), "new");
  std::vector<std::string> expected = kept;
  expected.push_back(".game.mrp" + marker + "link00");
  expected.push_back("game.mrp");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(namesIn(dir.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Routes, KilledSave, ::testing::Values(Route::Renamed, Route::InPlace),
                         [](const auto& info) { return qh::test::testNameOf(info.param); });

}  // namespace
