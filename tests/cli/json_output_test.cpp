// The JSON array printed a member at a time is the text nlohmann's dump(2) gives
// for the whole array, and names that are not UTF-8 keep their bytes.
#include "cli/json_output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using qh::cli::Json;

// Feeds the members one at a time. An empty array gives no add() call, so finish() alone must
// produce the brackets.
std::string printed(const Json& array) {
  std::ostringstream out;
  qh::cli::JsonArrayPrinter printer(out);
  for (const Json& member : array) printer.add(member);
  printer.finish();
  return out.str();
}

TEST(JsonArrayPrinter, PrintsWhatDumpPrintsForTheWholeArray) {
  const Json arrays[] = {
      Json::array(),
      Json::array({Json::object()}),
      Json::array({Json{{"file", "a"}, {"entries", Json::array()}, {"raw", Json::object()}}}),
      Json::array({Json{{"file", "a\nb\"c"}, {"n", 1}, {"nested", Json{{"deeper", Json::array({1, nullptr, true})}}}},
                   Json{{"file", "b"}, {"ok", false}, {"problems", Json::array({"x", "y"})}}}),
  };
  for (const Json& array : arrays) {
    // The printer ends its text with a line break and dump does not, so one is appended to the
    // expected side.
    EXPECT_EQ(printed(array), array.dump(2, ' ', false, Json::error_handler_t::replace) + "\n") << array.dump();
  }
}

TEST(JsonArrayPrinter, ReplacesBytesThatAreNotUtf8) {
  // 0xFF cannot occur in UTF-8; it comes out as EF BF BD, the bytes of U+FFFD.
  EXPECT_EQ(printed(Json::array({Json{{"s", "a\xFF"}}})), "[\n  {\n    \"s\": \"a\xEF\xBF\xBD\"\n  }\n]\n");
}

TEST(PutFile, AddsTheRawBytesOnlyForANameThatIsNotUtf8) {
  Json utf8 = Json::object();
  qh::cli::putFile(utf8, u8"游戏.mrp");
  EXPECT_EQ(utf8.dump(), Json({{"file", u8"游戏.mrp"}}).dump());
  Json gbk = Json::object();
  qh::cli::putFile(gbk, "\xD3\xCE.mrp");
  // D3 opens a two-byte sequence that CE cannot continue. The hex covers the whole name, so
  // 2e6d7270 is ".mrp".
  EXPECT_EQ(gbk["fileRaw"], "d3ce2e6d7270");
}

TEST(HexOf, LowerCaseDigitsTwoPerByte) {
  // The explicit length keeps the leading zero byte from ending the text.
  EXPECT_EQ(qh::cli::hexOf(std::string("\x00\x0F\xA0\xFF", 4)), "000fa0ff");
  EXPECT_EQ(qh::cli::hexOf(""), "");
}

}  // namespace
