#pragma once
// The user's date and time settings, read once at start, and the one text
// built from them: the start time in the status bar.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace qh::ui {

struct LocaleTimeSettings {
  QString shortDateFormat = QStringLiteral("yyyy-MM-dd");  // QLocale date format syntax
  QLocale dateLocale = QLocale::c();                       // for month and day names, if the format has any
  QString timeSeparator = QStringLiteral(":");
  bool twelveHour = false;
  bool hourLeadingZero = true;
  QString amText = QStringLiteral("AM");
  QString pmText = QStringLiteral("PM");
  bool markerBeforeTime = false;
};

// The settings of a locale: its short date format, and the pieces of its short
// time format (separator, clock, leading zero, markers and where they stand).
LocaleTimeSettings localeTimeSettings(const QLocale& locale);

// The date in the short date format, a space, then hours, minutes and seconds
// with the time separator (minutes and seconds always two digits); on a 12-hour
// clock the marker before or after the time, separated by a space. At exactly
// 00:00:00 only the date.
QString formatDateTime(const LocaleTimeSettings& settings, const QDateTime& when);

}  // namespace qh::ui
