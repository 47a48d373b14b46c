// A header save on the fake face with real files writes only the places whose
// box differs from what was read: an untouched value keeps every byte, a value
// not read is written only when typed, nothing read and nothing typed writes
// nothing; 重新载入 names what it drops, 仍然保存 keeps another program's change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/window/behaviour/package_file_rig.h"

namespace qh::test {
namespace {

using header::Member;

std::string field(const std::string& text, std::size_t width) {
  std::string bytes(width, '\0');
  bytes.replace(0, text.size(), text);
  return bytes;
}

struct HeaderSavePlaces : PackageFileRig, ::testing::Test {};

// A load that stops before any value (the file could not be opened), then the
// file appears: 保存修改 with nothing typed writes nothing over it.
TEST_F(HeaderSavePlaces, SaveAfterAFailedOpenWritesNothing) {
  const std::string first = packageFile("first.mrp", typicalPackage().image);
  form.LoadMrpFile(first);
  const std::string later = dir.file("later.mrp");
  form.runCommand([&] { form.LoadMrpFile(later); });  // not there yet: the open fails
  ASSERT_EQ(dialogs.errors.size(), 1u);
  writeFile(later, typicalPackage().image);
  dialogs.clear();

  fake.InfoSaveBtn.click();

  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  EXPECT_EQ(readFile(later), typicalPackage().image);
  EXPECT_EQ(fake.Label10.text(), "没有需要保存的修改");
}

// A 100-byte file: five values read, the author and the description not. Each
// value read or not, typed or not, and what a save leaves on disk.
struct PlaceCase {
  const char* name;
  Member member;
  bool typed;
  // The file after the save, from the file before it.
  std::string (*expected)(const std::string& before);
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

struct ReadOrNotTypedOrNot : PackageFileRig, ::testing::TestWithParam<PlaceCase> {};

std::string shortPackage() {
  std::string image = typicalPackage().image.substr(0, 100);
  putLe32(image, 84, 0);
  return image;
}

const PlaceCase kPlaceCases[] = {
    {"ReadNotTyped", Member::displayName, false, [](const std::string& b) { return b; }},
    {"ReadTyped", Member::displayName, true,
     [](const std::string& b) {
       std::string a = b;
       a.replace(28, 22, field("ShownZ", 22));
       return a;
     }},
    {"NotReadNotTyped", Member::author, false, [](const std::string& b) { return b; }},
    {"NotReadTyped", Member::author, true,
     [](const std::string& b) {
       std::string a = b + std::string(126 - b.size(), '\0');
       a.replace(88, 38, field("Z", 38));
       return a;
     }},
    {"NumberReadTyped", Member::version, true,
     [](const std::string& b) {
       std::string a = b + std::string(200 - b.size(), '\0');
       putLe32(a, 72, 2589);
       putBe32(a, 196, 2589);
       return a;
     }},
};

TEST_P(ReadOrNotTypedOrNot, SaveWritesOnlyWhatWasTyped) {
  const PlaceCase& c = GetParam();
  const std::string before = shortPackage();
  const std::string path = packageFile("short.mrp", before);
  form.runCommand([&] { form.LoadMrpFile(path); });
  ASSERT_EQ(dialogs.errors.size(), 1u) << "the author and the description lie past the end";
  dialogs.clear();
  ui::testing::FakeTextBox* boxes[] = {&fake.Edit1, &fake.Edit2, &fake.Edit3, &fake.Edit4,
                                       &fake.Edit5, &fake.Edit6, &fake.Edit7};
  if (c.typed) {
    boxes[static_cast<int>(c.member)]->typeText(c.member == Member::version ? "9" : "Z");
  }

  fake.InfoSaveBtn.click();

  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  EXPECT_EQ(readFile(path), c.expected(before));
  EXPECT_EQ(fake.Label10.text(), c.typed ? "修改成功！" : "没有需要保存的修改");
}

INSTANTIATE_TEST_SUITE_P(Values, ReadOrNotTypedOrNot, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Values the user never touched keep every byte: lone line feeds (the box
// shows them as CR LF), bytes after a text's end marker, a number's copy.
TEST_F(HeaderSavePlaces, UntouchedValuesKeepEveryByte) {
  struct Untouched {
    const char* name;
    void (*arrange)(std::string& image);
  };
  const Untouched cases[] = {
      {"lone line feeds", [](std::string& i) { i.replace(128, 62, [] {
                                                 std::string d;
                                                 for (int n = 0; n < 31; ++n) d += "a\n";
                                                 return d;
                                               }()); }},
      {"two lines", [](std::string& i) { i.replace(128, 62, field("line1\nline2", 62)); }},
      {"bytes after the end marker", [](std::string& i) {
         i.replace(88, 38, field(std::string("Au\0junk", 7), 38));
         i.replace(52, 16, field(std::string("C-1\0\x01\x02", 6), 16));
       }},
  };
  for (const Untouched& u : cases) {
    SCOPED_TRACE(u.name);
    std::string image = typicalPackage().image;
    u.arrange(image);
    storeCrc(image);
    const std::string path = packageFile("keep.mrp", image);
    form.LoadMrpFile(path);
    settleCrc();
    fake.Edit1.typeText("Z");
    dialogs.clear();

    fake.InfoSaveBtn.click();

    ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
    std::string expected = image;
    expected.replace(28, 22, field("ShownZ", 22));
    storeCrc(expected);
    EXPECT_EQ(readFile(path), expected);
  }
}

// A copy that disagrees with its number is put right by any save, box untouched.
TEST_F(HeaderSavePlaces, ADisagreeingCopyIsPutRight) {
  std::string image = typicalPackage().image;
  putBe32(image, 192, 1);
  storeCrc(image);
  const std::string path = packageFile("copy.mrp", image);
  form.LoadMrpFile(path);
  settleCrc();
  fake.Edit1.typeText("Z");
  fake.InfoSaveBtn.click();
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  const std::string saved = readFile(path);
  EXPECT_EQ(saved.substr(192, 4), std::string("\x00\x03\x19\x5F", 4));
  EXPECT_EQ(getLe32(saved, 84), packageCrcOf(saved));
}

// Another program changed the author before the click; the user typed a new
// display name. 重新载入 names what it drops; 仍然保存 writes the display name
// into the file as it now is and keeps the other author.
TEST_F(HeaderSavePlaces, OutsideChangeNamesWhatReloadDropsAndSavingAnywayKeepsIt) {
  const std::string path = packageFile("p.mrp", typicalPackage().image);
  form.LoadMrpFile(path);
  settleCrc();
  fake.Edit1.typeText("Z");
  otherProgramSetsAuthor(path, "Other");
  dialogs.askAnswers.push_back(1);  // 仍然保存

  fake.InfoSaveBtn.click();

  ASSERT_EQ(dialogs.questions.size(), 1u);
  const ui::Question& asked = dialogs.questions[0];
  EXPECT_EQ(asked.answers, (std::vector<std::string>{"重新载入", "仍然保存", "取消"}));
  EXPECT_EQ(asked.answers[static_cast<std::size_t>(asked.defaultAnswer)], "取消");
  EXPECT_NE(asked.text.find("显示名"), std::string::npos) << asked.text;
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  const std::string saved = readFile(path);
  EXPECT_EQ(saved.substr(28, 22), field("ShownZ", 22));
  EXPECT_EQ(saved.substr(88, 38), field("Other", 38)) << "the other program's author stays";
  settleCrc();
  EXPECT_EQ(panel1(), crcWordOf(path));
  EXPECT_EQ(std::string(crcWordOf(path)), "CRC 正确");
}

// The other program changed the very value the user typed: saving anyway would
// lose its change, so only 重新载入 and 取消 are offered; 重新载入 shows its value.
TEST_F(HeaderSavePlaces, SameValueChangedOutsideOffersNoSaveAnyway) {
  const std::string path = packageFile("p.mrp", typicalPackage().image);
  form.LoadMrpFile(path);
  settleCrc();
  fake.Edit6.typeText("Z");
  otherProgramSetsAuthor(path, "Other");
  const std::string theirs = readFile(path);
  dialogs.askAnswers.push_back(0);  // 重新载入

  fake.InfoSaveBtn.click();

  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0].answers, (std::vector<std::string>{"重新载入", "取消"}));
  EXPECT_NE(dialogs.questions[0].text.find("制作人"), std::string::npos) << dialogs.questions[0].text;
  EXPECT_EQ(readFile(path), theirs);
  EXPECT_EQ(fake.Edit6.text(), "Other");
}

// A header save and 修复 CRC load the hex view again from the written file; the
// view stays where the user was in it (caret, pane, top row), as a hex save does.
TEST_F(HeaderSavePlaces, TheHexViewStaysWhereItWas) {
  struct Write {
    const char* name;
    void (*arrange)(PackageFileRig& t);
    void (*act)(PackageFileRig& t);
  };
  const Write writes[] = {
      {"header save", [](PackageFileRig& t) { t.fake.Edit1.typeText("Z"); },
       [](PackageFileRig& t) { t.fake.InfoSaveBtn.click(); }},
      {"修复 CRC", [](PackageFileRig&) {}, [](PackageFileRig& t) { t.fake.FixCrcItem.click(); }},
  };
  for (const Write& w : writes) {
    SCOPED_TRACE(w.name);
    std::string image = typicalPackage().image;
    putLe32(image, 84, 0);  // something for 修复 CRC to mend
    const std::string path = packageFile("place.mrp", image);
    form.LoadMrpFile(path);
    settleCrc();
    const ui::HexViewPlace where{300, true, 12};
    fake.HexView.where = where;
    w.arrange(*this);
    const std::size_t loads = fake.HexView.loads.size();

    w.act(*this);

    ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
    EXPECT_EQ(fake.HexView.loads.size(), loads + 1) << "the view shows the written file";
    EXPECT_EQ(fake.HexView.where.caret, where.caret);
    EXPECT_EQ(fake.HexView.where.characterPane, where.characterPane);
    EXPECT_EQ(fake.HexView.where.topRow, where.topRow);
  }
}

// A question that would drop typed values offers 保存 beside 继续 and 取消: the
// values are saved, then the other file opens.
TEST_F(HeaderSavePlaces, DroppingTypedValuesOffersSave) {
  const std::string path = packageFile("p.mrp", typicalPackage().image);
  const std::string other = packageFile("other.mrp", typicalPackage().image);
  form.LoadMrpFile(path);
  settleCrc();
  fake.Edit6.typeText("Z");
  dialogs.askAnswers.push_back(2);  // 保存

  form.WMDropFiles({other});

  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0].answers, (std::vector<std::string>{"继续", "取消", "保存"}));
  EXPECT_EQ(dialogs.questions[0].defaultAnswer, 1) << "Return keeps the work";
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  EXPECT_EQ(readFile(path).substr(88, 38), field("AuthorZ", 38));
  EXPECT_EQ(form.currentPath(), other);
}

}  // namespace
}  // namespace qh::test
