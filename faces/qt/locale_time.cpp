/*
 * Reads a locale's short time pattern into a few settings, from which formatDateTime builds its
 * text without looking at the pattern again. The time is assembled by hand because seconds are
 * added, using the separator found between hour and minutes.
 */
#include "faces/qt/locale_time.h"

#include <QRegularExpression>

namespace qh::ui {

LocaleTimeSettings localeTimeSettings(const QLocale& locale) {
  LocaleTimeSettings s;
  s.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
  s.dateLocale = locale;
  s.amText = locale.amText();
  s.pmText = locale.pmText();

  const QString time = locale.timeFormat(QLocale::ShortFormat);
  const qsizetype hour = time.indexOf(QRegularExpression(QStringLiteral("[hH]")));
  const qsizetype marker = time.indexOf(QRegularExpression(QStringLiteral("[aA]")));
  // Both a marker and a small h are needed. An empty pattern has no marker, so at() is not
  // reached.
  s.twelveHour = marker >= 0 && time.at(hour >= 0 ? hour : 0) == QLatin1Char('h');
  if (hour >= 0) {
    qsizetype end = hour;
    while (end < time.size() && time.at(end) == time.at(hour)) ++end;
    // "HH:mm" has an hour run of 2 and pads; "h:mm AP" has 1 and does not.
    s.hourLeadingZero = end - hour >= 2;
    // The separator: what stands between the hour and the minutes.
    const qsizetype minutes = time.indexOf(QLatin1Char('m'), end);
    if (minutes > end) s.timeSeparator = time.mid(end, minutes - end);
    // Formats that quote the separator ('h'時'mm') keep only the quoted text.
    s.timeSeparator.remove(QLatin1Char('\''));
  }
  s.markerBeforeTime = s.twelveHour && marker < hour;
  return s;
}

QString formatDateTime(const LocaleTimeSettings& s, const QDateTime& when) {
  const QString date = s.dateLocale.toString(when.date(), s.shortDateFormat);
  const QTime t = when.time();
  // Exactly midnight counts as a date without a time.
  if (t.hour() == 0 && t.minute() == 0 && t.second() == 0) return date;

  int hour = t.hour();
  if (s.twelveHour) {
    // 0 and 12 both become 12, and 15 becomes 3.
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  const QString hours = s.hourLeadingZero ? QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')) : QString::number(hour);
  QString time = hours + s.timeSeparator + QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0')) +
                 s.timeSeparator + QStringLiteral("%1").arg(t.second(), 2, 10, QLatin1Char('0'));
  if (s.twelveHour) {
    // Chosen from the unreduced hour, since the reduced one no longer tells morning from
    // afternoon.
    const QString& marker = t.hour() < 12 ? s.amText : s.pmText;
    time = s.markerBeforeTime ? marker + QLatin1Char(' ') + time : time + QLatin1Char(' ') + marker;
  }
  return date + QLatin1Char(' ') + time;
}

}  // namespace qh::ui
