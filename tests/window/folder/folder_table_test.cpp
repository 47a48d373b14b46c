// What the folder window shows of a folder, how it orders and filters it, and
// which edits its cells take.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/codepage/gbk.h"
#include "tests/window/folder/folder_fixture.h"

namespace qh::test {
namespace {

std::string gbk(const char* utf8) { return *qh::gbk::encode(*qh::gbk::fromUtf8(utf8)); }

class FolderTableTest : public FolderWindowTest {
 protected:
  void SetUp() override {
    put("alpha.mrp", packageWith("Alpha", "Ann", 30));
    put("beta.MRP", packageWith(gbk("贝塔"), "Bob", 200));
    // Any name: a package is a file that starts with "MRPG".
    std::string stale = packageWith("Gamma", "Cy", 4);
    stale.back() ^= 1;  // a byte of the last entry changed under the stored CRC
    put("gamma.bin", stale);
    put("short.mrp", "MR");
    put("notes.txt", "these are notes, no package");
    ASSERT_TRUE(std::filesystem::create_directory(path("sub")));
#ifndef _WIN32
    // Windows makes links only with a right a test cannot count on.
    ASSERT_EQ(::symlink("alpha.mrp", path("link.mrp").c_str()), 0);
#endif
  }
};

TEST_F(FolderTableTest, ShowsOneRowPerPackageAndTheOtherFilesWithWhy) {
  showFolder();
  ASSERT_EQ(table.rowCount(), 3u);
  // Before any sorting, the one order of a folder's files: by name bytes, whatever the listing gave.
  EXPECT_EQ(table.columnTexts(kName), (std::vector<std::string>{"alpha.mrp", "beta.MRP", "gamma.bin"}));
  EXPECT_EQ(table.columns.size(), 12u);
  EXPECT_EQ(table.columns[kDisplayName].heading, "显示名");
  EXPECT_EQ(table.columns[kVersion].heading, "版本 ID");
  EXPECT_EQ(table.columns[kDescription].heading, "应用说明");

  EXPECT_EQ(cellOf("beta.MRP", kDisplayName), "贝塔");
  EXPECT_EQ(cellOf("beta.MRP", kAuthor), "Bob");
  EXPECT_EQ(cellOf("beta.MRP", kAppId), "200");
  EXPECT_EQ(cellOf("alpha.mrp", kInternalName), "game.mrp");
  EXPECT_EQ(cellOf("alpha.mrp", kSize), std::to_string(readFile(path("alpha.mrp")).size()));
  EXPECT_EQ(cellOf("alpha.mrp", kCrc), "正确");
  EXPECT_EQ(cellOf("alpha.mrp", kProblems), "");
  EXPECT_EQ(cellOf("gamma.bin", kCrc), "已过期");
  EXPECT_NE(cellOf("gamma.bin", kProblems).find("已过期"), std::string::npos) << cellOf("gamma.bin", kProblems);

  std::vector<std::vector<std::string>> others = {{"notes.txt", "不以 MRPG 开头，不是 MRP 包"},
                                                  {"short.mrp", "文件太短，不足 4 字节"},
                                                  {"sub", "文件夹，已跳过"}};
#ifndef _WIN32
  others.insert(others.begin(), {"link.mrp", "链接，已跳过（不跟随链接）"});
#endif
  EXPECT_EQ(w.fake.OtherList.rows, others);
  const std::string counts = "3 个包，" + std::to_string(others.size()) + " 个其他文件";
  EXPECT_NE(w.fake.FolderLabel.text().find(counts), std::string::npos) << w.fake.FolderLabel.text();
  EXPECT_NE(w.fake.window.caption.find(dir.path()), std::string::npos);
  EXPECT_EQ(w.fake.StatusLabel.text(), "读取完成");
}

TEST_F(FolderTableTest, AHeadingSortsByItsColumnAndASecondClickTurnsTheOrder) {
  showFolder();
  table.clickHeading(kAppId);
  EXPECT_EQ(table.columnTexts(kAppId), (std::vector<std::string>{"4", "30", "200"}));  // as numbers
  EXPECT_EQ(table.sortColumn, kAppId);
  EXPECT_TRUE(table.sortAscending);
  table.clickHeading(kAppId);
  EXPECT_EQ(table.columnTexts(kAppId), (std::vector<std::string>{"200", "30", "4"}));
  EXPECT_FALSE(table.sortAscending);
  table.clickHeading(kAuthor);
  EXPECT_EQ(table.columnTexts(kAuthor), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
  EXPECT_TRUE(table.sortAscending);
}

TEST_F(FolderTableTest, TheFilterMatchesNamesAndValues) {
  showFolder();
  const struct {
    const char* typed;
    std::vector<std::string> names;
  } cases[] = {{"BETA", {"beta.MRP"}}, {"贝塔", {"beta.MRP"}}, {"ann", {"alpha.mrp"}}, {"A.MRP", {"alpha.mrp", "beta.MRP"}},
               {"nothing like it", {}}, {"", {"alpha.mrp", "beta.MRP", "gamma.bin"}}};
  for (const auto& c : cases) {
    w.fake.FilterBox.setText(gbk(c.typed));
    std::vector<std::string> names = table.columnTexts(kName);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.names) << c.typed;
  }
}

TEST_F(FolderTableTest, CellsTakeTypingUnderTheMainWindowsLimitsAndKeyRules) {
  showFolder();
  const std::size_t row = rowOf("alpha.mrp");
  // App ID takes digits only, with the main window's notice.
  table.editCell(row, kAppId);
  ASSERT_NE(table.editor(), nullptr);
  table.editor()->type(U'x');
  table.editor()->typeText("12");
  EXPECT_EQ(table.editor()->text(), "3012");
  EXPECT_EQ(w.fake.StatusLabel.text(), "只能输入数字！");
  table.endEdit(true);
  EXPECT_EQ(table.text(row, kAppId), "3012");
  EXPECT_TRUE(table.cellAt(row, kAppId).marked);
  EXPECT_FALSE(table.cellAt(row, kAuthor).marked);
  // The internal name stops at 12 bytes, as its box does.
  ASSERT_TRUE(table.typeInto(row, kInternalName, "abcdefghijklmnopq"));
  EXPECT_EQ(table.text(row, kInternalName), "abcdefghijkl");
  // 序列号 takes hexadecimal digits only.
  ASSERT_TRUE(table.typeInto(row, kCode, "1g2F"));
  EXPECT_EQ(table.text(row, kCode), "12F");
  // Typed back to the value read: nothing left to save in that cell.
  ASSERT_TRUE(table.typeInto(row, kAppId, "30"));
  EXPECT_FALSE(table.cellAt(row, kAppId).marked);
  // The file name, size and checksum take no edit.
  table.editCell(row, kName);
  EXPECT_EQ(table.editor(), nullptr);
  EXPECT_TRUE(w.form.hasUnsavedEdits());
}

TEST_F(FolderTableTest, ADescriptionOnSeveralLinesIsNotEditedInTheTable) {
  put("lines.mrp", packageWith("Lines", "L", 1, "first\r\nsecond"));
  showFolder();
  const std::size_t row = rowOf("lines.mrp");
  EXPECT_EQ(table.text(row, kDescription), "first↵second");
  table.editCell(row, kDescription);
  EXPECT_EQ(table.editor(), nullptr);
  EXPECT_NE(w.fake.StatusLabel.text().find("应用说明有多行"), std::string::npos);
  ASSERT_TRUE(table.typeInto(rowOf("alpha.mrp"), kDescription, "new words"));
  EXPECT_EQ(cellOf("alpha.mrp", kDescription), "new words");
}

TEST_F(FolderTableTest, ADoubleClickOnACellWithoutAnEditOpensThePackageInTheMainWindow) {
  showFolder();
  table.doubleClick(rowOf("gamma.bin"), kName);
  EXPECT_EQ(w.openedInMainWindow, (std::vector<std::string>{path("gamma.bin")}));
}

TEST_F(FolderTableTest, SetFieldChecksTheValueAsTheCommandLineDoesAndChangesNothingWhenWrong) {
  showFolder();
  selectAll();
  const struct {
    Column column;
    const char* text;
    const char* error;
  } wrong[] = {
      {kAuthor, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "制作人：文字以 GBK 计 40 字节，字段只能容纳 38 字节，未作修改"},
      {kAppId, "12a", "App ID：不是有效的数值，未作修改"},
      {kDisplayName, "\xF0\x9F\x98\x80", "显示名：'\xF0\x9F\x98\x80' (U+1F600) 无法以 GBK 保存，未作修改"},
  };
  for (const auto& c : wrong) {
    w.dialogs.errors.clear();
    setField(c.column, c.text);
    EXPECT_EQ(w.dialogs.errors, (std::vector<std::string>{c.error}));
  }
  EXPECT_FALSE(w.form.hasUnsavedEdits());
  // A good value goes into every selected row, marked, and nothing is written.
  const std::string before = readFile(path("beta.MRP"));
  table.select({rowOf("alpha.mrp"), rowOf("beta.MRP")});
  setField(kAuthor, "新作者");
  EXPECT_EQ(w.dialogs.textQuestions.back().choices[5], "制作人");
  EXPECT_EQ(cellOf("alpha.mrp", kAuthor), "新作者");
  EXPECT_TRUE(table.cellAt(rowOf("beta.MRP"), kAuthor).marked);
  EXPECT_EQ(cellOf("gamma.bin", kAuthor), "Cy");
  EXPECT_EQ(readFile(path("beta.MRP")), before);
}

TEST_F(FolderTableTest, ClosingOrOpeningAnotherFolderWithEditsAsksAndCancelKeepsThem) {
  showFolder();
  ASSERT_TRUE(table.typeInto(rowOf("alpha.mrp"), kAuthor, "Zed"));
  TempDir other;
  // No answer: the box's cancel answer; Return: its default. Both keep the edits.
  w.dialogs.askAnswers = {ui::RecordingDialogs::kPressReturn};
  EXPECT_FALSE(w.form.ShowFolder(other.path()));
  w.fake.window.close();
  EXPECT_FALSE(w.fake.window.closed);
  ASSERT_EQ(w.dialogs.questions.size(), 2u);
  for (const ui::Question& q : w.dialogs.questions) {
    EXPECT_EQ(q.answers[static_cast<std::size_t>(q.defaultAnswer)], "取消");
    EXPECT_EQ(q.answers[static_cast<std::size_t>(q.cancelAnswer)], "取消");
    EXPECT_NE(q.text.find("1 个文件的修改尚未保存"), std::string::npos) << q.text;
  }
  EXPECT_EQ(cellOf("alpha.mrp", kAuthor), "Zed");
  // 放弃修改: the other folder is shown.
  w.dialogs.askAnswers = {0};
  EXPECT_TRUE(w.form.ShowFolder(other.path()));
  ASSERT_TRUE(w.waitForChecks());
  EXPECT_EQ(table.rowCount(), 0u);
  EXPECT_FALSE(w.form.hasUnsavedEdits());
}

}  // namespace
}  // namespace qh::test
