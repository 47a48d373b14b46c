// GBK decoding and encoding: every byte survives, Chinese text round-trips,
// characters GBK cannot hold are refused, and cuts never split a character.
#include "platform/codepage/gbk.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace std::string_literals;

std::string roundTrip(const std::string& bytes) {
  // A refusal becomes a visible text instead of a dereferenced empty optional, so a test then
  // fails by comparison and shows it.
  std::optional<std::string> back = qh::gbk::encode(qh::gbk::decode(bytes));
  return back ? *back : "<refused>";
}

std::string hex(const std::string& bytes) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a plain char may be signed and a byte such as 0xD6 would then give a
  // negative index. Each byte is followed by a space, the last too, which the comparison with
  // literal hex text counts on.
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
    out += ' ';
  }
  return out;
}

TEST(GbkLossless, EverySingleByte) {
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(hex(roundTrip(one)), hex(one)) << "byte " << b;
    EXPECT_EQ(qh::gbk::decode(one).size(), 1u) << "byte " << b;
  }
}

TEST(GbkLossless, EveryLeadWithEverySecondByte) {
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int second = 0; second < 256; ++second) {
      std::string two = {static_cast<char>(lead), static_cast<char>(second)};
      ASSERT_EQ(hex(roundTrip(two)), hex(two));
      // ...and with a neighbour on each side, so a pair is not read across them.
      std::string framed = "A" + two + "\x81";
      // The closing 0x81 can itself pair with the second byte: FF 81 framed is 41 FF 81 81, where
      // FF stands alone and the last two bytes form a character. The bytes must come back all the
      // same.
      ASSERT_EQ(hex(roundTrip(framed)), hex(framed));
    }
  }
}

struct CraftedCase {
  const char* name;
  std::string bytes;
};

class GbkCrafted : public ::testing::TestWithParam<CraftedCase> {};

TEST_P(GbkCrafted, RoundTrips) {
  EXPECT_EQ(hex(roundTrip(GetParam().bytes)), hex(GetParam().bytes));
}

