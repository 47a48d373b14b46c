// Renaming the current file after the display name or the internal name.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <set>
#include <string>

#include <QString>
#include <gtest/gtest.h>

#include "platform/codepage/gbk.h"
#include "faces/fake/recording_dialogs.h"
#include "tests/support/test_files.h"
#include "faces/qt/form1_window.h"

namespace {

using qh::test::fileExists;
using qh::test::endsWith;
using qh::test::namesIn;
using qh::test::readFile;
using qh::test::TempDir;
using qh::test::writeFile;

// The boxes hold GBK bytes while these sources are UTF-8, so Chinese text is converted first. The
// text must be valid UTF-8 and use only characters GBK has.
std::string gbk(const char* utf8) { return qh::gbk::encode(*qh::gbk::fromUtf8(utf8)).value(); }

// Start of the caption that openFile sets, with the path after it.
const char kCaption[] = "Quillhaven （支持拖放打开） - ";

// The current directory is somewhere else than the file's folder, as after a drop.
class CurrentDirectoryElsewhere {
 public:
  // The old directory is noted before the move. An empty before_ marks that it could not be found
  // out, and the destructor then leaves the process where it is.
  explicit CurrentDirectoryElsewhere(const std::string& path) {
    if (::getcwd(before_, sizeof before_) == nullptr) before_[0] = '\0';
    ok_ = ::chdir(path.c_str()) == 0;
  }
  // Being a local of the test, the object goes before the fixture's folders, so the process has
  // left elsewhere by the time that folder is removed. A failed return aborts, because the tests
  // after this one would run in the wrong directory.
  ~CurrentDirectoryElsewhere() {
    if (before_[0] != '\0' && ::chdir(before_) != 0) std::abort();
  }
  // A constructor cannot use a fatal GoogleTest assertion, so the test asserts this itself before
  // relying on the directory.
  bool ok() const { return ok_; }

 private:
  char before_[PATH_MAX];
  bool ok_ = false;
};

class RenameTest : public ::testing::Test {
 protected:
  RenameTest() {
    form.FormCreate();
    writeFile(dir.file("x.mrp"), "MRPG x bytes");
  }

  // What the open sequence leaves: the path in Label9 and in the caption.
  void openFile(const std::string& path) {
    // Nothing is read from disk here, so the path may also name a file that does not exist, as the
    // test with the gone file needs.
    form.setCurrentPath(path);
    form.setWindowTitle(QString::fromUtf8(kCaption) + QString::fromUtf8(path.c_str()));
  }

