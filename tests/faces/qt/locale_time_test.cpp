/*
 * Checks how a date and time become text, and how the settings for that are taken from a locale.
 * The first test builds the settings by hand, so its results do not depend on locale data; the
 * second derives them from QLocale and, for two locales, formats a time with them as well.
 */
#include <gtest/gtest.h>

#include "faces/qt/locale_time.h"

namespace qh::ui {
namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }
// The day is fixed, with a one-digit month and day, so padding in the date would show.
QDateTime at(int h, int m, int s) { return QDateTime(QDate(2024, 3, 5), QTime(h, m, s)); }

LocaleTimeSettings settings(bool twelve, bool leadingZero, bool before, const char* sep = ":") {
  LocaleTimeSettings s;
  s.shortDateFormat = QStringLiteral("yyyy/M/d");
  s.timeSeparator = u(sep);
  s.twelveHour = twelve;
  s.hourLeadingZero = leadingZero;
  s.amText = u("上午");
  s.pmText = u("下午");
  s.markerBeforeTime = before;
  return s;
}

TEST(LocaleTime, FormatsTheDateAndTimeAsTheSettingsSay) {
  // The leading zero setting concerns the hour alone: 9:07:05 keeps its padded minutes. On the
  // twelve-hour clock 0:30 becomes 12:30 with the morning marker, and noon 12:00 with the
  // afternoon one. Exactly midnight gives the date alone, whereas one second later gives the full
  // text.
  const struct {
    LocaleTimeSettings s;
    QDateTime when;
    const char* text;
  } cases[] = {
      {settings(false, true, false), at(9, 7, 5), "2024/3/5 09:07:05"},
      {settings(false, false, false), at(9, 7, 5), "2024/3/5 9:07:05"},
      {settings(false, true, false, "."), at(23, 59, 59), "2024/3/5 23.59.59"},
      {settings(true, false, false), at(13, 4, 9), "2024/3/5 1:04:09 下午"},
      {settings(true, true, true), at(0, 30, 0), "2024/3/5 上午 12:30:00"},
      {settings(true, false, true), at(12, 0, 0), "2024/3/5 下午 12:00:00"},
      {settings(false, true, false), at(0, 0, 0), "2024/3/5"},
      {settings(true, false, true), at(0, 0, 0), "2024/3/5"},
      {settings(false, true, false), at(0, 0, 1), "2024/3/5 00:00:01"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatDateTime(c.s, c.when), u(c.text)) << c.text;
}

TEST(LocaleTime, SettingsComeFromTheLocaleFormats) {
  const LocaleTimeSettings us = localeTimeSettings(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_TRUE(us.twelveHour);
  EXPECT_FALSE(us.hourLeadingZero);
  EXPECT_FALSE(us.markerBeforeTime);
  EXPECT_EQ(us.timeSeparator, u(":"));
  // The date follows the locale's own short format, here with a two-digit year.
  EXPECT_EQ(formatDateTime(us, at(15, 4, 5)), u("3/5/24 3:04:05 PM"));

  const LocaleTimeSettings ko = localeTimeSettings(QLocale(QLocale::Korean, QLocale::SouthKorea));
  EXPECT_TRUE(ko.twelveHour);
  EXPECT_TRUE(ko.markerBeforeTime);

  const LocaleTimeSettings cn = localeTimeSettings(QLocale(QLocale::Chinese, QLocale::China));
  EXPECT_FALSE(cn.twelveHour);
  EXPECT_TRUE(cn.hourLeadingZero);
  EXPECT_EQ(formatDateTime(cn, at(8, 0, 9)), u("2024/3/5 08:00:09"));

  const LocaleTimeSettings fi = localeTimeSettings(QLocale(QLocale::Finnish, QLocale::Finland));
  EXPECT_EQ(fi.timeSeparator, u("."));
  EXPECT_FALSE(fi.hourLeadingZero);
}

}  // namespace
}  // namespace qh::ui
