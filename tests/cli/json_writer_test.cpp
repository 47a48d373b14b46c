// The JSON writer against nlohmann's dump(2) of the same document: the commands'
// output must stay byte for byte what it was when nlohmann wrote it.
#include "cli/file_label.h"
#include "cli/json_writer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using qh::cli::JsonWriter;

std::string nlohmannText(const Json& document) { return document.dump(2, ' ', false, Json::error_handler_t::replace); }

struct TextCase {
  const char* name;
  std::string text;
};

// GoogleTest finds this by argument type and prints the short name; without it a failing case
// would be shown as the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class JsonWriterText : public testing::TestWithParam<TextCase> {};

// The text serves as a key and as an array member, so one case checks the escaping in both places.
TEST_P(JsonWriterText, IsWrittenAsNlohmannWritesIt) {
  const std::string& text = GetParam().text;
  std::string out;
  JsonWriter json(out);
  json.beginObject();
  json.key(text);
  json.beginArray();
  json.string(text);
  json.endArray();
  json.endObject();
  json.finish();
  Json expected = Json::object();
  expected[text] = Json::array({text});
  EXPECT_EQ(out, nlohmannText(expected));
}

// Gives 33 bytes, 0x00 to 0x1F and then 0x7F. Appending char by char keeps the zero byte, which
// would end a C string literal.
std::string allControlBytes() {
  std::string s;
  for (int c = 0; c < 0x20; ++c) s += static_cast<char>(c);
  return s + "\x7F";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonWriterText,
    testing::Values(TextCase{"Empty", ""}, TextCase{"PlainAscii", "start.mr"},
                    TextCase{"QuoteBackslashSlash", "a\"b\\c/d"}, TextCase{"ControlBytes", allControlBytes()},
                    TextCase{"LineBreaks", "a\r\nb\nc\r"}, TextCase{"Chinese", u8"显示名：作者"},
                    TextCase{"FourByteCharacter", "\xF0\x9F\x98\x80 x"},
                    TextCase{"LoneContinuationByte", "a\x80z"}, TextCase{"CutSequenceAtEnd", "ab\xE4\xB8"},
                    TextCase{"CutSequenceBeforeAscii", "\xE4\xB8z\x01"}, TextCase{"Overlong", "\xC0\x80/"},
                    TextCase{"Surrogate", "\xED\xA0\x80"}, TextCase{"PastUnicode", "\xF4\x90\x80\x80"},
                    TextCase{"GbkBytes", "\xD6\xD0\xCE\xC4\"\x81"}, TextCase{"RawByteFF", "\xFF\xFE\x01"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Texts are tested for bytes that need escaping eight at a time: every such byte
// must be found wherever it stands in the word, and plain bytes around it must
// not be mistaken for one.
TEST(JsonWriterText, EscapesEveryByteThatNeedsItAtEveryPlace) {
  // The last eight bytes are close neighbours of the special ones: ! and # stand on either side of
  // the quote (0x22), [ and ] on either side of the backslash (0x5C), the space follows 0x1F and ~
  // precedes 0x7F. A range test that is off by one shows up here.
  const std::string plain = "abcdefghABCDEFGH~ !#[]{}";
  // Every length up to three words: short texts are read in other ways than long ones.
  for (std::size_t length = 1; length <= plain.size(); ++length) {
    for (char special : {'"', '\\', '\x00', '\x01', '\x1F', '\x7F', '\x80', '\xFF'}) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string text = plain.substr(0, length);
        text[at] = special;
        std::string out;
        {
          // The writer must be gone before out is compared, since it may hold spare room in the
          // string until it ends.
          JsonWriter json(out);
          json.string(text);
        }
        EXPECT_EQ(out, Json(text).dump(2, ' ', false, Json::error_handler_t::replace))
            << "byte " << static_cast<int>(static_cast<unsigned char>(special)) << " at " << at << " of " << length;
      }
    }
  }
}

TEST(JsonWriterLayout, NestedEmptyAndScalarValuesAreLaidOutAsNlohmannLaysThemOut) {
  std::string out;
  JsonWriter json(out);
  json.beginObject();
  json.key("empty object");
  json.beginObject();
  json.endObject();
  json.key("empty array");
  json.beginArray();
  json.endArray();
  json.key("numbers");
  json.beginArray();
  json.number(0);
  json.number(4294967295u);
  json.number(std::numeric_limits<std::uint64_t>::max());
  json.endArray();
  json.key("flags");
  json.beginObject();
  json.key("yes");
  json.boolean(true);
  json.key("no");
  json.boolean(false);
  json.key("none");
  json.null();
  json.endObject();
  json.key("objects");
  json.beginArray();
  json.beginObject();
  json.key("a");
  // Gives "a": [[]], an empty array as the single member of another, so the inner one stays on one
  // line while the outer one is broken up.
  json.beginArray();
  json.beginArray();
  json.endArray();
  json.endArray();
  json.endObject();
  json.beginObject();
  json.endObject();
  json.endArray();
  json.endObject();
  json.finish();

  // ordered_json keeps the order of insertion, so these assignments must follow the order of the
  // key() calls above.
  Json expected;
  expected["empty object"] = Json::object();
  expected["empty array"] = Json::array();
  expected["numbers"] = Json::array({0u, 4294967295u, std::numeric_limits<std::uint64_t>::max()});
  expected["flags"] = {{"yes", true}, {"no", false}, {"none", nullptr}};
  expected["objects"] = Json::array({Json{{"a", Json::array({Json::array()})}}, Json::object()});
  EXPECT_EQ(out, nlohmannText(expected));
}

TEST(JsonWriterLayout, HexStringsAndDeepNestingAreLaidOutAsNlohmannLaysThemOut) {
  std::string allBytes;
  for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
  std::string hex;
  for (int b = 0; b < 256; ++b) {
    static const char* kDigits = "0123456789abcdef";
    // The high half of the byte goes first: 0xA5 gives a, then 5.
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0xF];
  }
  // Forty levels, each container with and without members, so every level's
  // "has a member" mark is set and cleared on its own.
  constexpr int kDepth = 40;
  std::string out;
  JsonWriter json(out);
  json.beginArray();
  for (int level = 1; level < kDepth; ++level) {
    // Even levels put a string before the nested array. Level 2 takes all 256 byte values, the
    // later even levels an empty string, which must still come out as a pair of quotes.
    if (level % 2 == 0) json.hexString(level == 2 ? allBytes : "");
    json.beginArray();
    json.beginObject();
    json.endObject();
  }
  // Closes 39 arrays and leaves the outermost open, so the hex string that follows becomes its
  // last member.
  for (int level = 1; level < kDepth; ++level) json.endArray();
  json.hexString("\x01\xFE");
  json.endArray();
  json.finish();

  Json expected = Json::array();
  Json* innermost = &expected;
  for (int level = 1; level < kDepth; ++level) {
    if (level % 2 == 0) innermost->push_back(level == 2 ? hex : "");
    innermost->push_back(Json::array({Json::object()}));
    // The pointer stays valid because later pushes go into the array it points to, not into the
    // parent that holds that array. After the loop it is not used again, so the push into expected
    // may move its members.
    innermost = &innermost->back();
  }
  expected.push_back("01fe");
  EXPECT_EQ(out, nlohmannText(expected));
}

