// A save in place that did not end left its journal: the next open of that file
// asks once, restore from the copy or keep the file, and does what was chosen.
#include <stdlib.h>
#include <sys/stat.h>

#include "platform/os/save_journal.h"
#include "tests/window_open_save/open_save_fixture.h"

namespace qh::test {
namespace {

const HeaderValues kSaved{"Saved", "saved.mrp", "0S", 7, 8, "Writer", "the new content"};

struct InterruptedSave : OpenSaveTest {
  InterruptedSave() { ::setenv("XDG_STATE_HOME", dir.file("state").c_str(), 1); }
  ~InterruptedSave() override { ::unsetenv("XDG_STATE_HOME"); }

  // A journal as a save killed in the middle of its write in place leaves it.
  void leaveJournal(const std::string& target, const std::string& copy) {
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    qh::os::SaveJournal journal(qh::os::PendingSave{{}, target, copy, readFile(copy).size(),
                                                    static_cast<std::uint64_t>(st.st_dev),
                                                    static_cast<std::uint64_t>(st.st_ino)});
    journal.keep();
  }
};

TEST_F(InterruptedSave, TheOpenAsksOnceAndRestoresOrKeeps) {
  for (const int answer : {0, 1}) {
    SCOPED_TRACE(answer == 0 ? "restore" : "keep");
    const std::string mixed = mrpFile(kSnake) + std::string(100, 'm');
    const std::string path = fixture("game.mrp", mixed);
    const std::string copy = fixture("game.mrp.quillhaven-copy-Xy12Z9", mrpFile(kSaved));
    leaveJournal(path, copy);
    dialogs.clear();
    dialogs.askAnswers.assign(1, answer);
    form.LoadMrpFile(path);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(dialogs.questions[0].text.contains(u("上次保存时被中断"))) << dialogs.questions[0].text.toStdString();
    EXPECT_EQ(dialogs.questions[0].answers, (std::vector<QString>{u("恢复"), u("保留当前文件")}));
    EXPECT_TRUE(dialogs.errors.isEmpty());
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
  leaveJournal(a, fixture("a-copy", mrpFile(kSaved)));
  leaveJournal(b, fixture("b-copy", mrpFile(kSaved)));
  dialogs.clear();
  dialogs.askAnswers = {0, 1};
  form.AskAboutInterruptedSaves();
  EXPECT_EQ(dialogs.questions.size(), 2u);
  const int restored = (readFile(a) == mrpFile(kSaved)) + (readFile(b) == mrpFile(kSaved));
  EXPECT_EQ(restored, 1);
  EXPECT_TRUE(qh::os::pendingSaves().empty());
}

}  // namespace
}  // namespace qh::test
