// The number rule for App ID and version, and the byte conversions around it.
#include "header/conversions.h"
#include "platform/os/errors.h"

#include "tests/support/test_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

// The value is 64 bits wide, so a result that was not brought into the signed 32-bit range would
// not compare equal.
struct AcceptedCase {
  const char* text;
  std::int64_t value;  // the 32-bit result, as a signed value
};

class NumberRuleAccepts : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(NumberRuleAccepts, Value) {
  const AcceptedCase c = GetParam();
  EXPECT_EQ(qh::header::parseInt32(c.text), c.value);
  // No case expects 12345, so a parser that returned true without storing its result would be
  // noticed.
  std::int32_t v = 12345;
  EXPECT_TRUE(qh::header::tryParseInt32(c.text, &v));
  EXPECT_EQ(v, c.value);
  // A null pointer is allowed and means that only the verdict is wanted.
  EXPECT_TRUE(qh::header::tryParseInt32(c.text, nullptr));
}

// Decimal must fit the signed range, while hex may use all 32 bits: $80000000 is accepted as
// -2147483648, but decimal 2147483648 is refused below. For -0xFFFFFFFF the pattern is -1, and
// negating it gives 1; -0x80000000 negates to itself in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Forms, NumberRuleAccepts,
    ::testing::Values(AcceptedCase{"0", 0}, AcceptedCase{"203103", 203103}, AcceptedCase{"   42", 42},
                      AcceptedCase{"+7", 7}, AcceptedCase{"-7", -7}, AcceptedCase{"  -0", 0},
                      AcceptedCase{"000000000000123", 123}, AcceptedCase{"2147483647", 2147483647},
                      AcceptedCase{"-2147483648", -2147483648LL}, AcceptedCase{"$FF", 255}, AcceptedCase{"xff", 255},
                      AcceptedCase{"X1A", 26}, AcceptedCase{"0x102", 258}, AcceptedCase{"0XaBc", 0xABC},
                      AcceptedCase{"0xFFFFFFFF", -1}, AcceptedCase{"$80000000", -2147483648LL},
                      AcceptedCase{"0x7FFFFFFF", 2147483647},
                      // leading zeros do not count towards the eight digits
                      AcceptedCase{"0x000000000012345678", 0x12345678}, AcceptedCase{"$0000000000", 0},
                      // negated hex: the 32-bit pattern, negated
                      AcceptedCase{"-$1", -1}, AcceptedCase{"-0x10", -16}, AcceptedCase{"-0xFFFFFFFF", 1},
                      AcceptedCase{"-0x80000000", -2147483648LL}, AcceptedCase{"  +$10", 16}),
    [](const auto& info) { return qh::test::testName(info.param.text); });

class NumberRuleRefuses : public ::testing::TestWithParam<const char*> {};

// Both entry points must agree: tryParseInt32 returns false where parseInt32 throws.
TEST_P(NumberRuleRefuses, WithTheMessageNamingTheText) {
  const std::string text = GetParam();
  EXPECT_FALSE(qh::header::tryParseInt32(text, nullptr));
  try {
    qh::header::parseInt32(text);
    FAIL() << "accepted '" << text << "'";
  } catch (const qh::header::ConvertError& e) {
    // The text is quoted exactly as given, spaces included, so "42 " appears with its trailing
    // space.
    EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
    EXPECT_EQ(e.text(), text);
  }
}

// Spaces are allowed only in front, and a tab is not a space. The sign goes before the hex prefix,
// so "-$1" is valid and "$-1" is not. A sign or prefix needs a digit after it, and nine
// significant hex digits are too many.
INSTANTIATE_TEST_SUITE_P(Forms, NumberRuleRefuses,
                         ::testing::Values("", " ", "   ", "2147483648", "-2147483649", "99999999999999999999",
                                           "42 ", "0 ", "+", "-", "+-1", "--1", "$", "x", "X", "0x", "0X",
                                           "$100000000", "0x123456789", "0xG", "12a", "1.5", "1e3", "\t1",
                                           "1,000", "$-1", "0x+1", "- 1", "0x 1", "\xD6\xD0"),
                         [](const auto& info) { return qh::test::testName(info.param); });

TEST(NumberRule, EmbeddedZeroByteIsAStrayCharacter) {
  // The explicit length 3 keeps the zero byte in the string; without it the text would be just
  // "12", which is valid.
  EXPECT_FALSE(qh::header::tryParseInt32(std::string("12\0", 3), nullptr));
}

TEST(SwapBytes32, ReversesTheFourBytes) {
  EXPECT_EQ(qh::header::SwapBytes32(0x12345678u), 0x78563412u);
  // 203103 is 0x0003195F, so the swapped value is 0x5F190300.
  EXPECT_EQ(qh::header::SwapBytes32(203103u), 0x5F190300u);
  EXPECT_EQ(qh::header::SwapBytes32(0xFFFFFFFFu), 0xFFFFFFFFu);
  EXPECT_EQ(qh::header::SwapBytes32(0u), 0u);
  // The lowest byte moves into the top one, sign bit included.
  EXPECT_EQ(qh::header::SwapBytes32(0x80u), 0x80000000u);
}

// Reading a number and writing it back gives the same four bytes: checked on the
// edges and on a large random sample of the 2^32 patterns.
TEST(NumberRule, ReadThenWriteKeepsEveryBitPattern) {
  // For 0x80000001 the bytes are 01 00 00 80, read as -2147483647; parsing that text must give the
  // same four bytes. A failed ASSERT leaves only this lambda, so the loops below carry on.
  auto check = [](std::uint32_t pattern) {
    std::string bytes = {static_cast<char>(pattern & 0xFF), static_cast<char>(pattern >> 8 & 0xFF),
                         static_cast<char>(pattern >> 16 & 0xFF), static_cast<char>(pattern >> 24 & 0xFF)};
    std::string text = std::to_string(qh::header::int32FromLittleEndian(bytes));
    ASSERT_EQ(qh::header::littleEndianFromInt32(qh::header::parseInt32(text)), bytes) << text;
  };
  for (std::uint32_t p : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0x80000001u, 0xFFFFFFFFu, 0xFFFFFFFEu, 0x00FF00FFu}) check(p);
  // The fixed seed gives the same sample on every run.
  std::mt19937 rng(20240611);
  for (int i = 0; i < 200000; ++i) check(static_cast<std::uint32_t>(rng()));
}

// A field filled to its last byte has no zero at all, so the text then ends with the field, as
// "abcd" shows.
TEST(TextField, FromFieldStopsAtFirstZero) {
  EXPECT_EQ(qh::header::textFromField(std::string("ab\0cd", 5)), "ab");
  EXPECT_EQ(qh::header::textFromField(std::string("\0ab", 3)), "");
  EXPECT_EQ(qh::header::textFromField("abcd"), "abcd");
}

// A text as long as the field or longer leaves no room for a closing zero. In the last case D6 D0
// is one two-byte character of which only the first byte would fit, so it is dropped whole and a
// zero takes its place.
TEST(TextField, ToFieldPadsAndCuts) {
  EXPECT_EQ(qh::header::fieldFromText("ab", 4), std::string("ab\0\0", 4));
  EXPECT_EQ(qh::header::fieldFromText("", 3), std::string(3, '\0'));
  EXPECT_EQ(qh::header::fieldFromText("abcdef", 4), "abcd");
  EXPECT_EQ(qh::header::fieldFromText("abc\xD6\xD0", 4), std::string("abc\0", 4));
}

}  // namespace
