// The package checksum in the window, on the fake face with real files: its
// state after a load and after each kind of save, kept valid by a header save,
// stored by 修复 CRC, the wait for it and its cancel, and checks that a new load
// or the close make void.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/package_builder.h"
#include "tests/support/test_files.h"
#include "faces/fake/fake_form1.h"

namespace qh::test {
namespace {

enum class Stored { valid, stale, zero };

struct CrcCase {
  const char* name;
  Stored stored;
  const char* shownAfterLoad;
};

void PrintTo(const CrcCase& c, std::ostream* os) { *os << c.name; }

const CrcCase kCrcCases[] = {
    {"valid", Stored::valid, "CRC 正确"},
    {"stale", Stored::stale, "CRC 已过期"},
    {"zero", Stored::zero, "CRC 为零"},
};

std::string packageWith(Stored stored) {
  std::string image = typicalPackage().image;
  if (stored == Stored::stale) putLe32(image, 84, packageCrcOf(image) ^ 0x5A5A5A5Au);
  if (stored == Stored::zero) putLe32(image, 84, 0);
  return image;
}

struct PackageCrcBase : FakeForm1 {
  TempDir dir;

  std::string packageFile(const std::string& name, Stored stored) {
    const std::string path = dir.file(name);
    writeFile(path, packageWith(stored));
    return path;
  }

