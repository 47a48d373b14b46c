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
// is old or new, or the copy holds all of the new content. (A SIGKILL does not
// cut a single write call short, so here the mix is rare; a power loss could.)
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "platform/os/file_save.h"
#include "tests/os/save_test_files.h"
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

class KilledSave : public ::testing::TestWithParam<Route> {};

TEST_P(KilledSave, NeverLosesBothTheOldAndTheNewContent) {
  qh::test::TempDir dir;
  qh::test::TempDir copies;
  qh::test::TemporaryFolderForCopies useCopies(copies.path());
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

  int sawOld = 0, sawNew = 0, sawMixWithCopy = 0, leftovers = 0;
  for (int round = 0; round < 60; ++round) {
    qh::test::writeFile(path, oldContent);  // in place, so a second name stays
    const pid_t child = qh::test::startChild([&] { qh::os::saveFile(inPieces(path, newContent)); });
    ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    ::kill(child, SIGKILL);
    qh::test::waitForChild(child);

    bool wholeCopy = false;
    for (const std::string& entry : namesIn(copies.path())) {
      ASSERT_TRUE(hasForm(entry, std::string("game.mrp") + qh::os::kSaveCopyMarker)) << "round " << round << " left " << entry;
      wholeCopy = wholeCopy || readFile(copies.file(entry)) == newContent;
      ::unlink(copies.file(entry).c_str());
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

  // Leftovers do not disturb the next save.
  qh::os::saveFile(inPieces(path, newContent));
  EXPECT_EQ(readFile(path), newContent);
}

INSTANTIATE_TEST_SUITE_P(Routes, KilledSave, ::testing::Values(Route::Renamed, Route::InPlace),
                         [](const auto& info) { return qh::test::testNameOf(info.param); });

}  // namespace
