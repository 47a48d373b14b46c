// A save in place that did not end left its journal: the next open of that file
// asks once, restore from the copy or keep the file, and does what was chosen;
// a journal whose copy is gone is told, with the range, and writes nothing.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/save_journal.h"
#include "tests/platform/os/save_test_files.h"
#include "tests/window/open_save/open_save_fixture.h"

namespace qh::test {
namespace {

const HeaderValues kSaved{"Saved", "saved.mrp", "0S", 7, 8, "Writer", "the new content"};

struct InterruptedSave : OpenSaveTest {
  InterruptedSave() { ::setenv("XDG_STATE_HOME", dir.file("state").c_str(), 1); }
  ~InterruptedSave() override { ::unsetenv("XDG_STATE_HOME"); }

  // A save in place (the file has a second name) killed once its journal is
  // recorded, then the file made a mix of old and new as a later kill would.
  void leaveJournal(const std::string& target, const std::string& content, const std::string& mixed) {
    const std::string second = target + ".second";
    if (!fileExists(second)) ASSERT_EQ(::link(target.c_str(), second.c_str()), 0);
    ASSERT_TRUE(saveKilledAt([&] { return requestFor(target, content); }, "recorded"));
    writeFile(target, mixed);
  }
  std::string copyOf() const {
    for (const std::string& name : namesIn(qh::os::saveJournalFolder())) {
      if (name.compare(0, 5, "copy-") == 0) return qh::os::saveJournalFolder() + "/" + name;
    }
    return {};
  }
};

TEST_F(InterruptedSave, TheOpenAsksOnceAndRestoresOrKeeps) {
  for (const int answer : {0, 1}) {
    SCOPED_TRACE(answer == 0 ? "restore" : "keep");
    const std::string mixed = mrpFile(kSnake) + std::string(100, 'm');
    const std::string path = fixture("game.mrp", mixed);
    leaveJournal(path, mrpFile(kSaved), mixed);
    const std::string copy = copyOf();
    ASSERT_FALSE(copy.empty());
    dialogs.clear();
    dialogs.askAnswers.assign(1, answer);
    form.LoadMrpFile(path);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_NE(dialogs.questions[0].text.find("上次保存时被中断"), std::string::npos) << dialogs.questions[0].text;
    EXPECT_EQ(dialogs.questions[0].answers, (std::vector<std::string>{"恢复", "保留当前文件"}));
    EXPECT_TRUE(dialogs.errors.empty());
    if (answer == 0) {
      EXPECT_EQ(readFile(path), mrpFile(kSaved));
      expectBoxes(kSaved);
    } else {
      EXPECT_EQ(readFile(path), mixed);
      expectBoxes(kSnake);
    }
    EXPECT_FALSE(fileExists(copy));
    EXPECT_TRUE(qh::os::pendingSaves().empty());

    // Settled: the next open asks nothing.
    dialogs.clear();
    form.LoadMrpFile(path);
    EXPECT_TRUE(dialogs.questions.empty());
  }
}

// At start every interrupted save is asked about, whatever is opened later.
TEST_F(InterruptedSave, AtStartEachIsAskedAbout) {
  const std::string a = fixture("a.mrp", mrpFile(kSnake));
  const std::string b = fixture("b.mrp", mrpFile(kSnake));
  leaveJournal(a, mrpFile(kSaved), mrpFile(kSnake) + "mixed");
  leaveJournal(b, mrpFile(kSaved), mrpFile(kSnake) + "mixed");
  dialogs.clear();
  dialogs.askAnswers = {0, 1};
  form.AskAboutInterruptedSaves();
  EXPECT_EQ(dialogs.questions.size(), 2u);
  const int restored = (readFile(a) == mrpFile(kSaved)) + (readFile(b) == mrpFile(kSaved));
  EXPECT_EQ(restored, 1);
  EXPECT_TRUE(qh::os::pendingSaves().empty());
}

// The copy is gone: the question says so and where the file may be mixed, and
// 恢复 writes nothing.
TEST_F(InterruptedSave, ACopyThatIsGoneIsToldAndNothingIsWritten) {
  const std::string mixed = mrpFile(kSnake) + std::string(100, 'm');
  const std::string path = fixture("game.mrp", mrpFile(kSnake));
  leaveJournal(path, mrpFile(kSaved), mixed);
  ASSERT_EQ(::unlink(copyOf().c_str()), 0);
  dialogs.clear();
  dialogs.askAnswers.assign(1, 0);
  form.AskAboutInterruptedSaves();
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_NE(dialogs.questions[0].text.find("副本已不在"), std::string::npos) << dialogs.questions[0].text;
  EXPECT_NE(dialogs.questions[0].text.find("0x0-0x"), std::string::npos) << dialogs.questions[0].text;
  EXPECT_EQ(dialogs.errors.size(), 1u) << "恢复 is refused";
  EXPECT_EQ(readFile(path), mixed);
}

}  // namespace
}  // namespace qh::test