  qh::ui::RecordingDialogs dialogs;
  qh::ui::qt::Form1Window form{dialogs};
  TempDir dir;
  // Becomes the current directory in some tests; a rename that used a bare file name would leave
  // its result here.
  TempDir elsewhere;
};

TEST_F(RenameTest, DisplayNameGivesItsNameInTheSameFolderWhateverTheCurrentDirectory) {
  openFile(dir.file("x.mrp"));
  const QString caption = form.windowTitle();
  form.Edit1->setText("Chess");
  CurrentDirectoryElsewhere cwd(elsewhere.path());
  ASSERT_TRUE(cwd.ok());

  form.ReName1->click();

  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  EXPECT_FALSE(fileExists(dir.file("x.mrp")));
  EXPECT_EQ(readFile(dir.file("Chess.mrp")), "MRPG x bytes");
  EXPECT_FALSE(fileExists(elsewhere.file("Chess.mrp")));
  EXPECT_EQ(form.currentPath(), dir.file("Chess.mrp"));
  EXPECT_EQ(form.Label9->text(), QString::fromUtf8(dir.file("Chess.mrp").c_str()));
  // Label9 follows the rename, but the caption goes on showing the x.mrp path it had at the open.
  EXPECT_EQ(form.windowTitle(), caption);
}

TEST_F(RenameTest, TheHiddenHexViewIsReloadedFromTheNewPath) {
  openFile(dir.file("x.mrp"));
  ASSERT_TRUE(form.HexView->isHidden());
  form.Edit1->setText("Chess");
  form.ReName1->click();
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  EXPECT_EQ(form.HexView->fileName(), dir.file("Chess.mrp"));
  // 'M' is the first byte of "MRPG x bytes", so the view has really loaded the renamed file and
  // stands at its start, not merely taken over the name.
  EXPECT_EQ(form.HexView->HexCurrentValue(), 'M');
  EXPECT_TRUE(form.HexView->isHidden());
}

TEST_F(RenameTest, InternalNameIsTakenAsItStands) {
  openFile(dir.file("x.mrp"));
  form.Edit2->setText("qq2008.mrp");
  form.ReName2->click();
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  EXPECT_EQ(readFile(dir.file("qq2008.mrp")), "MRPG x bytes");
  EXPECT_EQ(form.currentPath(), dir.file("qq2008.mrp"));
  // No extension is added to an internal name without one.
  form.Edit2->setText("noext");
  // This rename starts from the result of the one before, qq2008.mrp to noext, so it works only if
  // the current path was moved on.
  form.ReName2->click();
  EXPECT_EQ(readFile(dir.file("noext")), "MRPG x bytes");
  EXPECT_EQ(form.currentPath(), dir.file("noext"));
}

TEST_F(RenameTest, TheBoxesAreNotSavedByRenaming) {
  openFile(dir.file("x.mrp"));
  form.Edit1->setText("Chess");
  form.ReName1->click();
  EXPECT_EQ(readFile(dir.file("Chess.mrp")), "MRPG x bytes");
  EXPECT_EQ(form.Edit1->text(), "Chess");
}

TEST_F(RenameTest, AChineseDisplayNameGivesAReadableUtf8FileName) {
  openFile(dir.file("x.mrp"));
  // The box holds 象棋 as four GBK bytes, while the file name needs the six bytes of its UTF-8 form.
  // Using the box bytes as they stand would give an unreadable name.
  form.Edit1->setText(gbk(u8"象棋"));
  form.ReName1->click();
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  EXPECT_EQ(readFile(dir.file(u8"象棋.mrp")), "MRPG x bytes");
  EXPECT_EQ(form.currentPath(), dir.file(u8"象棋.mrp"));
  EXPECT_EQ(form.Label9->text(), QString::fromUtf8(dir.file(u8"象棋.mrp").c_str()));
}

TEST_F(RenameTest, AnExistingFileOfTheNewNameIsKeptAndTheClashReported) {
  writeFile(dir.file("Chess.mrp"), "another file");
  openFile(dir.file("x.mrp"));
  form.Edit1->setText("Chess");
  form.ReName1->click();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  // POSIX rename() silently replaces an existing target, so the clash has to be caught for
  // "another file" to survive.
  EXPECT_EQ(dialogs.errors[0], "无法将 " + dir.file("x.mrp") + " 重命名为 " + dir.file("Chess.mrp") + "：已有同名文件");
  EXPECT_EQ(readFile(dir.file("x.mrp")), "MRPG x bytes");
  EXPECT_EQ(readFile(dir.file("Chess.mrp")), "another file");
  EXPECT_EQ(form.currentPath(), dir.file("x.mrp"));
}

TEST_F(RenameTest, AGoneFileIsReportedAndThePathLabelKept) {
  openFile(dir.file("gone.mrp"));
  form.Edit1->setText("Chess");
  form.ReName1->click();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_TRUE(endsWith(dialogs.errors[0], "：文件不存在")) << dialogs.errors[0];
  EXPECT_FALSE(fileExists(dir.file("Chess.mrp")));
  EXPECT_EQ(form.currentPath(), dir.file("gone.mrp"));
}

// One refused box text. The label serves as the test's name, so it must be unique and free of
// spaces and punctuation.
struct RefusedName {
  const char* label;
  bool displayName;  // Edit1 + ".mrp", else Edit2 as it stands
  std::string boxBytes;
};

// Keeps raw box bytes, such as the broken GBK one, out of the test output.
void PrintTo(const RefusedName& c, std::ostream* os) { *os << c.label; }

// RenameTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class RenameRefused : public RenameTest, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(RenameRefused, MovesNothingAndReportsTheName) {
  // The file sits one folder down so that a climbing name has somewhere to land: "../x" with
  // ".mrp" added, taken from sub, is the x.mrp that the constructor wrote in dir.
  ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0700), 0);
  openFile(dir.file("sub/x.mrp"));
  writeFile(dir.file("sub/x.mrp"), "MRPG x bytes");
  const RefusedName& c = GetParam();
  if (c.displayName) {
    form.Edit1->setText(c.boxBytes);
    form.ReName1->click();
  } else {
    form.Edit2->setText(c.boxBytes);
    form.ReName2->click();
  }
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0].rfind("无法将 " + dir.file("sub/x.mrp") + " 重命名为 ", 0), 0u)
      << dialogs.errors[0];
  EXPECT_EQ(readFile(dir.file("sub/x.mrp")), "MRPG x bytes");
  EXPECT_EQ(form.currentPath(), dir.file("sub/x.mrp"));
  // Both x.mrp files hold the same bytes, so reading them could not show that one had replaced the
  // other; the listings of both folders do.
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"sub", "x.mrp"}));
  EXPECT_EQ(namesIn(dir.file("sub")), std::vector<std::string>{"x.mrp"});
}

