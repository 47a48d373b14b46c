/*
 * Checks how a caught exception becomes the text of an error box. errorMessage picks the text by
 * the kind of exception, withClosingPeriod adds a period where the last character calls for one,
 * and reportError hands the text to the dialogs. The expected texts are UTF-8, while the text a
 * conversion refused arrives as GBK bytes.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "header/conversions.h"
#include "platform/os/errors.h"
#include "ui/error_text.h"
#include "faces/fake/recording_dialogs.h"

namespace qh::ui {
namespace {

// The order is by character code: '-' is 0x2D, just before the period at 0x2E, and '/' is 0x2F,
// just after it. An empty message stays empty.
TEST(ErrorText, PeriodOnlyAfterCharactersThatSortAfterThePeriod) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"File not found", "File not found."},
      {"I/O error 5", "I/O error 5."},
      {"'' is not a valid integer value", "'' is not a valid integer value."},
      {"无效路径", "无效路径."},
      {"Disk full.", "Disk full."},
      {"Cannot open x.\r\n(No such file or directory)", "Cannot open x.\r\n(No such file or directory)"},
      {"ends in a dash -", "ends in a dash -"},
      {"ends in a slash /", "ends in a slash /."},
      {"错误！", "错误！."},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(withClosingPeriod(c.message), c.shown) << c.message;
}

TEST(ErrorText, ConversionErrorShowsTheRefusedTextDecoded) {
  EXPECT_EQ(errorMessage(std::make_exception_ptr(qh::header::ConvertError(""))), "'' is not a valid integer value");
  // The literal is split because \xD01 would be read as one hex escape.
  EXPECT_EQ(errorMessage(std::make_exception_ptr(qh::header::ConvertError("\xD6\xD0" "1"))),
            "'中1' is not a valid integer value");
  // A byte that is not GBK shows as its reserved character, as in a box.
  EXPECT_EQ(errorMessage(std::make_exception_ptr(qh::header::ConvertError("\xFF"))),
            "'\xEE\xBF\xBF' is not a valid integer value");
}

TEST(ErrorText, OtherErrorsShowTheirMessage) {
  EXPECT_EQ(errorMessage(std::make_exception_ptr(qh::os::IoError(2))), "File not found");
  EXPECT_EQ(errorMessage(std::make_exception_ptr(std::runtime_error("Cannot open /tmp/\xC3\xA4.mrp"))),
            "Cannot open /tmp/ä.mrp");
  // An int is not a std::exception and carries no message, so a fixed text is shown.
  EXPECT_EQ(errorMessage(std::make_exception_ptr(42)), "未知错误");
}

TEST(ErrorText, OutOfMemorySaysWhatTheUserCanDo) {
  const std::string shown = withClosingPeriod(errorMessage(std::make_exception_ptr(std::bad_alloc())));
  EXPECT_EQ(shown, "内存不足：命令已停止。请关闭其他程序或打开较小的文件，然后重试.");
}

TEST(ErrorText, ReportGoesToTheErrorBox) {
  RecordingDialogs dialogs;
  // No closing period is added on this path.
  reportError(dialogs, std::make_exception_ptr(qh::os::IoError(101)));
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{"Disk full"});
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace qh::ui
