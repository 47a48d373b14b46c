// The package contents window on the fake face, with packages built byte by
// byte: the entries and problems it lists, and 解压到... writing the selected
// entries under the same rules as the command line's extract.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/package_builder.h"
#include "tests/support/test_files.h"
#include "faces/fake/fake_form1.h"

namespace qh::test {
namespace {

// symlink_status does not follow links, so a link whose target is missing still counts as there.
// u8path takes the name as UTF-8 on every platform.
bool exists(const std::string& path) {
  return std::filesystem::symlink_status(std::filesystem::u8path(path)).type() != std::filesystem::file_type::not_found;
}

// create_directory returns false for a folder that is already there, so this also checks that the
// folder is new. Its parent must exist. A failed ASSERT returns from this helper only; the calling
// test goes on, marked as failed.
void makeFolder(const std::string& path) { ASSERT_TRUE(std::filesystem::create_directory(std::filesystem::u8path(path))); }

struct PackageContents : FakeForm1, ::testing::Test {
  TempDir dir;

  // What the window showed, and the user's selection and click while it was up.
  struct Shown {
    // Copies of the window's texts, kept because the window is at hand only while the callback
    // runs.
    std::string package, problems;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
  };

  // Writes the image, loads it and opens the contents window. The callback runs inside the menu
  // click, so everything is collected by the time the click returns. The numbers in select are
  // rows counted from 0; an empty list leaves nothing selected.
  Shown open(const std::string& image, const std::vector<std::size_t>& select = {}, bool extract = false) {
    const std::string path = dir.file("p.mrp");
    writeFile(path, image);
    form.LoadMrpFile(path);
    Shown shown;
    // Refers to this call's locals, so each call installs its own before clicking.
    fake.whileContentsShown = [&](FakePackageContents& w) {
      // Taken before the extract click, so the result shows the window as it opened.
      shown = {w.PackageLabel.text(), w.ProblemsLabel.text(), w.EntryList.columns, w.EntryList.rows};
      w.EntryList.selected = select;
      if (extract) w.ExtractButton.click();
    };
    fake.PackageContentsItem.click();
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
    return shown;
  }
};

TEST_F(PackageContents, ListsEveryEntryWithItsPlaceSizesAndKind) {
  const BuiltPackage built = typicalPackage();
  const Shown shown = open(built.image);
  EXPECT_EQ(shown.package, dir.file("p.mrp") + "：3 个条目");
  EXPECT_EQ(shown.columns, (std::vector<std::string>{"名称", "偏移", "存储大小", "解压后大小", "gzip"}));
  ASSERT_EQ(shown.rows.size(), 3u);
  // The first entry inflates to 3000 times x plus "code", 3004 bytes. The third is stored without
  // gzip and shows a dash instead of a size.
  const std::vector<std::string> inflated = {"3004", "16", "-"};
  const std::vector<std::string> gzip = {"是", "是", "否"};
  const std::vector<std::string> names = {"start.mr", "logo.bmp", "readme.txt"};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    // Offset and stored size come from the builder's own record of the image, so they follow if
    // the package is built differently.
    EXPECT_EQ(shown.rows[i], (std::vector<std::string>{names[i], std::to_string(built.places[i].dataOffset),
                                                       std::to_string(built.places[i].dataSize), inflated[i],
                                                       gzip[i]}));
  }
  EXPECT_EQ(shown.problems, "未发现问题。");
}

// The problems as the package check finds them, in the window's words.
TEST_F(PackageContents, ListsThePackagesProblems) {
  struct ProblemCase {
    const char* name;
    // Edits the image in place. A plain function pointer is enough because the lambdas capture
    // nothing.
    void (*damage)(std::string&);
    const char* line;
  };
  // The first two cases spoil the checksum itself. The others store it again after their change,
  // so the checksum is not what gets reported. The last one cuts three bytes off and writes the
  // new length at offset 8, which leaves the third entry's data running past the end of a file
  // whose length field agrees.
  const ProblemCase cases[] = {
      {"stale CRC", [](std::string& b) { putLe32(b, 84, getLe32(b, 84) ^ 1); }, "（已过期，可用“修复 CRC”写入）"},
      {"zero CRC", [](std::string& b) { putLe32(b, 84, 0); }, "偏移 84 处的 CRC 为零"},
      {"App ID copy", [](std::string& b) { putBe32(b, 192, 7); storeCrc(b); },
       "偏移 68 处的 App ID为 203103，其在 192 处的大端副本（手机读取此处）为 7"},
      {"data past the end", [](std::string& b) { b.resize(b.size() - 3); putLe32(b, 8, static_cast<std::uint32_t>(b.size())); storeCrc(b); },
       "条目 3“readme.txt”：数据（偏移"},
  };
  for (const ProblemCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string image = typicalPackage().image;
    c.damage(image);
    const Shown shown = open(image);
    // rfind with position 0 tests only the start of the text: the list must begin with this
    // heading.
    EXPECT_EQ(shown.problems.rfind("问题：\n", 0), 0u) << shown.problems;
    // Looks for a part of the text, so other problems may be listed beside the expected one.
    EXPECT_NE(shown.problems.find(c.line), std::string::npos) << shown.problems;
  }
}

TEST_F(PackageContents, ExtractsTheSelectedEntriesInflated) {
  // Not created here: the extraction has to make the folder itself.
  const std::string out = dir.file("out");
  dialogs.folderAnswers.push_back(out);
  // Rows 2 and 0 are picked out of order; row 1, logo.bmp, is left out and must not appear on
  // disk.
  open(typicalPackage().image, {2, 0}, true);
  EXPECT_EQ(dialogs.folderTitles, std::vector<std::string>{"解压到"});
  EXPECT_EQ(readFile(out + "/start.mr"), std::string(3000, 'x') + "code");
  EXPECT_EQ(readFile(out + "/readme.txt"), "stored as it is");
  EXPECT_FALSE(exists(out + "/logo.bmp"));
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"已解压 2 个条目到“" + out + "”。"});
}