// An empty display name would give just ".mrp", and "a/" would give ".mrp" inside a folder a. "."
// and ".." are folders themselves. In the last case 0x81 opens a two-byte GBK character, but the
// dot after it (0x2E) lies below 0x40, where second bytes start, so the name cannot be converted.
INSTANTIATE_TEST_SUITE_P(
    Names, RenameRefused,
    ::testing::Values(RefusedName{"EmptyDisplayName", true, ""},
                      RefusedName{"DisplayNameWithSlash", true, "../x"},
                      RefusedName{"DisplayNameFolderOnly", true, "a/"},
                      RefusedName{"EmptyInternalName", false, ""},
                      RefusedName{"InternalNameDot", false, "."},
                      RefusedName{"InternalNameDotDot", false, ".."},
                      RefusedName{"InternalNameUp", false, "../x.mrp"},
                      RefusedName{"InternalNameNotGbk", false, std::string("a\x81.mrp")}),
    [](const ::testing::TestParamInfo<RefusedName>& info) { return std::string(info.param.label); });

TEST_F(RenameTest, WithNoFileOpenNothingMovesAndAnErrorIsShown) {
  form.Edit1->setText("Chess");
  form.Edit2->setText("qq2008.mrp");
  CurrentDirectoryElsewhere cwd(elsewhere.path());
  ASSERT_TRUE(cwd.ok());
  // With an empty path there is no folder part, and a rename that went on regardless would work in
  // the current directory. These two files lie there to show whether anything was moved or
  // overwritten.
  writeFile(elsewhere.file(".mrp"), "hidden");
  writeFile(elsewhere.file("x.mrp"), "here");
  form.ReName1->click();
  form.ReName2->click();
  // Each of the two clicks must report its own error; neither button may pass over the missing
  // path in silence.
  ASSERT_EQ(dialogs.errors.size(), 2u);
  EXPECT_EQ(dialogs.errors[0], std::string(kNoFileOpen));
  EXPECT_EQ(dialogs.errors[1], std::string(kNoFileOpen));
  EXPECT_FALSE(fileExists(elsewhere.file("Chess.mrp")));
  EXPECT_FALSE(fileExists(elsewhere.file("qq2008.mrp")));
  EXPECT_EQ(readFile(elsewhere.file(".mrp")), "hidden");
  EXPECT_EQ(readFile(elsewhere.file("x.mrp")), "here");
  EXPECT_EQ(form.currentPath(), "");
}

TEST_F(RenameTest, RenamingToTheNameItHasChangesNothing) {
  writeFile(dir.file("Chess.mrp"), "chess bytes");
  openFile(dir.file("Chess.mrp"));
  // The target Chess.mrp exists, but it is the current file itself. The check for a clash must let
  // this case through, or it would report the file as its own rival.
  form.Edit1->setText("Chess");
  form.ReName1->click();
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  EXPECT_EQ(readFile(dir.file("Chess.mrp")), "chess bytes");
  EXPECT_EQ(form.currentPath(), dir.file("Chess.mrp"));
}

}  // namespace
