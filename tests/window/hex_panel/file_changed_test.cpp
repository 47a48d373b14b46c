// Another program changes the open file between the load and a save: the hex
// save and the header save ask one question and never write the old view over
// bytes the user has not seen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <ostream>
#include <string>

#include "tests/window/hex_panel/hex_panel_fixture.h"

namespace qh::test {
namespace {

enum class Change { WrittenInPlace, Shortened, Replaced, Removed };
enum class Save { Hex, Header };

struct ChangedCase {
  const char* name;
  Change change;
  bool headerTouched;  // the other program also changed a header place
  Save save;
  const char* answer;  // the button chosen; nullptr: the question is closed
};

void PrintTo(const ChangedCase& c, std::ostream* os) { *os << c.name; }

// A 300-byte package the header reader takes, display name `name`; `fill` in
// the bytes outside the header places.
std::string package(char fill, const std::string& name = "Alpha") {
  std::string bytes(300, fill);
  for (std::size_t i = 16; i < 200; ++i) bytes[i] = '\0';
  bytes.replace(16, 8, "game.mrp");
  bytes.replace(28, name.size(), name);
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
    form.Edit1->setText("Gamma");  // and one in a box
    dialogs.clear();
  }

  // What the other program does; returns what the file then holds ("" when gone).
  std::string otherProgram(Change change, bool headerTouched) {
    std::string now = package('b', headerTouched ? "Other" : "Alpha");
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
  const std::string onDisk = otherProgram(c.change, c.headerTouched);
  if (c.change == Change::Removed && c.save == Save::Header) {
    // No question of ours (only the one before unsaved byte changes go, answered
    // "继续"): the header writer finds nothing to open and writes nothing.
    dialogs.askAnswers.push_back(0);
    save(c.save);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].answers[0], std::string("继续"));
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], std::string("File not found"));
    EXPECT_FALSE(fileExists(path));
    return;
  }
  save(c.save);
  // The recording dialogs answered with the cancel button; the expected buttons
  // come first, then the chosen one is played through a second save.
  ASSERT_EQ(dialogs.questions.size(), 1u);
  const qh::ui::Question q = dialogs.questions[0];
  EXPECT_NE(q.text.find("game.mrp"), std::string::npos) << q.text;
  EXPECT_EQ(q.answers.back(), "取消");
  EXPECT_EQ(q.cancelAnswer, static_cast<int>(q.answers.size()) - 1);
  EXPECT_EQ(q.defaultAnswer, q.cancelAnswer) << "Return and Space keep the work";
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  EXPECT_EQ(fileExists(path) ? readFile(path) : std::string(), onDisk) << "a cancelled question writes nothing";

  std::vector<std::string> expected;
  if (c.change == Change::Removed) {
    expected = {"仍然保存", "取消"};  // nothing under the name: saving there loses nothing unseen
  } else if (c.save == Save::Header && !c.headerTouched) {
    expected = {"重新载入", "仍然保存", "取消"};  // the nine places are as loaded
  } else if (c.save == Save::Hex && c.change == Change::Replaced) {
    expected = {"重新载入", "仍然保存", "取消"};  // the loaded file still gives all the view shows
  } else {
    expected = {"重新载入", "取消"};
  }
  ASSERT_EQ(q.answers, expected);
  if (!c.answer) {
    EXPECT_TRUE(form.HexView->isModified());
    EXPECT_EQ(form.Edit1->text(), "Gamma");
    EXPECT_EQ(viewBytes(), viewWithEdit) << "the loaded bytes stay readable, also of a removed file";
    return;
  }

  dialogs.clear();
  const auto chosen = std::find(expected.begin(), expected.end(), std::string(c.answer));
  ASSERT_NE(chosen, expected.end());
  dialogs.askAnswers.push_back(static_cast<int>(chosen - expected.begin()));
  dialogs.askAnswers.push_back(0);  // "继续" to the question before unsaved work goes, if it comes
  save(c.save);
  ASSERT_GE(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0].answers, expected) << "the file's question comes first";
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  if (std::string(c.answer) == "重新载入") {
    EXPECT_EQ(readFile(path), onDisk);
    EXPECT_FALSE(form.HexView->isModified());
    EXPECT_EQ(viewBytes(), onDisk);
    EXPECT_EQ(form.Edit1->text(), c.headerTouched ? "Other" : "Alpha");
  } else if (c.save == Save::Hex) {
    EXPECT_EQ(readFile(path), viewWithEdit);
    EXPECT_FALSE(form.HexView->isModified());
  } else {
    // The header places take the boxes; every other byte is the other program's.
    std::string expectedFile = onDisk;
    expectedFile.replace(28, 5, "Gamma");
    EXPECT_EQ(readFile(path), expectedFile);
    EXPECT_EQ(viewBytes(), expectedFile);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FileChangedBeforeSave,
    ::testing::Values(
        ChangedCase{"HexSaveWrittenCancel", Change::WrittenInPlace, false, Save::Hex, nullptr},
        ChangedCase{"HexSaveWrittenReload", Change::WrittenInPlace, false, Save::Hex, "重新载入"},
        ChangedCase{"HexSaveShortenedReload", Change::Shortened, false, Save::Hex, "重新载入"},
        ChangedCase{"HexSaveReplacedCancel", Change::Replaced, false, Save::Hex, nullptr},
        ChangedCase{"HexSaveReplacedReload", Change::Replaced, false, Save::Hex, "重新载入"},
        ChangedCase{"HexSaveReplacedSaveAnyway", Change::Replaced, false, Save::Hex, "仍然保存"},
        ChangedCase{"HexSaveRemovedCancel", Change::Removed, false, Save::Hex, nullptr},
        ChangedCase{"HexSaveRemovedSaveAnyway", Change::Removed, false, Save::Hex, "仍然保存"},
        ChangedCase{"HeaderSaveWrittenElsewhereSaveAnyway", Change::WrittenInPlace, false, Save::Header, "仍然保存"},
        ChangedCase{"HeaderSaveWrittenElsewhereReload", Change::WrittenInPlace, false, Save::Header, "重新载入"},
        ChangedCase{"HeaderSaveHeaderWrittenCancel", Change::WrittenInPlace, true, Save::Header, nullptr},
        ChangedCase{"HeaderSaveHeaderWrittenReload", Change::WrittenInPlace, true, Save::Header, "重新载入"},
        ChangedCase{"HeaderSaveShortenedSaveAnyway", Change::Shortened, false, Save::Header, "仍然保存"},
        ChangedCase{"HeaderSaveReplacedHeaderTouchedReload", Change::Replaced, true, Save::Header, "重新载入"},
        ChangedCase{"HeaderSaveReplacedSaveAnyway", Change::Replaced, false, Save::Header, "仍然保存"},
        ChangedCase{"HeaderSaveRemoved", Change::Removed, false, Save::Header, nullptr}),
    [](const ::testing::TestParamInfo<ChangedCase>& info) { return std::string(info.param.name); });

