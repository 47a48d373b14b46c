#pragma once
// The Qt face of the desktop (ui/desktop.h): file names through Qt's
// file name codec, the time in the user's locale, the browser through the shell.

#include <QLocale>

#include "ui/desktop.h"
#include "faces/qt/locale_time.h"

namespace qh::ui::qt {

class QtDesktop : public Desktop {
 public:
  // The user's date and time settings, read once here.
  QtDesktop() : localeSettings_(localeTimeSettings(QLocale::system())) {}

  std::string displayPath(std::string_view bytes) const override;
  std::string fileSystemName(const std::string& utf8) const override;
  std::string dateTimeNow() const override;
  void openWebAddress(const std::string& address) override;
  void runOnWindowThread(std::function<void()> task) override;

  const LocaleTimeSettings& localeSettings() const { return localeSettings_; }
  void setLocaleSettings(const LocaleTimeSettings& s) { localeSettings_ = s; }

 private:
  LocaleTimeSettings localeSettings_;
};

}  // namespace qh::ui::qt
