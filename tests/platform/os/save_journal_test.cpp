// The journal touches only its own files: a copy that is gone is told, with the
// ranges that may be mixed; a journal that names a file outside its folder as
// its copy removes nothing; leftovers of saves that are over go at the start,
// ours only.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/file_save.h"
#include "platform/os/save_journal.h"
#include "tests/platform/os/save_test_files.h"
#include "tests/support/test_files.h"

namespace {

using qh::test::namesIn;
using qh::test::patternOf;
using qh::test::readFile;
using qh::test::requestFor;
using qh::test::TempDir;
using qh::test::TemporaryFolderForCopies;
using qh::test::writeFile;

struct JournalTest : ::testing::Test {
  TempDir dir;
  TempDir state;
  TemporaryFolderForCopies useState{state.path()};
  std::string path = dir.file("game.mrp");
  std::string old = patternOf(100 * 1024, 1);
  std::string longer = patternOf(150 * 1024, 2);

  // A save in place (the file has a second name, the content grows) killed once
  // its journal is recorded: the journal names a whole copy.
  void leaveWholeCopyJournal() {
    writeFile(path, old);
    if (!qh::test::fileExists(dir.file("other"))) ASSERT_EQ(::link(path.c_str(), dir.file("other").c_str()), 0);
    ASSERT_TRUE(qh::test::saveKilledAt([&] { return requestFor(path, longer); }, "recorded"));
  }
  std::string folder() const { return TemporaryFolderForCopies::copiesFolder(); }
  std::vector<std::string> copies() const {
    std::vector<std::string> found;
    for (const std::string& name : namesIn(folder())) {
      if (name.compare(0, 5, "copy-") == 0) found.push_back(name);
    }
    return found;
  }
};

// The copy was lost (another start cleared it, a disk was swapped): the start
// says so, with the range, instead of dropping the journal without a word.
TEST_F(JournalTest, ACopyThatIsGoneIsToldWithTheRangeAndNothingIsWritten) {
  leaveWholeCopyJournal();
  ASSERT_EQ(copies().size(), 1u);
  ASSERT_EQ(::unlink((folder() + "/" + copies()[0]).c_str()), 0);
  const std::vector<qh::os::PendingSave> pending = qh::os::pendingSavesFor(path);
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_NE(pending[0].problem.find("已不在"), std::string::npos) << pending[0].problem;
  EXPECT_NE(pending[0].problem.find("0x0-0x257FF"), std::string::npos) << pending[0].problem;
  EXPECT_THROW(qh::os::restorePendingSave(pending[0]), qh::os::PendingSaveRefused);
  EXPECT_TRUE(readFile(path) == old);
  qh::os::discardPendingSave(pending[0]);
  EXPECT_TRUE(readFile(path) == old);
  EXPECT_TRUE(qh::os::pendingSaves().empty());
}

// A journal whose copy line names the file itself, or any file outside the
// folder: neither the start nor either answer removes or writes it.
TEST_F(JournalTest, ACopyOutsideTheFolderIsNeverRemovedNorRead) {
  leaveWholeCopyJournal();
  std::vector<std::string> journals;
  for (const std::string& name : namesIn(folder())) {
    if (name.compare(0, 5, "save-") == 0) journals.push_back(name);
  }
  ASSERT_EQ(journals.size(), 1u);
  const std::string journalPath = folder() + "/" + journals[0];
  std::optional<qh::os::JournalRecord> record = qh::os::parseJournal(readFile(journalPath));
  ASSERT_TRUE(record);
  for (const std::string& named : {path, dir.file("other")}) {
    SCOPED_TRACE(named);
    record->copy = named;
    writeFile(journalPath, qh::os::journalText(*record));
    ASSERT_EQ(::chmod(journalPath.c_str(), 0600), 0);
    const std::vector<qh::os::PendingSave> pending = qh::os::pendingSaves();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_NE(pending[0].problem.find("不在保存记录的文件夹中"), std::string::npos) << pending[0].problem;
    EXPECT_THROW(qh::os::restorePendingSave(pending[0]), qh::os::PendingSaveRefused);
    EXPECT_TRUE(readFile(path) == old);
    qh::os::discardPendingSave(pending[0]);
    EXPECT_TRUE(readFile(path) == old) << "the file named as the copy stays";
    EXPECT_TRUE(qh::os::pendingSaves().empty());
    writeFile(journalPath, "");  // back for the next round
  }
}

// A journal cut short after its lines (its bytes lost): told, never trusted.
TEST_F(JournalTest, ASameLengthJournalWithoutItsOldBytesIsTold) {
  writeFile(path, old);
  std::string changed = old;
  changed[5000] ^= 1;
  ASSERT_TRUE(qh::test::saveKilledAt(
      [&] {
        static std::unique_ptr<qh::test::OpenForReading> base;
        base = std::make_unique<qh::test::OpenForReading>(path);
        return requestFor(path, base->fd(), {qh::test::basePiece(0, 5000), qh::test::bytesPiece(changed.substr(5000, 1)),
                                             qh::test::basePiece(5001, old.size() - 5001)});
      },
      "recorded"));
  std::string journalPath;
  for (const std::string& name : namesIn(folder())) {
    if (name.compare(0, 5, "save-") == 0) journalPath = folder() + "/" + name;
  }
  ASSERT_FALSE(journalPath.empty());
  const std::string text = readFile(journalPath);
  ASSERT_EQ(::truncate(journalPath.c_str(), static_cast<off_t>(text.size() - 6)), 0);
  const std::vector<qh::os::PendingSave> pending = qh::os::pendingSavesFor(path);
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_NE(pending[0].problem.find("旧内容已不全"), std::string::npos) << pending[0].problem;
  EXPECT_NE(pending[0].problem.find("0x1388-0x1388"), std::string::npos) << pending[0].problem;
  EXPECT_THROW(qh::os::restorePendingSave(pending[0]), qh::os::PendingSaveRefused);
  EXPECT_TRUE(readFile(path) == old);
}

// Copies no journal names and journals never finished, of saves whose process
// is gone, go at the start; a fresh one (a save may be writing it), another
// name and a journal's own copy stay.
TEST_F(JournalTest, TheStartRemovesLeftoversOfSavesThatAreOverOnly) {
  leaveWholeCopyJournal();  // a pending journal and its copy
  const std::string named = copies().at(0);
  const struct timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
  auto plant = [&](const std::string& name, bool old) {
    writeFile(folder() + "/" + name, "left");
    if (old) ASSERT_EQ(::utimensat(AT_FDCWD, (folder() + "/" + name).c_str(), longAgo, 0), 0);
  };
  plant("copy-AAAAAAAAAAAA", true);
  plant("new-BBBBBBBBBBBB", true);
  plant("copy-CCCCCCCCCCCC", false);
  plant("notes.txt", true);
  plant("copy-short", true);
  ASSERT_EQ(::utimensat(AT_FDCWD, (folder() + "/" + named).c_str(), longAgo, 0), 0);
  EXPECT_EQ(qh::os::pendingSaves().size(), 1u);
  std::vector<std::string> expected = {"copy-CCCCCCCCCCCC", "copy-short", named, "notes.txt"};
  for (const std::string& name : namesIn(folder())) {
    if (name.compare(0, 5, "save-") == 0) expected.push_back(name);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(namesIn(folder()), expected);
}

// The journal's lines, read back as written; anything else is no journal.
TEST(JournalText, ReadsBackWhatItWritesAndRefusesTheRest) {
  qh::os::JournalRecord record;
  record.pid = 42;
  record.target = std::string("/a/\xb2\xe2\n b", 9);
  record.device = 7;
  record.inode = 9;
  record.size = 100;
  record.ranges = {{3, 2}, {10, 1}};
  record.bytes = "oooNNN";
  const std::string text = qh::os::journalText(record);
  const std::optional<qh::os::JournalRecord> back = qh::os::parseJournal(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->target, record.target);
  EXPECT_EQ(back->bytes, record.bytes);
  EXPECT_TRUE(back->complete);
  ASSERT_EQ(back->ranges.size(), 2u);
  EXPECT_EQ(back->ranges[1].start, 10u);

  struct Case {
    const char* name;
    std::string from, to;
  };
  const Case refused[] = {
      {"ranges overlap", "range 10 1", "range 4 1"},
      {"range beyond the size", "range 10 1", "range 100 1"},
      {"empty range", "range 10 1", "range 10 0"},
      {"bytes of another count", "bytes 6", "bytes 5"},
      {"number with a sign", "size 100", "size +100"},
      {"unknown line", "inode 9", "inodes 9"},
      {"other version", "journal 2", "journal 3"},
  };
  for (const Case& c : refused) {
    std::string changed = text;
    const std::size_t at = changed.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.name;
    changed.replace(at, c.from.size(), c.to);
    const std::optional<qh::os::JournalRecord> parsed = qh::os::parseJournal(changed);
    EXPECT_TRUE(!parsed || !parsed->complete) << c.name;
  }
  const std::optional<qh::os::JournalRecord> cut = qh::os::parseJournal(text.substr(0, text.size() - 2));
  ASSERT_TRUE(cut);
  EXPECT_FALSE(cut->complete);
}

}  // namespace

namespace {

// A new file beside its target, left by a save killed before it took the name,
// goes at the next start, by the note the save kept in the state folder: only
// when the save is over (its note unlocked and not fresh) and only the very file
// the save made (ours, regular, no link, the identity noted).
TEST(BesideLeftovers, GoAtTheStartWhenTheirSaveIsOverAndTheyAreStillTheFileItMade) {
  TempDir dir;
  TempDir state;
  TemporaryFolderForCopies useState{state.path()};
  const std::string folder = TemporaryFolderForCopies::copiesFolder();
  enum class Then { Nothing, ReplacedByAnother, ReplacedByALink, NoteFresh, NoteLocked };
  struct Case {
    const char* name;
    Then then;
    bool removed;
  };
  const Case cases[] = {
      {"left as it was", Then::Nothing, true},
      {"another file under its name", Then::ReplacedByAnother, false},
      {"a link under its name", Then::ReplacedByALink, false},
      {"its note fresh: the save may go on", Then::NoteFresh, false},
      {"its note locked: the save goes on", Then::NoteLocked, false},
  };
  const struct timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
  struct Left {
    std::string beside, note;
  };
  std::vector<Left> left;
  std::vector<int> locks;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string target = dir.file("game" + std::to_string(i) + ".mrp");
    writeFile(target, "old");
    const std::vector<std::string> notesBefore = namesIn(folder);
    ASSERT_TRUE(qh::test::saveKilledAt([&] { return requestFor(target, patternOf(5000, 3)); }, "content durable"));
    Left found;
    for (const std::string& name : namesIn(folder)) {
      if (std::find(notesBefore.begin(), notesBefore.end(), name) != notesBefore.end()) continue;
      ASSERT_EQ(name.compare(0, 7, "beside-"), 0) << name;
      found.note = folder + "/" + name;
      const std::optional<qh::os::JournalRecord> note = qh::os::parseJournal(readFile(found.note));
      ASSERT_TRUE(note);
      found.beside = note->target;
    }
    ASSERT_TRUE(qh::test::fileExists(found.beside)) << cases[i].name;
    EXPECT_EQ(found.beside.compare(0, dir.file(".game").size(), dir.file(".game")), 0) << found.beside;
    switch (cases[i].then) {
      case Then::ReplacedByAnother:
        // Moved away (kept, so that its inode is not given to the new file).
        ASSERT_EQ(::rename(found.beside.c_str(), dir.file("moved" + std::to_string(i)).c_str()), 0);
        writeFile(found.beside, "someone's");
        break;
      case Then::ReplacedByALink:
        ASSERT_EQ(::rename(found.beside.c_str(), dir.file("moved" + std::to_string(i)).c_str()), 0);
        ASSERT_EQ(::symlink(target.c_str(), found.beside.c_str()), 0);
        break;
      case Then::NoteLocked: {
        const int fd = ::open(found.note.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        locks.push_back(fd);
        break;
      }
      default:
        break;
    }
    if (cases[i].then != Then::NoteFresh) ASSERT_EQ(::utimensat(AT_FDCWD, found.note.c_str(), longAgo, 0), 0);
    left.push_back(found);
  }
  // A file of our form that no note names stays for its own file's next save.
  const std::string unnoted = dir.file(std::string(".game0.mrp") + qh::os::kSaveTempMarker + "Zz9Zz9");
  writeFile(unnoted, "unnoted");

  EXPECT_TRUE(qh::os::pendingSaves().empty());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    struct stat st {};
    EXPECT_EQ(::lstat(left[i].beside.c_str(), &st) != 0, cases[i].removed);
    const bool saveOver = cases[i].then != Then::NoteFresh && cases[i].then != Then::NoteLocked;
    EXPECT_EQ(qh::test::fileExists(left[i].note), !saveOver) << "the note goes with the save that is over";
    EXPECT_EQ(readFile(dir.file("game" + std::to_string(i) + ".mrp")), "old");
  }
  EXPECT_TRUE(qh::test::fileExists(unnoted));
  for (const int fd : locks) ::close(fd);
}

}  // namespace
