#pragma once
// What the desktop gives a form beyond its controls: file names as the user
// reads them and as the file system takes them, the time in the user's own
// format, and the browser.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qh::ui {

class Desktop {
 public:
  virtual ~Desktop() = default;
  // A path's exact bytes as text to show (UTF-8).
  virtual std::string displayPath(std::string_view bytes) const = 0;
  // Text (UTF-8) as the bytes of a file name.
  virtual std::string fileSystemName(const std::string& utf8) const = 0;
  // The current date and time in the user's short date and time format.
  virtual std::string dateTimeNow() const = 0;
  // Hands an http or https address to the default browser; nothing is shown when none opens.
  virtual void openWebAddress(const std::string& address) = 0;
  // Runs `task` on the window's thread once that is free, after the tasks posted
  // before it. Any thread may call it: work done elsewhere hands its result back
  // this way.
  virtual void runOnWindowThread(std::function<void()> task) = 0;
};

}  // namespace qh::ui
