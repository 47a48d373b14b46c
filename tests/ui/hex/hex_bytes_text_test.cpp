#include "model/hex/hex_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qh::hex {
namespace {

using namespace std::string_literals;

TEST(HexBytesText, BytesAsUpperCasePairs) {
  EXPECT_EQ(hexPairsText("MRP\x00\xff\x0a"s), "4D 52 50 00 FF 0A");
  EXPECT_EQ(hexPairsText(""), "");
}

struct TextCase {
  const char* name;
  std::string text;
  std::optional<std::string> bytes;  // nullopt: nothing is pasted
};

class BytesFromTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(BytesFromTextTest, PairsOrGbk) { EXPECT_EQ(bytesFromClipboardText(GetParam().text), GetParam().bytes); }

INSTANTIATE_TEST_SUITE_P(
    Cases, BytesFromTextTest,
    ::testing::Values(TextCase{"SpacedPairs", "4D 52 50", "MRP"}, TextCase{"LowerCaseAndBreaks", "ff\r\n0a\t00", "\xff\x0a\x00"s},
                      TextCase{"PairsWithoutSpaces", "4D5250", "MRP"},
                      TextCase{"OddDigitIsText", "4D 5", "4D 5"}, TextCase{"SplitPairIsText", "4 D", "4 D"},
                      TextCase{"NonHexIsText", "4G", "4G"}, TextCase{"OnlySpaceIsText", "  ", "  "},
                      // Text goes in as GBK, the bytes find looks for (杭州 is BA BC D6 DD).
                      TextCase{"ChineseAsGbk", "杭州", "\xBA\xBC\xD6\xDD"s},
                      TextCase{"MixedAsGbk", "a杭", "a\xBA\xBC"s},
                      TextCase{"NoGbkFormPastesNothing", "a😀", std::nullopt},
                      TextCase{"ThaiPastesNothing", "ก", std::nullopt}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// What a copy puts out, a paste of the text takes back exactly.
TEST(HexBytesText, RoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(bytesFromClipboardText(hexPairsText(all)), all);
}

}  // namespace
}  // namespace qh::hex
