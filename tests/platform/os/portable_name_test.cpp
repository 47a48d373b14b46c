// Names a FAT memory card and Windows cannot hold are refused before the rename.
#include "platform/os/portable_name.h"
#include "platform/os/rename.h"

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "platform/os/errors.h"
#include "tests/support/test_files.h"

namespace {

using qh::test::namesIn;
using qh::test::readFile;
using qh::test::TempDir;
using qh::test::writeFile;

// The label becomes the test's name suffix through caseName, and gtest accepts only letters,
// digits and underscores there, each suffix once per suite. The odd bytes therefore stay in the
// name field, which is never used as a test name.
struct NameCase {
  const char* label;
  std::string name;
};

// gtest finds this by argument-dependent lookup, so a failure shows the label instead of raw
// control bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

std::string caseName(const ::testing::TestParamInfo<NameCase>& info) { return info.param.label; }

class RefusedPortableName : public ::testing::TestWithParam<NameCase> {};

// The predicate and the rename are asked separately, so the two cannot drift apart unnoticed: a
// name the predicate refuses must also make renameInFolder throw.
TEST_P(RefusedPortableName, IsInvalidFilenameAndNothingMoves) {
  const std::string& name = GetParam().name;
  EXPECT_FALSE(qh::os::isPortableFileName(name));
  TempDir dir;
  writeFile(dir.file("x.mrp"), "bytes");
  try {
    qh::os::renameInFolder(dir.file("x.mrp"), name);
    // ADD_FAILURE does not return, so the folder checks below still run and show what a wrongly
    // taken name did.
    ADD_FAILURE() << "the name was taken";
  } catch (const qh::os::RenameError& e) {
    EXPECT_EQ(e.code(), qh::os::iocode::kInvalidFilename);
    EXPECT_EQ(e.what(), "无法将 " + dir.file("x.mrp") + " 重命名为 " + dir.file(name) + "：" + qh::os::kNotPortableName);
  }
  // Comparing the whole listing also catches a file left under a shortened or altered name, which
  // a look at x.mrp alone would miss.
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"x.mrp"});
  EXPECT_EQ(readFile(dir.file("x.mrp")), "bytes");
}

// The literal for ControlByte01 is split because a hex escape takes every hex digit after it:
// unsplit, \x01b would be the single byte 0x1B. The device cases cover lower and mixed case,
// several extensions (prn.tar.gz) and a space before the dot.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedPortableName,
    ::testing::Values(NameCase{"QuestionStarBar", "a?b*c|d.mrp"}, NameCase{"Backslash", "a\\b.mrp"},
                      NameCase{"Colon", "c:x.mrp"}, NameCase{"Star", "*.mrp"}, NameCase{"Question", "?.mrp"},
                      NameCase{"Quote", "\"x\".mrp"}, NameCase{"Less", "a<b.mrp"}, NameCase{"Greater", "a>b.mrp"},
                      NameCase{"Bar", "a|b.mrp"}, NameCase{"ControlByte01", "a\x01" "b.mrp"},
                      NameCase{"ControlByte1F", "a\x1f.mrp"}, NameCase{"Tab", "a\tb.mrp"},
                      NameCase{"LineBreak", "a\r\nb.mrp"}, NameCase{"TrailingDot", "qq2008."},
                      NameCase{"TrailingSpace", "qq2008.mrp "}, NameCase{"OnlyDotsAndSpaces", ". ."},
                      NameCase{"DeviceCon", "CON"}, NameCase{"DeviceAuxLower", "aux"},
                      NameCase{"DeviceNulWithExtension", "nul.txt"}, NameCase{"DeviceCom1", "com1"},
                      NameCase{"DeviceLpt9MixedCase", "LpT9.mrp"}, NameCase{"DevicePrnTwoDots", "prn.tar.gz"},
                      NameCase{"DeviceSpaceBeforeDot", "con .mrp"}),
    caseName);

class TakenPortableName : public ::testing::TestWithParam<NameCase> {};

TEST_P(TakenPortableName, IsRenamedTo) {
  const std::string& name = GetParam().name;
  EXPECT_TRUE(qh::os::isPortableFileName(name));
  TempDir dir;
  writeFile(dir.file("x.mrp"), "bytes");
  EXPECT_EQ(qh::os::renameInFolder(dir.file("x.mrp"), name), dir.file(name));
  EXPECT_EQ(readFile(dir.file(name)), "bytes");
}

// Near misses of the refused names: com0 and com10 sit on either side of the numbered devices,
// console merely begins with con, and x.con has the device name after the dot. The UTF-8 bytes are
// negative where char is signed, so a control-byte test on plain char would wrongly refuse them.
INSTANTIATE_TEST_SUITE_P(Names, TakenPortableName,
                         ::testing::Values(NameCase{"Plain", "qq2008.mrp"}, NameCase{"NoExtension", "qq2008"},
                                           NameCase{"LeadingSpaceAndDots", " ..x.mrp"},
                                           NameCase{"InnerSpaces", "my game 2.mrp"},
                                           NameCase{"ChineseUtf8", "\xe4\xb8\xad\xe6\x96\x87.mrp"},
                                           NameCase{"Punctuation", "a#b&c(1)[2]{3}!@$%^+=,;'~.mrp"},
                                           NameCase{"DeviceNameInside", "console.mrp"},
                                           NameCase{"Com0IsNoDevice", "com0.mrp"},
                                           NameCase{"Com10IsNoDevice", "com10"},
                                           NameCase{"DeviceAfterADot", "x.con"}),
                         caseName);

// FAT and Windows keep one of two names that differ only in case.
TEST(RenameCaseVariant, ANameOnlyDifferingInCaseFromAnotherFileIsRefused) {
  // On a case-sensitive file system no entry is called exactly demo.MRP, so the kernel would let
  // this rename through. EEXIST has to come from comparing the names in the folder without regard
  // to case.
  TempDir dir;
  writeFile(dir.file("x.mrp"), "mine");
  writeFile(dir.file("Demo.mrp"), "other");
  try {
    qh::os::renameInFolder(dir.file("x.mrp"), "demo.MRP");
    ADD_FAILURE() << "the name was taken";
  } catch (const qh::os::RenameError& e) {
    EXPECT_EQ(e.code(), EEXIST);
    // The search is case-sensitive, so the requested spelling demo.MRP does not satisfy it; the
    // message must show the existing file's own spelling.
    EXPECT_NE(std::string(e.what()).find("Demo.mrp"), std::string::npos) << e.what();
  }
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"Demo.mrp", "x.mrp"}));
  EXPECT_EQ(readFile(dir.file("Demo.mrp")), "other");
}

// The one entry matching without regard to case is the source itself, which must not count as a
// clash.
TEST(RenameCaseVariant, TheFileItselfMayChangeTheCaseOfItsName) {
  TempDir dir;
  writeFile(dir.file("demo.mrp"), "mine");
  writeFile(dir.file("other.mrp"), "other");
  EXPECT_EQ(qh::os::renameInFolder(dir.file("demo.mrp"), "Demo.MRP"), dir.file("Demo.MRP"));
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"Demo.MRP", "other.mrp"}));
}

}  // namespace
