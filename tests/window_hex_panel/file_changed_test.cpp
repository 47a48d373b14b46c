// Another program changes the open file between the load and a save: the hex
// save and the header save ask one question and never write the old view over
// bytes the user has not seen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "tests/window_hex_panel/hex_panel_fixture.h"

namespace qh::test {
namespace {

enum class Change { WrittenInPlace, Shortened, Replaced, Removed };
enum class Save { Hex, Header };
enum class Answer { First, Cancel };

struct ChangedCase {
  const char* name;
  Change change;
  Save save;
  Answer answer;
};

void PrintTo(const ChangedCase& c, std::ostream* os) { *os << c.name; }

// A 300-byte package the header reader takes (display name "Alpha").
std::string package(char fill) {
  std::string bytes(300, fill);
  for (std::size_t i = 16; i < 200; ++i) bytes[i] = '\0';
  bytes.replace(16, 8, "game.mrp");
  bytes.replace(28, 5, "Alpha");
  return bytes;
}

class FileChangedBeforeSave : public HexPanelTest, public ::testing::WithParamInterface<ChangedCase> {
 protected:
  void SetUp() override {
    path = fixture("game.mrp", package('a'));
    form.LoadMrpFile(path);
    ASSERT_EQ(form.Edit1->text(), "Alpha");
    clickHexCheck();
    typeAt(250, "ee");  // an unsaved byte change in the view
    ASSERT_TRUE(form.HexView->isModified());
    dialogs.clear();
  }

  // What the other program does; returns what the file then holds ("" when gone).
  std::string otherProgram(Change change) {
    std::string now = package('b');
    switch (change) {
      case Change::WrittenInPlace: {
        writeFile(path, now);  // same name, same file, new bytes
        // Some file systems keep a coarse clock: make the change visible anyway.
        struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        break;
      }
      case Change::Shortened:
        now = package('a').substr(0, 260);
        EXPECT_EQ(::truncate(path.c_str(), 260), 0);
        break;
      case Change::Replaced: {
        const std::string other = dir.file("other.tmp");
        writeFile(other, now);
        EXPECT_EQ(std::rename(other.c_str(), path.c_str()), 0);
        break;
      }
      case Change::Removed:
        EXPECT_EQ(::unlink(path.c_str()), 0);
        now.clear();
        break;
    }
    return now;
  }

  void save(Save which) {
    if (which == Save::Hex) {
      chooseN7();
    } else {
      form.N8->trigger();
    }
  }

