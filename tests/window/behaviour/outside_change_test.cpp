// Another program changes the open package: before the click, while the save
// waits for its lock (held by a child process, as another writer would), or
// while the save waits for the checksum. Whatever the save: nothing of the
// other program's change is lost, the stored checksum is the file's or
// untouched, and the status agrees with what `check` says of the file.
// Also 取消 in the checksum wait, and 修复 CRC on a file too short to hold one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/window/behaviour/package_file_rig.h"

namespace qh::test {
namespace {

std::string field(const std::string& text, std::size_t width) {
  std::string bytes(width, '\0');
  bytes.replace(0, text.size(), text);
  return bytes;
}

enum class When { beforeTheClick, waitingForTheLock, duringTheCrcWait };
enum class Save { header, fixCrc };

struct ChangeCase {
  const char* name;
  When when;
  Save save;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

struct OutsideChange : PackageFileRig, ::testing::TestWithParam<ChangeCase> {};

// The package for each save: a valid checksum for the header save, a stale one
// for 修复 CRC (so that it has something to mend).
std::string packageFor(Save save) {
  std::string image = typicalPackage().image;
  if (save == Save::fixCrc) putLe32(image, 84, packageCrcOf(image) ^ 0x5A5A5A5Au);
  return image;
}

void otherAuthor(const std::string& path) { otherProgramSetsAuthor(path, "Other"); }

// Each answer the user may give to the question: what ends on disk.
TEST_P(OutsideChange, NothingOfTheOtherChangeIsLost) {
  const ChangeCase& c = GetParam();
#ifdef _WIN32
  if (c.when == When::waitingForTheLock) GTEST_SKIP() << "the other writer's lock is taken by a child process";
#endif
  for (const int answer : {1, 2}) {  // 仍然保存, 取消
    SCOPED_TRACE(answer == 1 ? "仍然保存" : "取消");
    dialogs.clear();
    const std::string path = packageFile(answer == 1 ? "a.mrp" : "b.mrp", packageFor(c.save));
    form.LoadMrpFile(path);
    if (c.when != When::duringTheCrcWait) settleCrc();
    if (c.save == Save::header) fake.Edit1.typeText("Z");
    dialogs.askAnswers.push_back(answer);

    const auto click = [&] {
      if (c.save == Save::header) {
        fake.InfoSaveBtn.click();
      } else {
        fake.FixCrcItem.click();
      }
    };
    if (c.when == When::beforeTheClick) {
      otherAuthor(path);
      click();
    } else if (c.when == When::duringTheCrcWait) {
      dialogs.whileWaiting = [&] { otherAuthor(path); };
      click();
      ASSERT_EQ(dialogs.waits.size() >= 1, true) << "the save waited for the checksum";
    } else {
#ifndef _WIN32
      LockingWriter other(path, otherAuthor);
      click();
      ASSERT_TRUE(other.finish());
#endif
    }

    ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
    ASSERT_EQ(dialogs.questions.size(), 1u) << "one question about the change";
    const std::string now = readFile(path);
    EXPECT_EQ(now.substr(88, 38), field("Other", 38)) << "the other program's author stays";
    if (c.save == Save::header) {
      EXPECT_EQ(now.substr(28, 22), field(answer == 1 ? "ShownZ" : "Shown", 22));
    }
    // The other program stored a valid checksum; each save leaves one.
    EXPECT_EQ(getLe32(now, 84), packageCrcOf(now));
    settleCrc();
    EXPECT_EQ(panel1(), crcWordOf(path));
  }
}

const ChangeCase kChangeCases[] = {
    {"HeaderSaveBeforeTheClick", When::beforeTheClick, Save::header},
    {"HeaderSaveWaitingForTheLock", When::waitingForTheLock, Save::header},
    {"HeaderSaveDuringTheCrcWait", When::duringTheCrcWait, Save::header},
    {"FixCrcBeforeTheClick", When::beforeTheClick, Save::fixCrc},
    {"FixCrcWaitingForTheLock", When::waitingForTheLock, Save::fixCrc},
    {"FixCrcDuringTheCrcWait", When::duringTheCrcWait, Save::fixCrc},
};

INSTANTIATE_TEST_SUITE_P(Saves, OutsideChange, ::testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CrcRules : PackageFileRig, ::testing::Test {};

// 取消 in the "正在校验 CRC…" box writes nothing and leaves the valid checksum valid.
TEST_F(CrcRules, CancelInTheCrcWaitWritesNothing) {
  const std::string image = typicalPackage().image;
  const std::string path = packageFile("p.mrp", image);
  form.LoadMrpFile(path);  // the check's hand-over has not run yet
  dialogs.waitAnswers.push_back(false);
  fake.Edit6.typeText("x");

  fake.InfoSaveBtn.click();

  EXPECT_EQ(dialogs.waits, std::vector<std::string>{"正在校验 CRC…"});
  EXPECT_EQ(readFile(path), image);
  EXPECT_EQ(fake.Label10.text(), "已取消，未保存");
  EXPECT_EQ(form.unsavedWork(TForm1::kUnsavedBoxes), unsigned{TForm1::kUnsavedBoxes}) << "the typed value stays";
}

// A file too short to hold the checksum at 84-87 shows no checksum state, and
// 修复 CRC leaves it as it is, saying why.
TEST_F(CrcRules, FilesShorterThan88BytesHaveNoCrc) {
  for (const std::size_t size : {std::size_t{60}, std::size_t{87}}) {
    SCOPED_TRACE(size);
    dialogs.clear();
    const std::string image = typicalPackage().image.substr(0, size);
    const std::string path = packageFile("short.mrp", image);
    form.runCommand([&] { form.LoadMrpFile(path); });
    for (int i = 0; i < 200; ++i) fake.desktop.runPostedTasks();
    EXPECT_EQ(panel1().find("CRC"), std::string::npos) << panel1();

    fake.FixCrcItem.click();

    EXPECT_EQ(readFile(path), image);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("88"), std::string::npos) << dialogs.messages[0];
  }
}

// While another program holds the lock, 修复 CRC on a package whose checksum is
// stale; the other program mends it (and changes a byte) before letting go: the
// window never stores the checksum of the old content, nor says 正确 unverified.
TEST_F(CrcRules, FixCrcQueuedBehindAWriterNeverStoresTheOldChecksum) {
#ifdef _WIN32
  GTEST_SKIP() << "the other writer's lock is taken by a child process";
#else
  const std::string path = packageFile("p.mrp", packageFor(Save::fixCrc));
  form.LoadMrpFile(path);
  settleCrc();
  const std::uint32_t oldContentCrc = packageCrcOf(readFile(path));
  {
    LockingWriter other(path, otherProgramChangesABodyByte);
    fake.FixCrcItem.click();  // 取消 (the question's default) when asked
    ASSERT_TRUE(other.finish());
  }
  const std::string now = readFile(path);
  EXPECT_NE(getLe32(now, 84), oldContentCrc);
  EXPECT_EQ(getLe32(now, 84), packageCrcOf(now));
  settleCrc();
  EXPECT_EQ(panel1(), crcWordOf(path));
#endif
}

}  // namespace
}  // namespace qh::test