// Names that would leave the folder or cannot be a file are refused, each
// named with its reason; the safe entry beside them is written.
TEST_F(PackageContents, RefusesUnsafeNamesAndWritesTheRest) {
  struct NameCase {
    std::string name;
    const char* reason;
  };
  // "../evil.txt" is refused for its slash, while ".." alone is refused for the dots. The last
  // name is given with its length and starts with FF, which is no GBK lead byte.
  const std::vector<NameCase> cases = {
      {"../evil.txt", "名称中含有“/”"}, {"..", "名称中含有“..”"},          {"a\\b.txt", "名称中含有“\\”"},
      {"C:boot.ini", "名称中含有“:”（驱动器或数据流）"}, {".", "名称指向文件夹本身"}, {std::string("\xFF\x30", 2), "名称不是 GBK 文本"},
  };
  std::vector<EntrySpec> entries;
  for (const NameCase& c : cases) entries.push_back({c.name, "bad", false});
  // Placed after all the refused names, so it is written only if extraction goes on past them.
  entries.push_back({"ok.txt", "fine", false});
  // One level further down than in the other tests, so that a file escaping through "../" would
  // still land inside the temporary folder, where the checks below look for it.
  const std::string out = dir.file("deep/out");
  makeFolder(dir.file("deep"));
  dialogs.folderAnswers.push_back(out);
  // Selects every row explicitly. With no selection the answer would open with a different
  // sentence, and the check on its beginning would fail.
  std::vector<std::size_t> all;
  for (std::size_t i = 0; i < entries.size(); ++i) all.push_back(i);
  open(buildPackage(entries).image, all, true);

  EXPECT_EQ(readFile(out + "/ok.txt"), "fine");
  EXPECT_FALSE(exists(dir.file("deep/evil.txt")));
  EXPECT_FALSE(exists(dir.file("evil.txt")));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  const std::string& message = dialogs.messages[0];
  EXPECT_EQ(message.rfind("已解压 1 个条目到", 0), 0u) << message;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].reason);
    // Entries are numbered from 1 in the message, so the first case is 条目 1.
    const std::string line = "条目 " + std::to_string(i + 1);
    const std::size_t at = message.find("\n" + line);
    ASSERT_NE(at, std::string::npos) << message;
    // The search starts at the entry's own line, so a reason given for an earlier entry cannot
    // satisfy it.
    EXPECT_NE(message.find(std::string(" 未解压：名称不安全（") + cases[i].reason + "）", at), std::string::npos)
        << message;
  }
}

// A file already in the folder is replaced only when the user says so: one
// question per such file (替换 / 跳过 / 全部替换 / 取消), Return keeping it.
struct ExistingCase {
  const char* name;
  // Indexes into the question's answers: 0 替换, 1 跳过, 2 全部替换, 3 取消.
  std::vector<int> answers;  // to the questions, in order
  std::size_t questions;
  std::string startMr, readme;  // the two files afterwards
  std::string message;          // how the answer begins
};

void PrintTo(const ExistingCase& c, std::ostream* os) { *os << c.name; }

struct ExtractOverExisting : PackageContents, ::testing::WithParamInterface<ExistingCase> {};