  std::string path;
};

TEST_P(FileChangedBeforeSave, AsksOnceAndNeverWritesTheOldViewOverUnseenBytes) {
  const ChangedCase& c = GetParam();
  std::string viewWithEdit = package('a');
  viewWithEdit[250] = static_cast<char>(0xEE);
  const std::string onDisk = otherProgram(c.change);
  if (c.answer == Answer::First) dialogs.askAnswers.push_back(0);

  save(c.save);

  if (c.change == Change::Removed && c.save == Save::Header) {
    // No question: the header writer finds nothing to open and writes nothing.
    EXPECT_TRUE(dialogs.questions.empty());
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], u("File not found"));
    EXPECT_FALSE(fileExists(path));
    return;
  }
  ASSERT_EQ(dialogs.questions.size(), 1u);
  const qh::ui::Question& q = dialogs.questions[0];
  EXPECT_TRUE(q.text.contains(u("game.mrp"))) << q.text.toStdString();
  EXPECT_EQ(q.answers.back(), u("取消"));
  EXPECT_EQ(q.cancelAnswer, static_cast<int>(q.answers.size()) - 1);
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u("|")).toStdString();

  if (c.change == Change::Removed) {
    // Nothing under the name: saving the view there loses nothing unseen.
    EXPECT_TRUE(q.text.contains(u("删除")));
    ASSERT_EQ(q.answers.size(), 2u);
    EXPECT_EQ(q.answers[0], u("仍然保存"));
    if (c.answer == Answer::First) {
      EXPECT_EQ(readFile(path), viewWithEdit);
      EXPECT_FALSE(form.HexView->isModified());
    } else {
      EXPECT_FALSE(fileExists(path));
      EXPECT_TRUE(form.HexView->isModified());
      EXPECT_EQ(viewBytes(), viewWithEdit) << "the removed file's bytes stay readable";
    }
    return;
  }
  // Written, shortened or replaced: reload or cancel; the file is never written.
  ASSERT_EQ(q.answers.size(), 2u);
  EXPECT_EQ(q.answers[0], u("重新载入"));
  EXPECT_EQ(readFile(path), onDisk);
  if (c.answer == Answer::First) {
    EXPECT_FALSE(form.HexView->isModified());
    EXPECT_EQ(viewBytes(), onDisk);
  } else {
    EXPECT_TRUE(form.HexView->isModified());
    EXPECT_EQ(form.HexView->contentSize(), 300u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FileChangedBeforeSave,
    ::testing::Values(ChangedCase{"HexSaveWrittenReload", Change::WrittenInPlace, Save::Hex, Answer::First},
                      ChangedCase{"HexSaveWrittenCancel", Change::WrittenInPlace, Save::Hex, Answer::Cancel},
                      ChangedCase{"HexSaveShortenedReload", Change::Shortened, Save::Hex, Answer::First},
                      ChangedCase{"HexSaveShortenedCancel", Change::Shortened, Save::Hex, Answer::Cancel},
                      ChangedCase{"HexSaveReplacedReload", Change::Replaced, Save::Hex, Answer::First},
                      ChangedCase{"HexSaveReplacedCancel", Change::Replaced, Save::Hex, Answer::Cancel},
                      ChangedCase{"HexSaveRemovedSaveAnyway", Change::Removed, Save::Hex, Answer::First},
                      ChangedCase{"HexSaveRemovedCancel", Change::Removed, Save::Hex, Answer::Cancel},
                      ChangedCase{"HeaderSaveWrittenReload", Change::WrittenInPlace, Save::Header, Answer::First},
                      ChangedCase{"HeaderSaveWrittenCancel", Change::WrittenInPlace, Save::Header, Answer::Cancel},
                      ChangedCase{"HeaderSaveShortenedReload", Change::Shortened, Save::Header, Answer::First},
                      ChangedCase{"HeaderSaveShortenedCancel", Change::Shortened, Save::Header, Answer::Cancel},
                      ChangedCase{"HeaderSaveReplacedReload", Change::Replaced, Save::Header, Answer::First},
                      ChangedCase{"HeaderSaveReplacedCancel", Change::Replaced, Save::Header, Answer::Cancel},
                      ChangedCase{"HeaderSaveRemoved", Change::Removed, Save::Header, Answer::First}),
    [](const ::testing::TestParamInfo<ChangedCase>& info) { return std::string(info.param.name); });

// A file written by another program while shown: rows not read before are not
// shown beside the old ones; the window asks to reload.
TEST_F(HexPanelTest, RowsOfAFileWrittenSinceTheLoadAreNotShownAndTheWindowAsksToReload) {
  const std::string path = fixture("big.mrp", counting(4u << 20));
  form.LoadMrpFile(path);
  clickHexCheck();
  ASSERT_EQ(form.HexView->contentSize(), 4u << 20);
  dialogs.clear();
  writeFile(path, std::string(4u << 20, 'n'));
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  dialogs.askAnswers.push_back(0);  // reload
  form.HexView->scrollToRow(form.HexView->rowCount() - 1);  // rows never read before
  form.HexView->viewport()->repaint();
  QTest::qWaitFor([&] { return !dialogs.questions.empty(); }, 10000);
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0].answers[0], u("重新载入"));
  EXPECT_EQ(form.HexView->contentBytes(0, 4).toStdString(), "nnnn");
}

}  // namespace
}  // namespace qh::test
