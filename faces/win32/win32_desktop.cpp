/*
 * Shows paths, the local time and web pages through Win32 calls, turning UTF-8 into wide text on
 * the way in and back on the way out. Work for the window's thread is queued on the top window, so
 * setWindow has to come before the first such task.
 */
#include "faces/win32/win32_desktop.h"

#include <windows.h>
#include <shellapi.h>

#include <stdexcept>

#include "faces/win32/top_window.h"
#include "faces/win32/win32_text.h"

namespace qh::ui::win32 {
namespace {

std::wstring text(const wchar_t* buffer, int written) {
  // The format calls count the closing zero in what they return: "12:05" comes back as 6 and 5
  // characters are kept. 0 means failure and gives an empty text.
  return written > 0 ? std::wstring(buffer, static_cast<std::size_t>(written - 1)) : std::wstring();
}

bool isWebAddress(const std::string& address) {
  return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

}  // namespace

std::string Win32Desktop::displayPath(std::string_view bytes) const { return utf8(wide(bytes)); }

// The date, a space and the time; at exactly midnight only the date.
std::string Win32Desktop::dateTimeNow() const {
  SYSTEMTIME now;
  GetLocalTime(&now);
  wchar_t buffer[128];
  std::wstring shown = text(buffer, GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr,
                                                    buffer, 128, nullptr));
  if (now.wHour != 0 || now.wMinute != 0 || now.wSecond != 0) {
    shown += L" " + text(buffer, GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &now, nullptr, buffer, 128));
  }
  return utf8(shown);
}

void Win32Desktop::openWebAddress(const std::string& address) {
  // Other addresses are dropped silently, since ShellExecuteW would also open files and start
  // programs.
  if (!isWebAddress(address)) return;
  ShellExecuteW(nullptr, L"open", wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void Win32Desktop::runOnWindowThread(std::function<void()> task) {
  if (window_ == nullptr) throw std::logic_error("runOnWindowThread before the desktop has a window");
  window_->postTask(std::move(task));
}

}  // namespace qh::ui::win32