// The s suffix makes a std::string of the literal's full length; without it ZeroInside would end
// after D6 and lose its last two bytes.
INSTANTIATE_TEST_SUITE_P(
    Bytes, GbkCrafted,
    ::testing::Values(CraftedCase{"Empty", ""}, CraftedCase{"LoneLeadAtEnd", "abc\xD6"s},
                      CraftedCase{"LoneLeadAlone", "\x81"s}, CraftedCase{"Byte80", "\x80"s},
                      CraftedCase{"ByteFF", "\xFF"s}, CraftedCase{"LeadWithControlTrail", "\xD6\x0A"s},
                      CraftedCase{"LeadWith7F", "\xD6\x7F"s}, CraftedCase{"LeadWithFF", "\xD6\xFF"s},
                      CraftedCase{"TwoLeads", "\xD6\xD6"s}, CraftedCase{"ZeroInside", "\xD6\0\xD0"s},
                      CraftedCase{"ValidThenInvalid", "\xD6\xD0\xFF\xD6"s},
                      CraftedCase{"RawRunOfHighBytes", "\xFF\xFE\xFD\x80\x81"s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GbkLossless, RandomBytes) {
  std::mt19937 rng(936);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> highByte(0x80, 0xFF);
  std::uniform_int_distribution<int> length(0, 80);
  for (int i = 0; i < 3000; ++i) {
    std::string bytes(static_cast<std::size_t>(length(rng)), '\0');
    // Half the buffers only high bytes, where the double-byte cases live.
    for (char& b : bytes) b = static_cast<char>(i % 2 ? byte(rng) : highByte(rng));
    ASSERT_EQ(hex(roundTrip(bytes)), hex(bytes));
  }
}

TEST(GbkLossless, InvalidBytesDecodeToTheReservedCodePoints) {
  // A raw byte b decodes to 0xEF00 + b: 0x81 gives U+EF81 and 0xFF gives U+EFFF. The byte after an
  // invalid lead is not swallowed, so 7F follows as itself.
  EXPECT_EQ(qh::gbk::decode("\xFF"s), u"\uEFFF");
  EXPECT_EQ(qh::gbk::decode("\x81"s), u"\uEF81");
  EXPECT_EQ(qh::gbk::decode("a\xD6\x7F"s), u"a\uEFD6\x7F");
  EXPECT_EQ(*qh::gbk::encode(u"\uEF81\uEFFF"), "\x81\xFF"s);
}

// Windows's code page 936 decodes its user-defined areas to private-use
// characters; the C library's GBK calls them invalid. Both systems keep them as
// raw bytes, so a file reads alike everywhere (and under wine this runs against
// MultiByteToWideChar).
struct UserDefinedCase {
  const char* name;
  std::string pair;
};

class GbkUserDefinedArea : public ::testing::TestWithParam<UserDefinedCase> {};

// The lead byte stays a raw byte; the second one is read on its own (an ASCII
// letter below 0x80, a raw byte above).
TEST_P(GbkUserDefinedArea, StaysTwoSeparateBytes) {
  const std::string& pair = GetParam().pair;
  const auto second = static_cast<unsigned char>(pair[1]);
  const std::u16string text = qh::gbk::decode(pair);
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[0], qh::gbk::kRawByteBase + (static_cast<unsigned char>(pair[0]) - 0x80));
  EXPECT_EQ(text[1], second < 0x80 ? second : qh::gbk::kRawByteBase + (second - 0x80));
  EXPECT_EQ(hex(roundTrip(pair)), hex(pair));
  // Only the first byte's escape is compared, as the second byte may be printable and then has
  // none. For AA A1 the first two hex digits make the text \xAA.
  EXPECT_EQ(qh::gbk::gbkToUtf8(pair, true).substr(0, 4), "\\x" + hex(pair).substr(0, 2));
}

// Corners of the three areas: leads AA to AF and F8 to FE with second bytes A1 to FE, and leads A1
// to A7 with 40 to A0. An area drawn too small would show at these pairs.
INSTANTIATE_TEST_SUITE_P(Areas, GbkUserDefinedArea,
                         ::testing::Values(UserDefinedCase{"AAA1First", "\xAA\xA1"s},
                                           UserDefinedCase{"AFFELast", "\xAF\xFE"s},
                                           UserDefinedCase{"F8A1First", "\xF8\xA1"s},
                                           UserDefinedCase{"FEFELast", "\xFE\xFE"s},
                                           UserDefinedCase{"A140First", "\xA1\x40"s},
                                           UserDefinedCase{"A7A0Last", "\xA7\xA0"s},
                                           UserDefinedCase{"A560InTheMiddle", "\xA5\x60"s}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GbkUserDefinedArea, PrivateUseCharactersHaveNoGbkForm) {
  // Code page 936 maps its areas from U+E000 on: 6 rows of 94 end at U+E233, so the second area
  // starts at U+E234; 7 more rows of 94 bring the third to U+E4C6, and 7 rows of 96 end it at
  // U+E765. Encoding these to pairs would break the round trip, as such a pair decodes to two
  // separate characters.
  for (char32_t cp : {U'\uE000', U'\uE234', U'\uE4C6', U'\uE765'}) {
    EXPECT_FALSE(qh::gbk::canEncode(cp)) << std::hex << static_cast<unsigned>(cp);
    EXPECT_FALSE(qh::gbk::encode(std::u16string(1, static_cast<char16_t>(cp))));
  }
}

// The neighbours of the areas are ordinary characters on both systems.
TEST(GbkUserDefinedArea, NeighboursAreCharacters) {
  // B0 A1 follows AF FE, A1 A1 follows A1 A0 and F7 FE comes just before F8 A1, so an area drawn
  // too wide would swallow one of them.
  EXPECT_EQ(qh::gbk::decode("\xB0\xA1"s), u"\u554A");  // 啊, first of level 1
  EXPECT_EQ(qh::gbk::decode("\xA1\xA1"s), u"\u3000");  // ideographic space
  EXPECT_EQ(qh::gbk::decode("\xF7\xFE"s), u"\u9F44");  // 齄, last of level 2
}

TEST(GbkText, ChineseRoundTripsThroughUtf8) {
  const std::string utf8 = u8"中文显示名：测试，版本一";
  std::optional<std::u16string> text = qh::gbk::fromUtf8(utf8);
  ASSERT_TRUE(text);
  std::optional<std::string> bytes = qh::gbk::encode(*text);
  ASSERT_TRUE(bytes);
  // Twelve characters of two bytes each, the full-width colon and comma included.
  EXPECT_EQ(bytes->size(), 24u);
  EXPECT_EQ(hex(bytes->substr(0, 4)), "D6 D0 CE C4 ");  // 中文
  EXPECT_EQ(qh::gbk::toUtf8(qh::gbk::decode(*bytes)), utf8);
  EXPECT_EQ(qh::gbk::gbkToUtf8(*bytes, true), utf8);
}

TEST(GbkText, DisplayEscapesOnlyInvalidBytes) {
  EXPECT_EQ(qh::gbk::gbkToUtf8("a\xD6\xD0\xFF"s, true), u8"a中\\xFF");
  EXPECT_EQ(qh::gbk::gbkToUtf8("\x81"s, true), "\\x81");
  EXPECT_EQ(qh::gbk::gbkToUtf8("a\xFF"s, false), u8"a\uFFFD");
}

struct EncodeCase {
  const char* name;
  char32_t codePoint;
  std::size_t length;  // 0: GBK has no form for it
};

class GbkCanEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(GbkCanEncode, Character) {
  const EncodeCase c = GetParam();
  EXPECT_EQ(qh::gbk::encodedLength(c.codePoint), c.length);
  EXPECT_EQ(qh::gbk::canEncode(c.codePoint), c.length != 0);
}

INSTANTIATE_TEST_SUITE_P(Characters, GbkCanEncode,
                         ::testing::Values(EncodeCase{"Ascii", U'A', 1}, EncodeCase{"Han", U'中', 2},
                                           EncodeCase{"EAcute", U'\u00E9', 2},  // pinyin letters are in GBK
                                           EncodeCase{"AGrave", U'\u00C0', 0}, EncodeCase{"NTilde", U'\u00F1', 0},
                                           EncodeCase{"Hangul", U'\uD55C', 0}, EncodeCase{"Emoji", U'\U0001F600', 0},
                                           EncodeCase{"RawByte", U'\uEF90', 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GbkEncode, RefusesTextWithACharacterGbkCannotHold) {
  // One character without a GBK form makes encode refuse the whole text, even where the rest has
  // one, so a caller does not get a text with characters missing.
  for (const char* utf8 : {u8"名字😀", u8"\u00C0 la carte", u8"\uD55C"}) {
    std::optional<std::u16string> text = qh::gbk::fromUtf8(utf8);
    ASSERT_TRUE(text) << utf8;
    EXPECT_FALSE(qh::gbk::encode(*text)) << utf8;
  }
  EXPECT_EQ(*qh::gbk::encode(*qh::gbk::fromUtf8(u8"caf\u00E9")), "caf\xA8\xA6"s);
}

TEST(GbkUtf8, InvalidUtf8IsRefused) {
  // In turn: a byte UTF-8 does not use, a sequence cut short, an overlong zero, the surrogate
  // U+D800, the value 0x110000 just past the last code point, and a continuation byte with no
  // start.
  for (const std::string& bad : {"\xFF"s, "\xC3"s, "\xC0\x80"s, "\xED\xA0\x80"s, "\xF4\x90\x80\x80"s, "a\x80"s}) {
    EXPECT_FALSE(qh::gbk::fromUtf8(bad)) << hex(bad);
  }
  EXPECT_EQ(*qh::gbk::fromUtf8("\xF0\x9F\x98\x80"s), u"\U0001F600");
}

struct FitCase {
  const char* name;
  std::string bytes;
  std::size_t maxBytes;
  std::size_t expected;
};

class GbkFitPrefix : public ::testing::TestWithParam<FitCase> {};

TEST_P(GbkFitPrefix, Length) {
  const FitCase& c = GetParam();
  EXPECT_EQ(qh::gbk::fitPrefix(c.bytes, c.maxBytes), c.expected);
}

// Whether a high byte begins a pair depends on the bytes before it: in FF D6 D0 with room for 2,
// FF stands alone and D6 D0 would be split, so 1 byte is kept. After "a", 81 7F is no pair, so the
// cut between them is allowed and 2 are kept. A lone lead at the end stays when everything fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, GbkFitPrefix,
    ::testing::Values(FitCase{"Fits", "abc", 5, 3}, FitCase{"AsciiCut", "abcdef", 4, 4},
                      FitCase{"PairWhole", "\xD6\xD0\xCE\xC4"s, 2, 2}, FitCase{"PairWouldSplit", "\xD6\xD0\xCE\xC4"s, 3, 2},
                      FitCase{"PairAfterAscii", "a\xD6\xD0"s, 2, 1}, FitCase{"ZeroRoom", "\xD6\xD0"s, 0, 0},
                      FitCase{"SplitAtOne", "\xD6\xD0"s, 1, 0},
                      FitCase{"FittingLoneLeadKept", "ab\xD6"s, 3, 3},
                      FitCase{"LeadWithInvalidTrail", "a\x81\x7F"s, 2, 2},
                      FitCase{"HighByteOnItsOwn", "\xFF\xD6\xD0"s, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// On any bytes the kept prefix decodes to the first characters of the whole:
// no character is cut in two, and at most one byte of room is left unused.
TEST(GbkFitPrefix, NeverSplitsAPairOnRandomBytes) {
  std::mt19937 rng(2312);
  // Starting at 0x40, the lowest second byte of a pair, makes pairs frequent, and with them cuts
  // that fall inside one.
  std::uniform_int_distribution<int> byte(0x40, 0xFF);
  std::uniform_int_distribution<int> length(0, 40);
  for (int i = 0; i < 3000; ++i) {
    std::string bytes(static_cast<std::size_t>(length(rng)), '\0');
    for (char& b : bytes) b = static_cast<char>(byte(rng));
    const std::size_t maxBytes = static_cast<std::size_t>(length(rng));
    const std::size_t kept = qh::gbk::fitPrefix(bytes, maxBytes);
    ASSERT_LE(kept, std::min(maxBytes, bytes.size()));
    // Stepping back from a split pair costs one byte: two pairs with room for 3 keep 2, and 2 + 1
    // reaches 3.
    ASSERT_GE(kept + 1, std::min(maxBytes, bytes.size()));
    const std::u16string whole = qh::gbk::decode(bytes);
    const std::u16string part = qh::gbk::decode(bytes.substr(0, kept));
    // Had the cut split a pair, its lead would decode alone to a raw byte character and differ
    // from the character in the whole.
    ASSERT_EQ(whole.substr(0, part.size()), part) << hex(bytes) << " max " << maxBytes;
  }
}

}  // namespace
