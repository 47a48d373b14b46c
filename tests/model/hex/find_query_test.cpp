// What the user types for find and go-to: hex pairs, GBK text, offsets.
#include "model/hex/find_query.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using qh::hex::bytesFromHexText;
using qh::hex::bytesFromText;
using qh::hex::offsetFromText;

TEST(FindQuery, HexTextGivesItsBytes) {
  // The length 3 is needed because the literal holds a zero byte, where a string built from the
  // pointer alone would end.
  EXPECT_EQ(bytesFromHexText("FF 00 1a"), std::string("\xff\x00\x1a", 3));
  EXPECT_EQ(bytesFromHexText("ff001A"), std::string("\xff\x00\x1a", 3));
  EXPECT_EQ(bytesFromHexText(" 4d 52 "), std::string("MR"));
  // Blanks may stand between pairs but not inside one: "F F" fails although "FF" would pass. Blank
  // text gives nullopt, not an empty string.
  for (const char* bad : {"", "   ", "F", "FF0", "F F", "GG", "0x41", "41,42"}) {
    EXPECT_EQ(bytesFromHexText(bad), std::nullopt) << bad;
  }
}

TEST(FindQuery, TextGivesItsGbkBytes) {
  EXPECT_EQ(bytesFromText("MRPG"), std::string("MRPG"));
  // Three UTF-8 bytes in, two GBK bytes out.
  EXPECT_EQ(bytesFromText("\xe4\xb8\xad"), std::string("\xd6\xd0"));  // 中
  EXPECT_EQ(bytesFromText(""), std::nullopt);
  EXPECT_EQ(bytesFromText("\xf0\x9f\x98\x80"), std::nullopt);  // an emoji GBK cannot hold
  EXPECT_EQ(bytesFromText("\xff"), std::nullopt);               // not UTF-8
}

TEST(FindQuery, OffsetsInDecimalOrHex) {
  EXPECT_EQ(offsetFromText("32"), 32u);
  EXPECT_EQ(offsetFromText(" 0x20 "), 32u);
  EXPECT_EQ(offsetFromText("0X1f"), 31u);
  EXPECT_EQ(offsetFromText("18446744073709551615"), 18446744073709551615ull);
  EXPECT_EQ(offsetFromText("0xFFFFFFFFFFFFFFFF"), 18446744073709551615ull);
  // Without the 0x prefix "1a" is not read as hex. The two long values are 2^64, one past the
  // largest offset, and must not wrap to 0.
  for (const char* bad : {"", "0x", "-1", "1a", "0x1g", "18446744073709551616", "0x10000000000000000", "1 2"}) {
    EXPECT_EQ(offsetFromText(bad), std::nullopt) << bad;
  }
}

}  // namespace
