// Box texts that would give a name FAT and Windows refuse: the rename fails with
// a reason the user can act on, and nothing moves.
#include <string>
#include <vector>

#include <QString>
#include <gtest/gtest.h>

#include "platform/os/rename.h"
#include "faces/fake/recording_dialogs.h"
#include "tests/support/test_files.h"
#include "faces/qt/form1_window.h"

namespace {

using qh::test::endsWith;
using qh::test::namesIn;
using qh::test::readFile;
using qh::test::TempDir;
using qh::test::writeFile;

// One case: the label becomes the test's name, so it must be unique and hold only letters, digits
// and underscores; displayName picks the box and the button.
struct BadName {
  const char* label;
  bool displayName;  // Edit1 + ".mrp", else Edit2 as it stands
  std::string boxBytes;
};

// GoogleTest finds this by argument lookup and prints the label where it would otherwise dump the
// struct's bytes.
void PrintTo(const BadName& c, std::ostream* os) { *os << c.label; }

class RenameNameRule : public ::testing::TestWithParam<BadName> {
 protected:
  // The body runs after all members are built, so form is ready although it is declared further
  // down.
  RenameNameRule() { form.FormCreate(); }
  qh::ui::RecordingDialogs dialogs;
  qh::ui::qt::Form1Window form{dialogs};
  TempDir dir;
};

TEST_P(RenameNameRule, FailsWithInvalidFilenameAndNothingMoves) {
  const BadName& c = GetParam();
  writeFile(dir.file("x.mrp"), "MRPG x bytes");
  // Only the path is set and nothing is loaded, so the file need not be a real package.
  form.setCurrentPath(dir.file("x.mrp"));
  if (c.displayName) {
    form.Edit1->setText(c.boxBytes);
    form.ReName1->click();
  } else {
    form.Edit2->setText(c.boxBytes);
    form.ReName2->click();
  }
  ASSERT_EQ(dialogs.errors.size(), 1u);
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(dialogs.errors[0].rfind("无法将 " + dir.file("x.mrp") + " 重命名为 ", 0), 0u)
      << dialogs.errors[0];
  EXPECT_TRUE(endsWith(dialogs.errors[0], std::string("：") + qh::os::kNotPortableName)) << dialogs.errors[0];
  EXPECT_EQ(form.currentPath(), dir.file("x.mrp"));
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"x.mrp"});
  EXPECT_EQ(readFile(dir.file("x.mrp")), "MRPG x bytes");
}

// A trailing dot or space is tried only on the internal name, since ".mrp" follows whatever Edit1
// holds. The literal "Ch\x07" "ess" is split because a hex escape takes in every hex digit after
// it, and the "e" would become part of the number.
INSTANTIATE_TEST_SUITE_P(
    Names, RenameNameRule,
    ::testing::Values(BadName{"DisplayNameWithQuestionStarBar", true, "a?b*c|d"},
                      BadName{"DisplayNameWithColon", true, "Chess: II"},
                      BadName{"DisplayNameWithQuotesAndAngles", true, "\"<Chess>\""},
                      BadName{"DisplayNameWithBackslash", true, "a\\b"},
                      BadName{"DisplayNameWithControlByte", true, "Ch\x07" "ess"},
                      BadName{"InternalNameWithControlBytes", false, "qq\x01\x02.mrp"},
                      BadName{"InternalNameWithTrailingDot", false, "qq2008."},
                      BadName{"InternalNameWithTrailingSpace", false, "qq2008.mrp "}),
    [](const ::testing::TestParamInfo<BadName>& info) { return std::string(info.param.label); });

}  // namespace
