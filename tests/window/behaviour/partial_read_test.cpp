// A load that stops early empties the boxes it did not reach and names them, so
// no box keeps the previous file's value for a save to write into this one; a
// file that does not begin with "MRPG" loads all the same, and the status bar says so.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "header/header_layout.h"
#include "tests/support/test_files.h"
#include "faces/fake/fake_form1.h"
#include "tests/window/open_save/mrp_fixture.h"

namespace qh::test {
namespace {

using qh::header::Member;

// A package's first `size` bytes.
std::string package(const HeaderValues& v, std::size_t size = 240) {
  std::string bytes = mrpFile(v);
  bytes.replace(0, 4, "MRPG");
  return bytes.substr(0, size);
}

// The previous file: every value unlike the short file's.
const HeaderValues kOther{"OtherName", "other.mrp", "0C0DE", 777777, 4242, "OtherAuthor", "OtherDescription"};
const HeaderValues kShort{"Tiny", "tiny.mrp", "FF", -1, 7, "", ""};

struct Form1PartialRead : FakeForm1, ::testing::Test {
  TempDir dir;
  std::string other = dir.file("other.mrp");
  std::string shortPath = dir.file("short.mrp");

  Form1PartialRead() {
    writeFile(other, package(kOther));
    form.FormCreate();
    form.LoadMrpFile(other);
    dialogs.clear();
  }

  // As a command of the user's: an error goes to the error box.
  void load(const std::string& path) {
    form.runCommand([&] { form.LoadMrpFile(path); });
  }

  std::vector<std::string> boxes() const {
    return {fake.Edit1.text(), fake.Edit2.text(), fake.Edit3.text(), fake.Edit4.text(),
            fake.Edit5.text(), fake.Edit6.text(), fake.Edit7.text()};
  }
};

struct ShortFile {
  std::size_t size;
  std::vector<std::string> boxes;  // after the load
  const char* missing;             // the error's second line
};

class ShortFiles : public Form1PartialRead, public ::testing::WithParamInterface<ShortFile> {};

TEST_P(ShortFiles, EmptyTheBoxesNotReachedAndNameThem) {
  const ShortFile& c = GetParam();
  writeFile(shortPath, package(kShort, c.size));
  load(shortPath);
  EXPECT_EQ(boxes(), c.boxes);
  // One error: the read's, with the values it did not reach; an emptied number
  // box raises no error of its own.
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{std::string("Read beyond end of file\n") + c.missing});
  EXPECT_EQ(form.unsavedWork(TForm1::kUnsavedBoxes), unsigned{TForm1::kNothingUnsaved})
      << "the boxes hold what the load put there";
  EXPECT_EQ(form.currentPath(), shortPath);
}

// A save right after such a load: nothing of the previous file reaches this one.
TEST_P(ShortFiles, ASaveWritesNoValueOfThePreviousFile) {
  const ShortFile& c = GetParam();
  writeFile(shortPath, package(kShort, c.size));
  load(shortPath);
  dialogs.clear();
  fake.N8.click();
  const std::string saved = readFile(shortPath);
  for (const std::string& value : {kOther.displayName, kOther.internalName, kOther.code, kOther.author,
                                   kOther.description}) {
    EXPECT_EQ(saved.find(value), std::string::npos) << value;
  }
  // The numbers, where a save put them, as little- and big-endian bytes.
  for (std::int32_t number : {kOther.appId, kOther.version}) {
    std::string little(4, '\0'), big(4, '\0');
    putLittleEndian(little, 0, static_cast<std::uint32_t>(number));
    putBigEndian(big, 0, static_cast<std::uint32_t>(number));
    EXPECT_EQ(saved.find(little), std::string::npos) << number;
    EXPECT_EQ(saved.find(big), std::string::npos) << number;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Form1, ShortFiles,
    ::testing::Values(
        ShortFile{0, {"", "", "", "", "", "", ""},
                  "未读到的值（输入框已清空）：显示名、内部名、序列号、App ID、版本 ID、制作人、应用说明"},
        ShortFile{50, {"Tiny", "tiny.mrp", "", "", "", "", ""},
                  "未读到的值（输入框已清空）：序列号、App ID、版本 ID、制作人、应用说明"},
        ShortFile{100, {"Tiny", "tiny.mrp", "FF", "-1", "7", "", ""}, "未读到的值（输入框已清空）：制作人、应用说明"},
        ShortFile{150, {"Tiny", "tiny.mrp", "FF", "-1", "7", "", ""}, "未读到的值（输入框已清空）：应用说明"}),
    [](const ::testing::TestParamInfo<ShortFile>& info) { return "Bytes" + std::to_string(info.param.size); });

TEST_F(Form1PartialRead, AFileTheViewCannotOpenEmptiesEveryBox) {
  fake.HexView.loadError = "Cannot open gone.mrp.\r\n(No such file or directory.)";
  load(dir.file("gone.mrp"));
  EXPECT_EQ(boxes(), std::vector<std::string>(7));
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{
                                "Cannot open gone.mrp.\r\n(No such file or directory.)\n"
                                "未读到的值（输入框已清空）：显示名、内部名、序列号、App ID、版本 ID、制作人、应用说明"});
}

TEST_F(Form1PartialRead, AFileWithoutTheSignatureLoadsAndTheStatusBarSaysSo) {
  std::string bytes = package(kShort);
  bytes.replace(0, 4, "MRPX");
  writeFile(shortPath, bytes);
  load(shortPath);
  EXPECT_EQ(boxes(), (std::vector<std::string>{"Tiny", "tiny.mrp", "FF", "-1", "7", "", ""}));
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(fake.StatusBar1.panelText(1), "不是 MRP 包");
  // A package loaded next says nothing of the kind.
  load(other);
  EXPECT_EQ(fake.StatusBar1.panelText(1).find("不是 MRP 包"), std::string::npos);
}

}  // namespace
}  // namespace qh::test