TEST(JsonWriterLayout, KeepsWhatTheStringHeldAndEndsExactlyWhereTheTextEnds) {
  // The writer takes room ahead in the string; at its end the string holds the
  // earlier bytes and the text, nothing more, however much room was taken.
  const std::string longText(5000, 'x');
  std::string out = "before ";
  {
    JsonWriter json(out);
    json.beginArray();
    json.string(longText);
    json.number(7);
    json.endArray();
  }
  EXPECT_EQ(out, "before " + nlohmannText(Json::array({longText, 7})));
}

TEST(JsonWriterLayout, NamesQuotedAheadAreWrittenAsNamesQuotedOnTheSpot) {
  // Each literal becomes a std::string, so name + "2" below can be formed. That second key checks
  // a quoted name that follows a comma.
  for (const std::string name : {"file", "", "a\"b\\c", u8"显示名", "tab\there", "bad\xFF"}) {
    std::string ahead, onTheSpot;
    {
      JsonWriter json(ahead);
      json.beginObject();
      json.key(qh::cli::JsonName(name));
      json.number(1);
      json.key(qh::cli::JsonName(name + "2"));
      json.null();
      json.endObject();
    }
    {
      JsonWriter json(onTheSpot);
      json.beginObject();
      json.key(name);
      json.number(1);
      json.key(name + "2");
      json.null();
      json.endObject();
    }
    EXPECT_EQ(ahead, onTheSpot) << name;
  }
}

TEST(JsonArrayWriter, WritesTheArrayAsNlohmannWritesItWhole) {
  // 2,000 objects pass the size at which the gathered output goes out in pieces.
  for (int count : {0, 1, 3, 2000}) {
    std::ostringstream out;
    // The output gathers text before passing it to the stream, so flush() has to come after
    // finish() and before out.str() is read.
    qh::cli::BatchedOutput output(out);
    qh::cli::JsonArrayWriter all(output);
    Json expected = Json::array();
    for (int i = 0; i < count; ++i) {
      // add() hands the callback a writer, and the callback writes exactly one value, the object.
      // With a count of 0 it never runs and finish() alone must give the empty array.
      all.add([&](JsonWriter& json) {
        json.beginObject();
        qh::cli::putFile(json, i == 1 ? std::string("bad\xFF.mrp") : "f" + std::to_string(i));
        json.key("list");
        json.beginArray();
        json.number(static_cast<std::uint64_t>(i));
        json.endArray();
        json.endObject();
      });
      Json object;
      object["file"] = i == 1 ? std::string("bad\xFF.mrp") : "f" + std::to_string(i);
      // The hex is the whole name, 62 61 64 for "bad", then ff, then ".mrp". It is inserted
      // between file and list because the order of members counts in the comparison.
      if (i == 1) object["fileRaw"] = "626164ff2e6d7270";
      object["list"] = Json::array({i});
      expected.push_back(object);
    }
    all.finish();
    output.flush();
    EXPECT_EQ(out.str(), nlohmannText(expected) + "\n") << count << " objects";
  }
}

}  // namespace
