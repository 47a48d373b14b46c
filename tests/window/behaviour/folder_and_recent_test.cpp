// 上一个包 / 下一个包 and 文件 → 最近的文件 on the fake face, with real folders
// and a settings file of the test's own: the walk through a folder and its
// ends, files that went meanwhile, and the recent list as it outlives the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "faces/fake/fake_form1.h"
#include "model/settings/recent_files.h"
#include "platform/os/paths.h"
#include "platform/os/settings_location.h"
#include "tests/support/test_files.h"
#include "tests/window/open_save/mrp_fixture.h"

namespace qh::test {
namespace {

// The settings file's place, pointed into `root` for its lifetime.
class OwnSettingsPlace {
 public:
  // Points the variable at root, after keeping its old value for the destructor to put back.
  explicit OwnSettingsPlace(const std::string& root) {
    // The value is copied into a string at once, because the pointer from getenv may not survive
    // the change to the environment that follows. A variable that was not set leaves before_
    // empty.
    if (const char* old = std::getenv(kVariable)) before_ = old;
    set(root.c_str());
  }
  // Puts the old value back, or removes the variable if there was none, so later tests in the
  // process see the environment as it was.
  ~OwnSettingsPlace() { set(before_ ? before_->c_str() : nullptr); }
  // A copy would restore the variable a second time, possibly while another object still relies on
  // it.
  OwnSettingsPlace(const OwnSettingsPlace&) = delete;
  OwnSettingsPlace& operator=(const OwnSettingsPlace&) = delete;

 private:
#ifdef _WIN32
  static constexpr const char* kVariable = "APPDATA";
  // On Windows an empty string given to _putenv_s removes the variable, so null means unset here
  // as in the other branch.
  static void set(const char* value) { _putenv_s(kVariable, value ? value : ""); }
#else
  static constexpr const char* kVariable = "XDG_CONFIG_HOME";
  static void set(const char* value) { value ? ::setenv(kVariable, value, 1) : ::unsetenv(kVariable); }
#endif
  // Empty means the variable was not set, which is different from being set to an empty string.
  std::optional<std::string> before_;
};

HeaderValues named(const std::string& displayName) {
  HeaderValues v = kSnake;
  v.displayName = displayName;
  return v;
}

// The order of the members matters. The settings folder and the variable come before the window,
// because FormCreate reads the settings; destruction runs the other way, so the window goes while
// both still stand. The packages have a folder of their own, which keeps the settings file out of
// the walk.
struct FolderAndRecent : ::testing::Test {
  TempDir config;
  OwnSettingsPlace place{config.path()};
  TempDir dir;
  std::unique_ptr<FakeForm1> window = started();

  // Calling this again after window.reset() stands for the next run of the program: a new form
  // that knows only what the settings file holds.
  std::unique_ptr<FakeForm1> started() {
    auto made = std::make_unique<FakeForm1>();
    made->form.FormCreate();
    return made;
  }
  // These go through window on each call, so they follow it when a test replaces it. A reference
  // kept across that replacement would dangle.
  TForm1& form() { return window->form; }
  FakeForm1Controls& fake() { return window->fake; }
  ui::RecordingDialogs& dialogs() { return window->dialogs; }

