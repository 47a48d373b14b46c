// The hex view follows the open sequence and the header save: what the view
// shows after them, and what the boxes show after a save from the view.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "tests/window/hex_panel/hex_panel_fixture.h"

namespace qh::test {
namespace {

void putText(std::string& bytes, std::size_t offset, const std::string& text) { bytes.replace(offset, text.size(), text); }

void putNumber(std::string& bytes, std::size_t offset, std::uint32_t value, bool bigEndian) {
  for (int i = 0; i < 4; ++i) {
    const int shift = bigEndian ? 24 - 8 * i : 8 * i;
    bytes[offset + i] = static_cast<char>((value >> shift) & 0xFF);
  }
}

// A 300-byte package whose header holds every value with its mirrors, so a
// header save of the values read writes the bytes that are already there.
std::string package() {
  std::string bytes = counting(300);
  for (std::size_t i = 16; i < 200; ++i) bytes[i] = '\0';
  putText(bytes, 16, "game.mrp");
  putText(bytes, 28, "Alpha");
  putText(bytes, 52, "CODE");
  putNumber(bytes, 68, 203103, false);
  putNumber(bytes, 72, 258, false);
  putText(bytes, 88, "Maker");
  putText(bytes, 128, "About it");
  putNumber(bytes, 192, 203103, true);
  putNumber(bytes, 196, 258, true);
  return bytes;
}

struct HexReloadTest : HexPanelTest {
  // Opens `path` through the open sequence, as the dialog or a drop would.
  void open(const std::string& path) {
    form.LoadMrpFile(path);
    ASSERT_EQ(form.currentPath(), path);
    ASSERT_EQ(form.Edit1->text(), "Alpha");
  }
};

TEST_F(HexReloadTest, OpeningLoadsTheViewEvenWhenHidden) {
  const std::string path = fixture("game.mrp", package());
  ASSERT_NO_FATAL_FAILURE(open(path));
  EXPECT_TRUE(form.HexView->isHidden());
  EXPECT_EQ(form.HexView->fileName(), path);
  EXPECT_EQ(viewBytes(), package());
}

TEST_F(HexReloadTest, AHeaderSaveReloadsTheViewAndDropsItsByteChanges) {
  const std::string original = package();
  const std::string path = fixture("game.mrp", original);
  ASSERT_NO_FATAL_FAILURE(open(path));
  clickHexCheck();
  typeAt(250, "ee");
  ASSERT_TRUE(form.HexView->isModified());
  form.Edit1->setText("Beta");  // something for the header save to write

  dialogs.askAnswers.push_back(0);  // "继续": the byte changes go
  form.N8->trigger();  // "保存修改" of the window: the header save
  EXPECT_EQ(dialogs.questions.size(), 1u);
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  std::string saved = original;
  saved.replace(28, 22, std::string("Beta") + std::string(18, '\0'));
  EXPECT_EQ(readFile(path), saved);
  EXPECT_FALSE(form.HexView->isModified());
  EXPECT_EQ(viewBytes(), saved);
}

TEST_F(HexReloadTest, SavingFromTheViewFillsTheBoxesFromTheSavedFile) {
  const std::string path = fixture("game.mrp", package());
  ASSERT_NO_FATAL_FAILURE(open(path));
  clickHexCheck();
  typeAt(28, "42");  // "Alpha" becomes "Blpha"
  typeAt(72, "07");  // version 258 becomes 263

  chooseN7();
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  std::string expected = package();
  expected[28] = 'B';
  expected[72] = 0x07;
  EXPECT_EQ(readFile(path), expected);
  EXPECT_EQ(form.Edit1->text(), "Blpha");
  EXPECT_EQ(form.Edit5->text(), "263");
  EXPECT_EQ(viewBytes(), expected);
  EXPECT_FALSE(form.HexView->isModified());
}

TEST_F(HexReloadTest, ARefusedSaveFromTheViewDoesNotReopenTheFile) {
  const std::string first = fixture("first.mrp", package());
  ASSERT_NO_FATAL_FAILURE(open(first));
  const std::string missing = dir.file("second.mrp");
  form.runCommand([&] { form.LoadMrpFile(missing); });  // fails at the view's load
  ASSERT_EQ(form.currentPath(), missing);
  std::string other = package();
  putText(other, 28, "Other");
  writeFile(missing, other);
  form.Edit1->setText("typed");
  dialogs.clear();

  chooseN7();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(readFile(missing), other);
  EXPECT_EQ(form.Edit1->text(), "typed");  // not read again from the file
  EXPECT_EQ(form.HexView->fileName(), first);
}

// A FIFO named like a package: refused at once at the view's load, never waited on.
TEST_F(HexReloadTest, OpeningAFifoFailsAtOnceWithTheLoadErrorAndReadsNoHeader) {
  const std::string fifo = dir.file("pipe.mrp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  form.Edit1->setText("before");
  const auto start = std::chrono::steady_clock::now();
  form.runCommand([&] { form.LoadMrpFile(fifo); });
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "never waits for a writer";
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0], std::string("Cannot open " + fifo + ".\r\n(Illegal seek.)\n未读到的值（输入框已清空）：显示名、内部名、序列号、App ID、版本 ID、制作人、应用说明"));
  EXPECT_EQ(form.currentPath(), fifo);
  EXPECT_EQ(form.Edit1->text(), "");  // no value of another file stays under this one's name
}

}  // namespace
}  // namespace qh::test
