/*
 * Checks that toGbk undoes fromGbk byte for byte, even for invalid bytes, and yields no value once
 * a single character has no GBK form.
 */
#include <gtest/gtest.h>

#include "faces/qt/gbk_text.h"

namespace qh::ui {
namespace {

const std::string kZhong = "\xD6\xD0";  // 中 in GBK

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
  // A length of zero marks a character GBK cannot encode.
  EXPECT_EQ(gbkLengthOf(U'ก'), 0u);
}

}  // namespace
}  // namespace qh::ui
