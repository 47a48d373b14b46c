/*
 * Checks the conversions between QString and GBK bytes, and the cutting and line-break rules that
 * go with them. Bytes that are not GBK must come back unchanged, while a character with no GBK
 * form makes the conversion yield nothing. Lengths and limits count bytes, not characters.
 */
#include <gtest/gtest.h>

#include "platform/ui/ansi_text.h"

namespace qh::ui {
namespace {

const std::string kZhong = "\xD6\xD0";  // 中 in GBK
const std::string kWen = "\xCE\xC4";    // 文

TEST(AnsiText, InvalidBytesSurviveTheRoundTrip) {
  // 0x81 cannot pair with 0x30, and the closing 0xFE has no second byte, so both count as stray.
  const std::string bytes = "a\xFF" + kZhong + "\x81\x30\x80z\xFE";
  const std::optional<std::string> back = toAnsi(fromAnsi(bytes));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, bytes);
}

TEST(AnsiText, CharacterWithoutGbkFormHasNoBytes) {
  EXPECT_FALSE(toAnsi(QString::fromUtf8("aกb")).has_value());
  EXPECT_FALSE(toAnsi(QString::fromUtf8("😀")).has_value());
  EXPECT_EQ(ansiLengthOf(U'中'), 2u);
  EXPECT_EQ(ansiLengthOf(U'a'), 1u);
  EXPECT_EQ(ansiLengthOf(U'ก'), 0u);
}

TEST(AnsiText, PrefixIsCutOnACharacterBoundary) {
  const QString text = QString::fromUtf8("ab中文c");
  EXPECT_EQ(ansiPrefix(text, 0), QString());
  EXPECT_EQ(ansiPrefix(text, 3), QString::fromUtf8("ab"));  // 中 would need bytes 3 and 4
  EXPECT_EQ(ansiPrefix(text, 4), QString::fromUtf8("ab中"));
  EXPECT_EQ(ansiPrefix(text, 5), QString::fromUtf8("ab中"));
  EXPECT_EQ(ansiPrefix(text, 7), text);
  // Room is left, but the prefix stops at the first character without a GBK form.
  EXPECT_EQ(ansiPrefix(QString::fromUtf8("aกb"), 10), QStringLiteral("a"));
}

TEST(AnsiText, LoneCarriageReturnsAndLineFeedsBecomePairs) {
  EXPECT_EQ(withCrLfLineBreaks("a\nb\rc\r\nd"), "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(withCrLfLineBreaks("\n\r"), "\r\n\r\n");
  EXPECT_EQ(withCrLfLineBreaks("\r\r\n\n"), "\r\n\r\n\r\n");
  EXPECT_EQ(withCrLfLineBreaks(kZhong + "\n" + kWen), kZhong + "\r\n" + kWen);
}

}  // namespace
}  // namespace qh::ui