  // The display name is the file name, so Edit1 tells which package is open.
  std::string package(const std::string& name) {
    std::string bytes = mrpFile(named(name));
    // Four bytes replace four, so the header's other values keep their offsets.
    bytes.replace(0, 4, "MRPG");  // what makes it one of the folder's packages
    writeFile(dir.file(name), bytes);
    return dir.file(name);
  }
  // The list numbers its entries from 1: the path at index 0 becomes "1 " and the path.
  std::vector<std::string> captions(const std::vector<std::string>& paths) {
    std::vector<std::string> made;
    for (std::size_t i = 0; i < paths.size(); ++i) made.push_back(std::to_string(i + 1) + " " + paths[i]);
    return made;
  }
};

TEST_F(FolderAndRecent, NextAndPreviousWalkThePackagesOfTheFolderInNameOrder) {
  // The mixed extensions are deliberate: B.bin belongs to the walk through its first bytes, not
  // its name. Upper-case B also sorts ahead of lower-case a.
  const std::string a = package("a.mrp"), b = package("B.bin"), c = package("c.MRP");
  writeFile(dir.file("b.txt"), "not a package");
  form().LoadMrpFile(b);
  struct Step {
    ui::testing::FakeMenuItem* item;
    std::string path;    // open afterwards
    const char* notice;  // shown, or nullptr
  };
  const std::vector<Step> steps = {
      {&fake().NextPackageItem, a, nullptr},  // "B.bin" < "a.mrp" < "b.txt" < "c.MRP"
      {&fake().NextPackageItem, c, nullptr},  // past the text file
      {&fake().NextPackageItem, c, "已是文件夹中的最后一个包"},
      {&fake().PreviousPackageItem, a, nullptr},
      {&fake().PreviousPackageItem, b, nullptr},
      {&fake().PreviousPackageItem, b, "已是文件夹中的第一个包"},
  };
  for (const Step& step : steps) {
    // Hides the notice of the step before; otherwise the visibility check below could pass or fail
    // on an old one.
    form().Timer1Timer();  // the last notice gone
    step.item->click();
    EXPECT_EQ(form().currentPath(), step.path);
    EXPECT_EQ(fake().Edit1.text(), qh::os::namePart(step.path));
    EXPECT_EQ(fake().Label10.isVisible(), step.notice != nullptr);
    if (step.notice) {
      EXPECT_EQ(fake().Label10.text(), step.notice);
    }
  }
  EXPECT_TRUE(dialogs().errors.empty()) << dialogs().errorsJoined();
  EXPECT_TRUE(dialogs().questions.empty());
}

TEST_F(FolderAndRecent, TheKeysShownInTheMenuStepToo) {
  const std::string a = package("a.mrp"), b = package("b.mrp");
  form().LoadMrpFile(a);
  // press returns whether the window took the key, so the test covers both that and the step
  // itself.
  EXPECT_TRUE(fake().window.press({0, 8, false, false, false}));  // F8
  EXPECT_EQ(form().currentPath(), b);
  EXPECT_TRUE(fake().window.press({0, 7, false, false, false}));  // F7
  EXPECT_EQ(form().currentPath(), a);
}

TEST_F(FolderAndRecent, ANeighbourGoneOrEmptiedIsPassedOver) {
  const std::string a = package("a.mrp"), b = package("b.mrp"), c = package("c.mrp"), d = package("d.mrp");
  form().LoadMrpFile(a);
  // Both changes come after a.mrp was opened, so a folder list remembered from then would be out
  // of date. One click has to pass the missing file and the empty one and land on d.mrp, without
  // an error for either.
  ASSERT_EQ(std::remove(b.c_str()), 0);
  writeFile(c, "");
  fake().NextPackageItem.click();
  EXPECT_EQ(form().currentPath(), d);
  EXPECT_TRUE(dialogs().errors.empty()) << dialogs().errorsJoined();
}

TEST_F(FolderAndRecent, WithNoPackageOpenThereIsNowhereToStep) {
  package("a.mrp");
  fake().NextPackageItem.click();
  fake().PreviousPackageItem.click();
  // One error for each click, and still no file open.
  EXPECT_EQ(dialogs().errors, (std::vector<std::string>{"没有打开的文件", "没有打开的文件"}));
  EXPECT_EQ(form().currentPath(), "");
}

TEST_F(FolderAndRecent, StepsAskBeforeUnsavedWorkGoesAndGoOnWhenTold) {
  const std::string a = package("a.mrp"), b = package("b.mrp");
  form().LoadMrpFile(a);
  fake().Edit6.typeText("x");
  // With no answer queued the question counts as cancelled, so the file and the typed text both
  // stay.
  fake().NextPackageItem.click();  // 取消
  ASSERT_EQ(dialogs().questions.size(), 1u);
  EXPECT_EQ(form().currentPath(), a);
  EXPECT_EQ(fake().Edit6.text(), kSnake.author + "x");
  // Answers are given by index, and 0 is the first one offered.
  dialogs().askAnswers.push_back(0);  // 继续
  fake().NextPackageItem.click();
  EXPECT_EQ(form().currentPath(), b);
  EXPECT_EQ(fake().Edit6.text(), kSnake.author);
}

TEST_F(FolderAndRecent, TheRecentListHasTheFilesOpenedAndSavedNewestFirstEachOnceAtMostTen) {
  std::vector<std::string> opened;
  for (int i = 0; i < 12; ++i) {
    // Inserted at the front to match the list's newest-first order: after the loop opened runs
    // from p21 down to p10.
    opened.insert(opened.begin(), package("p" + std::to_string(10 + i) + ".mrp"));
    form().LoadMrpFile(opened.front());
  }
  // Drops the two oldest, p11 and p10, which the limit of ten must have pushed out.
  opened.resize(10);
  EXPECT_EQ(form().recentFiles(), opened);
  EXPECT_EQ(fake().RecentFilesList.items(), captions(opened));
  // Opened again: first, and nowhere else.
  const std::string again = opened[4];
  // This is p17, fifth in the list. It must move to the front, not be added again, so the size
  // stays at ten.
  form().LoadMrpFile(again);
  EXPECT_EQ(form().recentFiles().front(), again);
  // begin and end come from two calls, which works only because recentFiles gives a reference to
  // one list.
  EXPECT_EQ(std::count(form().recentFiles().begin(), form().recentFiles().end(), again), 1);
  EXPECT_EQ(form().recentFiles().size(), 10u);
  // A header save puts its file first too.
  form().LoadMrpFile(opened[0]);
  form().LoadMrpFile(opened[1]);
  fake().Edit6.typeText("y");
  fake().InfoSaveBtn.click();
  ASSERT_TRUE(dialogs().errors.empty()) << dialogs().errorsJoined();
  EXPECT_EQ(form().recentFiles()[0], opened[1]);
  EXPECT_EQ(form().recentFiles()[1], opened[0]);
}

TEST_F(FolderAndRecent, ChoosingARecentFileOpensItAfterTheQuestion) {
  const std::string a = package("a.mrp"), b = package("b.mrp");
  form().LoadMrpFile(a);
  form().LoadMrpFile(b);
  fake().Edit1.typeText("z");
  // The index counts from 0 and the list is b, a, so 1 is the older file.
  fake().RecentFilesList.choose(1);  // a; 取消
  EXPECT_EQ(dialogs().questions.size(), 1u);
  EXPECT_EQ(form().currentPath(), b);
  EXPECT_EQ(fake().Edit1.text(), "b.mrpz");
  dialogs().askAnswers.push_back(0);
  fake().RecentFilesList.choose(1);
  EXPECT_EQ(form().currentPath(), a);
  EXPECT_EQ(fake().Edit1.text(), "a.mrp");
  // Opening from the list counts as opening: a moves ahead of b.
  EXPECT_EQ(form().recentFiles(), (std::vector<std::string>{a, b}));
}

TEST_F(FolderAndRecent, ARecentFileThatIsGoneSaysSoAndLeavesTheList) {
  const std::string a = package("a.mrp"), b = package("b.mrp");
  form().LoadMrpFile(a);
  form().LoadMrpFile(b);
  ASSERT_EQ(std::remove(a.c_str()), 0);
  // Unsaved text is there on purpose. It would bring up the question if the form asked before
  // noticing that the file is gone.
  fake().Edit1.typeText("z");
  fake().RecentFilesList.choose(1);
  ASSERT_EQ(dialogs().errors.size(), 1u);
  EXPECT_NE(dialogs().errors[0].find(a), std::string::npos) << dialogs().errors[0];
  EXPECT_NE(dialogs().errors[0].find("已从最近的文件中移除"), std::string::npos) << dialogs().errors[0];
  EXPECT_TRUE(dialogs().questions.empty()) << "nothing asked for a file that is not there";
  EXPECT_EQ(form().currentPath(), b);
  EXPECT_EQ(fake().Edit1.text(), "b.mrpz");
  EXPECT_EQ(form().recentFiles(), std::vector<std::string>{b});
  EXPECT_EQ(fake().RecentFilesList.items(), captions({b}));
  // The next run finds it gone as well.
  window.reset();
  // The old form is destroyed first, so the new one can learn of the removal only from the
  // settings file.
  window = started();
  EXPECT_EQ(form().recentFiles(), std::vector<std::string>{b});
}

TEST_F(FolderAndRecent, TheListOutlivesTheRunWithOddNamesByteForByte) {
  std::vector<std::string> names = {"plain.mrp", "with space & amp.mrp", "\xE6\xB8\xB8\xE6\x88\x8F.mrp"};
#ifndef _WIN32
  names.push_back("\xD3\xCE\xCF\xB7.mrp");  // GBK: no valid UTF-8, a name only Linux keeps as bytes
  // The percent sign is part of the name. Stored without escaping it, %41 would come back as the
  // letter A and point to another file.
  names.push_back("\xFF%41.mrp");
#endif
  std::vector<std::string> newestFirst;
  for (const std::string& name : names) {
    newestFirst.insert(newestFirst.begin(), package(name));
    form().LoadMrpFile(newestFirst.front());
  }
  window.reset();
  window = started();
  EXPECT_EQ(form().recentFiles(), newestFirst);
  EXPECT_EQ(fake().RecentFilesList.items(), captions(newestFirst));
  // And each opens as it was.
  fake().RecentFilesList.choose(newestFirst.size() - 1);
  EXPECT_EQ(form().currentPath(), newestFirst.back());
  // The last entry is the file opened first, so its display name is the first of names.
  EXPECT_EQ(fake().Edit1.text(), names.front());
  EXPECT_TRUE(dialogs().errors.empty()) << dialogs().errorsJoined();
}

TEST_F(FolderAndRecent, MalformedStoredEntriesAreLeftOutAtTheStart) {
  const std::string a = package("a.mrp");
  // Closed before the settings file is written by hand, so the running form cannot overwrite it
  // afterwards.
  window.reset();
  const std::string settings = qh::os::settingsLocation().file;
  // Only File2 is well formed. File1 has no hex digits after its percent sign, File3 holds raw
  // bytes outside ASCII, and File4 ends right after the percent sign. The one good entry is shown
  // as number 1, so the numbering follows the entries kept, not the stored keys.
  writeFile(settings, "[Recent]\r\nFile1=%ZZ\r\nFile2=" + profile::encodeRecentPath(a) +
                          "\r\nFile3=\xB2\xE2\r\nFile4=%\r\n");
  window = started();
  EXPECT_EQ(form().recentFiles(), std::vector<std::string>{a});
  EXPECT_EQ(fake().RecentFilesList.items(), captions({a}));
  EXPECT_TRUE(dialogs().errors.empty()) << dialogs().errorsJoined();
}

}  // namespace
}  // namespace qh::test