  // The check's outcome, once its thread has handed it over and the window's
  // thread has run the hand-over.
  void settleCrc() {
    for (int i = 0; i < 10000 && !form.crcOutcome(); ++i) {
      fake.desktop.runPostedTasks();
      if (!form.crcOutcome()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(form.crcOutcome().has_value()) << "no checksum outcome arrived";
  }

  std::string panel1() const { return fake.StatusBar1.panelText(1); }
  std::uint32_t storedIn(const std::string& path) const { return getLe32(readFile(path), 84); }
};

struct PackageCrcByState : PackageCrcBase, ::testing::TestWithParam<CrcCase> {};

// Opening shows 校验中 at once, the boxes already filled; the state follows.
TEST_P(PackageCrcByState, LoadShowsCheckingThenTheState) {
  const std::string path = packageFile("p.mrp", GetParam().stored);
  form.LoadMrpFile(path);
  EXPECT_EQ(fake.Edit1.text(), "Shown");
  EXPECT_EQ(panel1(), "CRC 校验中");
  settleCrc();
  EXPECT_EQ(panel1(), GetParam().shownAfterLoad);
  EXPECT_EQ(form.crcOutcome()->computed, packageCrcOf(readFile(path)));
}

// A valid checksum is rewritten in the same write; stale and zero ones stay as
// they were, and the state shown is that of the file as now written.
TEST_P(PackageCrcByState, HeaderSaveKeepsAValidCrcValidAndLeavesOthersAlone) {
  const std::string path = packageFile("p.mrp", GetParam().stored);
  const std::uint32_t storedBefore = storedIn(path);
  form.LoadMrpFile(path);
  settleCrc();
  fake.Edit1.typeText("新");
  fake.InfoSaveBtn.click();
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  EXPECT_EQ(fake.Label10.text(), "修改成功！");

  const std::string saved = readFile(path);
  EXPECT_EQ(saved.substr(28, 7), "Shown\xD0\xC2");
  if (GetParam().stored == Stored::valid) {
    EXPECT_EQ(storedIn(path), packageCrcOf(saved));
  } else {
    EXPECT_EQ(storedIn(path), storedBefore);
  }
  // Worked out from the bytes changed, not read again: it agrees with the file.
  ASSERT_TRUE(form.crcOutcome().has_value());
  EXPECT_EQ(form.crcOutcome()->computed, packageCrcOf(saved));
  EXPECT_EQ(panel1(), GetParam().shownAfterLoad);
  EXPECT_TRUE(dialogs.waits.empty()) << "the state was known: nothing to wait for";
}

// 修复 CRC stores the computed checksum; a right one is left alone without a question.
TEST_P(PackageCrcByState, FixCrcStoresTheComputedCrc) {
  const std::string path = packageFile("p.mrp", GetParam().stored);
  const std::string before = readFile(path);
  form.LoadMrpFile(path);
  settleCrc();
  fake.FixCrcItem.click();
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_EQ(storedIn(path), packageCrcOf(before));
  EXPECT_EQ(readFile(path).substr(88), before.substr(88));
  EXPECT_EQ(panel1(), "CRC 正确");
  const bool wasValid = GetParam().stored == Stored::valid;
  EXPECT_EQ(fake.Label10.text(), wasValid ? "CRC 正确，无需修复" : "CRC 已修复");
  EXPECT_EQ(fake.HexView.loads.size(), wasValid ? 1u : 2u) << "a written file is shown again";
}

// The hex save writes the bytes as the user made them, checksum included, and
// the state is worked out again from the file.
TEST_P(PackageCrcByState, HexSaveLeavesTheBytesAndShowsTheStateAgain) {
  const std::string path = packageFile("p.mrp", GetParam().stored);
  form.LoadMrpFile(path);
  settleCrc();
  // What the view's save writes: one byte of an entry changed, 84-87 untouched.
  std::string edited = readFile(path);
  edited[300] = static_cast<char>(edited[300] ^ 1);
  fake.HexView.edit();
  writeFile(path, edited);
  fake.N7.click();
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  EXPECT_EQ(readFile(path), edited);
  // The save's own word (已保存) stands beside the state.
  EXPECT_EQ(panel1(), "CRC 校验中  已保存");
  settleCrc();
  EXPECT_EQ(panel1(), std::string(GetParam().stored == Stored::zero ? "CRC 为零" : "CRC 已过期") + "  已保存");
}

INSTANTIATE_TEST_SUITE_P(States, PackageCrcByState, ::testing::ValuesIn(kCrcCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct PackageCrc : PackageCrcBase, ::testing::Test {};

// A save before the state is known waits for it in a progress box; waited out,
// the valid checksum is kept valid; cancelled, nothing is written and it says so.
TEST_F(PackageCrc, SaveBeforeTheStateIsKnownWaitsOrIsCancelled) {
  struct WaitCase {
    bool waitOut;
    const char* notice;
    bool crcValidAfter;
  };
  for (const WaitCase c : {WaitCase{true, "修改成功！", true}, WaitCase{false, "已取消，未保存", true}}) {
    SCOPED_TRACE(c.waitOut ? "waited out" : "cancelled");
    const std::string path = packageFile(c.waitOut ? "a.mrp" : "b.mrp", Stored::valid);
    const std::uint32_t storedBefore = storedIn(path);
    dialogs.waits.clear();
    form.LoadMrpFile(path);  // the hand-over has not run yet
    dialogs.waitAnswers.push_back(c.waitOut);
    fake.Edit6.typeText("x");
    fake.InfoSaveBtn.click();
    ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
    EXPECT_EQ(dialogs.waits, std::vector<std::string>{"正在校验 CRC…"});
    EXPECT_EQ(fake.Label10.text(), c.notice);
    const std::string saved = readFile(path);
    EXPECT_EQ(saved.substr(88, 7), c.waitOut ? "Authorx" : std::string("Author\0", 7));
    EXPECT_EQ(storedIn(path) == packageCrcOf(saved), c.crcValidAfter);
    if (!c.waitOut) {
      EXPECT_EQ(storedIn(path), storedBefore);
    }
    settleCrc();
    EXPECT_EQ(panel1(), c.crcValidAfter ? "CRC 正确" : "CRC 已过期");
  }
}

// 修复 CRC before the state is known, cancelled: nothing is written.
TEST_F(PackageCrc, FixCrcCancelledWhileWaitingWritesNothing) {
  const std::string path = packageFile("p.mrp", Stored::stale);
  const std::string before = readFile(path);
  form.LoadMrpFile(path);
  dialogs.waitAnswers.push_back(false);
  fake.FixCrcItem.click();
  EXPECT_EQ(dialogs.waits.size(), 1u);
  EXPECT_EQ(readFile(path), before);
  EXPECT_EQ(fake.Label10.text(), "已取消，CRC 未修改");
}

// A new load and the close make the running check void: only the outcome of
// the file now open is ever shown.
TEST_F(PackageCrc, NewLoadAndCloseCancelTheCheck) {
  const std::string zero = packageFile("zero.mrp", Stored::zero);
  const std::string stale = packageFile("stale.mrp", Stored::stale);
  form.LoadMrpFile(zero);
  // Time for the first check to end and hand over, which must then be dropped.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  form.LoadMrpFile(stale);
  settleCrc();
  EXPECT_EQ(panel1(), "CRC 已过期");
  for (const auto& [panel, text] : fake.StatusBar1.shown) EXPECT_NE(text, "CRC 为零");

  form.LoadMrpFile(zero);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  form.FormDestroy();
  fake.desktop.runPostedTasks();
  EXPECT_FALSE(form.crcOutcome().has_value());
  for (const auto& [panel, text] : fake.StatusBar1.shown) EXPECT_NE(text, "CRC 为零");
}

TEST_F(PackageCrc, FixCrcWithNoFileOpenSaysSo) {
  fake.FixCrcItem.click();
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{kNoFileOpen});
}

}  // namespace
}  // namespace qh::test
