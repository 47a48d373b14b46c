#pragma once
// The text an error shows in the error box, UTF-8.

#include <exception>
#include <string>

namespace qh::ui {

class Dialogs;

// What the error box says when memory ran out.
inline constexpr const char* kOutOfMemoryMessage =
    "内存不足：命令已停止。请关闭其他程序或打开较小的文件，然后重试";

// The message of an error as raised: a conversion error names the refused text
// (GBK bytes decoded for display), running out of memory gives
// kOutOfMemoryMessage; any other error gives its what(), UTF-8.
std::string errorMessage(std::exception_ptr error);

// The error box text: a period is appended when the last character sorts after
// "." (letters, digits, Chinese...); a message ending in "." or ")" stays as it is.
std::string withClosingPeriod(const std::string& message);

// Shows the error in the error box.
void reportError(Dialogs& dialogs, std::exception_ptr error);

}  // namespace qh::ui
