#include <gtest/gtest.h>

#include "faces/qt/gbk_text.h"

namespace qh::ui {
namespace {

const std::string kZhong = "\xD6\xD0";  // 中 in GBK
const std::string kWen = "\xCE\xC4";    // 文

TEST(GbkText, InvalidBytesSurviveTheRoundTrip) {
  const std::string bytes = "a\xFF" + kZhong + "\x81\x30\x80z\xFE";
  const std::optional<std::string> back = toGbk(fromGbk(bytes));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, bytes);
}

TEST(GbkText, CharacterWithoutGbkFormHasNoBytes) {
  EXPECT_FALSE(toGbk(QString::fromUtf8("aกb")).has_value());
  EXPECT_FALSE(toGbk(QString::fromUtf8("😀")).has_value());
  EXPECT_EQ(gbkLengthOf(U'中'), 2u);
  EXPECT_EQ(gbkLengthOf(U'a'), 1u);
  EXPECT_EQ(gbkLengthOf(U'ก'), 0u);
}

TEST(GbkText, PrefixIsCutOnACharacterBoundary) {
  const QString text = QString::fromUtf8("ab中文c");
  EXPECT_EQ(gbkPrefix(text, 0), QString());
  EXPECT_EQ(gbkPrefix(text, 3), QString::fromUtf8("ab"));  // 中 would need bytes 3 and 4
  EXPECT_EQ(gbkPrefix(text, 4), QString::fromUtf8("ab中"));
  EXPECT_EQ(gbkPrefix(text, 5), QString::fromUtf8("ab中"));
  EXPECT_EQ(gbkPrefix(text, 7), text);
  EXPECT_EQ(gbkPrefix(QString::fromUtf8("aกb"), 10), QStringLiteral("a"));
}

TEST(GbkText, LoneCarriageReturnsAndLineFeedsBecomePairs) {
  EXPECT_EQ(withCrLfLineBreaks("a\nb\rc\r\nd"), "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(withCrLfLineBreaks("\n\r"), "\r\n\r\n");
  EXPECT_EQ(withCrLfLineBreaks("\r\r\n\n"), "\r\n\r\n\r\n");
  EXPECT_EQ(withCrLfLineBreaks(kZhong + "\n" + kWen), kZhong + "\r\n" + kWen);
}

}  // namespace
}  // namespace qh::ui