TEST_P(ExtractOverExisting, AsksForEachFileThatIsThere) {
  const ExistingCase& c = GetParam();
  const std::string out = dir.file("out");
  makeFolder(out);
  // Both files differ from the entries' contents, so reading them back tells a kept file from a
  // replaced one.
  writeFile(out + "/start.mr", "my start");
  writeFile(out + "/readme.txt", "mine");
  dialogs.folderAnswers.push_back(out);
  dialogs.askAnswers.assign(c.answers.begin(), c.answers.end());
  open(typicalPackage().image, {0, 2}, true);
  // Fatal on a mismatch, since the next line reads the first question.
  ASSERT_EQ(dialogs.questions.size(), c.questions);
  const ui::Question& first = dialogs.questions[0];
  EXPECT_EQ(first.text, "文件夹中已有“start.mr”。要用条目 1“start.mr”替换它吗？");
  EXPECT_EQ(first.answers, (std::vector<std::string>{"替换", "跳过", "全部替换", "取消"}));
  // Return and cancel lead to different answers: Return skips this one file, cancel ends the whole
  // extraction.
  EXPECT_EQ(first.answers[static_cast<std::size_t>(first.defaultAnswer)], "跳过");
  EXPECT_EQ(first.answers[static_cast<std::size_t>(first.cancelAnswer)], "取消");
  EXPECT_EQ(readFile(out + "/start.mr"), c.startMr);
  EXPECT_EQ(readFile(out + "/readme.txt"), c.readme);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].rfind(c.message, 0), 0u) << dialogs.messages[0];
}

const std::string kInflatedStart = std::string(3000, 'x') + "code";

// Two files are in the way, so two questions come unless an answer settles the rest. 全部替换 on the
// first replaces both after one question; 取消 on the first leaves both alone, asks nothing more and
// still reports 0 entries. kPressReturn takes the default, so pressing it twice keeps both files.
INSTANTIATE_TEST_SUITE_P(
    PackageContents, ExtractOverExisting,
    ::testing::Values(
        ExistingCase{"ReplaceBoth", {0, 0}, 2, kInflatedStart, "stored as it is", "已解压 2 个条目到"},
        ExistingCase{"SkipTheFirst", {1, 0}, 2, "my start", "stored as it is", "已解压 1 个条目到"},
        ExistingCase{"ReturnKeepsBoth", {ui::RecordingDialogs::kPressReturn, ui::RecordingDialogs::kPressReturn}, 2,
                     "my start", "mine", "已解压 0 个条目到"},
        ExistingCase{"ReplaceAllAsksOnce", {2}, 1, kInflatedStart, "stored as it is", "已解压 2 个条目到"},
        ExistingCase{"CancelStopsThere", {3}, 1, "my start", "mine", "已取消。已解压 0 个条目到"}),
    [](const ::testing::TestParamInfo<ExistingCase>& info) { return std::string(info.param.name); });

// Nothing selected: every entry goes out, and the answer says so; the folder
// dialog opens in the package's folder.
TEST_F(PackageContents, WithoutASelectionExtractsEveryEntry) {
  const std::string out = dir.file("all");
  dialogs.folderAnswers.push_back(out);
  open(typicalPackage().image, {}, true);
  EXPECT_EQ(dialogs.folderTitles, std::vector<std::string>{"解压全部条目到"});
  EXPECT_EQ(dialogs.folderStarts, std::vector<std::string>{dir.file("")});
  EXPECT_EQ(readFile(out + "/start.mr"), kInflatedStart);
  // The size is enough here: 16 is the inflated size that the listing test expects for this entry.
  EXPECT_EQ(readFile(out + "/logo.bmp").size(), 16u);
  EXPECT_EQ(readFile(out + "/readme.txt"), "stored as it is");
  EXPECT_EQ(dialogs.messages,
            std::vector<std::string>{"未选择条目：解压全部 3 个条目。\n已解压 3 个条目到“" + out + "”。"});

  // The folder dialog's titles and starts pile up across calls, so the second half needs empty
  // lists to compare with.
  dialogs.clear();
  // The one folder answer was used above, and with none left the fake dialog counts as cancelled.
  open(typicalPackage().image, {0}, true);  // the folder dialog cancelled
  EXPECT_EQ(dialogs.folderStarts, std::vector<std::string>{dir.file("")});
  EXPECT_TRUE(dialogs.messages.empty());
  // Looks in the package's own folder, where the dialog started: a cancelled choice must not fall
  // back to it.
  EXPECT_FALSE(exists(dir.file("start.mr")));
}

TEST_F(PackageContents, NeedsAnOpenFile) {
  bool shown = false;
  // No package is loaded in this test, so the callback is there only to show that the window stays
  // closed.
  fake.whileContentsShown = [&](FakePackageContents&) { shown = true; };
  fake.PackageContentsItem.click();
  EXPECT_FALSE(shown);
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{kNoFileOpen});
}

}  // namespace
}  // namespace qh::test