// A file written by another program while shown: rows not read before are not
// shown beside the old ones; the window asks to reload.
// While the question about the changed file is open, nothing else gets in: not
// the end of the session, a close, or a second save; no second question.
TEST_F(HexPanelTest, RequestsWhileTheFileChangedQuestionIsOpenAreIgnored) {
  const std::string path = fixture("game.mrp", package('a'));
  form.LoadMrpFile(path);
  clickHexCheck();
  typeAt(250, "ee");
  writeFile(path, package('b'));
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  dialogs.clear();
  bool sessionMayEnd = true;
  std::size_t questionsMeanwhile = 0;
  dialogs.whileAsking = [&] {
    sessionMayEnd = form.mayEndSession(true);
    form.close();
    chooseN7();
    form.N8->trigger();
    questionsMeanwhile = dialogs.questions.size();
  };
  chooseN7();  // the question is closed: nothing is saved
  EXPECT_FALSE(sessionMayEnd);
  EXPECT_EQ(questionsMeanwhile, 1u);
  EXPECT_EQ(dialogs.questions.size(), 1u);
  EXPECT_FALSE(form.isHidden());
  EXPECT_EQ(readFile(path), package('b'));
  EXPECT_TRUE(form.HexView->isModified());
  EXPECT_FALSE(dialogs.questionOpen());
}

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
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.questions.empty(); }, 10000));
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0].answers[0], std::string("重新载入"));
  EXPECT_EQ(form.HexView->contentBytes(0, 4).toStdString(), "nnnn");
}

}  // namespace
}  // namespace qh::test
