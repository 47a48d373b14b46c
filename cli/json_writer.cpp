#include "cli/json_writer.h"

#include "cli/byte_scan.h"
#include "platform/codepage/gbk.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace qh::cli {

namespace {
// The bytes that go between the quotes as they are, whatever surrounds them:
// printable ASCII but the quote and the backslash.
bool isPlain(std::string_view text) {
  return !anyByteMarked(text, [](std::uint64_t x) {
    return (x & kHighBits) | bytesBelow(x, 0x20) | bytesEqual(x, '"') | bytesEqual(x, '\\');
  });
}

bool isAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Valid UTF-8 between the quotes with nlohmann's escapes: the short ones where
// JSON has them, \u00xx for the other control characters, everything else as it is.
void appendEscaped(TextBuffer& out, std::string_view text) {
  static const char* kHex = "0123456789abcdef";
  std::size_t plainFrom = 0;  // the run of bytes that go as they are
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.substr(plainFrom, i - plainFrom));
    plainFrom = i + 1;
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default: {
        char* p = out.room(6);
        std::memcpy(p, "\\u00", 4);
        p[4] = kHex[c >> 4];
        p[5] = kHex[c & 0xF];
      }
    }
  }
  out.append(text.substr(plainFrom));
}

}  // namespace

namespace {
// A comma, a line break and the indentation of the deepest nesting we write, taken in part.
constexpr std::string_view kBreak =
    ",\n                                                                ";
static_assert(kBreak.size() == 2 + 64);
}  // namespace

void JsonWriter::newLine(int depth) {
  const auto spaces = static_cast<std::size_t>(2 * depth);
  if (spaces + 2 <= kBreak.size()) {
    raw(std::string_view(kBreak.data() + 1, 1 + spaces));
    return;
  }
  char* p = text_.room(1 + spaces);
  *p = '\n';
  std::fill(p + 1, p + 1 + spaces, ' ');
}

std::string_view JsonWriter::startMember(std::string& deeper) {
  const bool comma = hasMember();
  markMember();
  const auto spaces = static_cast<std::size_t>(2 * depth_);
  if (spaces + 2 <= kBreak.size()) return std::string_view(kBreak.data() + (comma ? 0 : 1), (comma ? 2 : 1) + spaces);
  deeper.assign(comma ? ",\n" : "\n");
  deeper.append(spaces, ' ');
  return deeper;
}

void JsonWriter::nextMember() {
  std::string deeper;
  raw(startMember(deeper));
}

void JsonWriter::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (open_ == 0) return;
  nextMember();  // an array member
}

void JsonWriter::key(std::string_view name) {
  nextMember();
  quoted(name);
  raw(": ");
  afterKey_ = true;
}

void JsonWriter::key(const JsonName& name) {
  // The separator and the quoted name in one piece of room.
  std::string deeper;
  const std::string_view separator = startMember(deeper);
  const std::string_view text = name.text();
  char* p = text_.room(separator.size() + text.size());
  TextBuffer::copy(p, separator);
  TextBuffer::copy(p + separator.size(), text);
  afterKey_ = true;
}

JsonName::JsonName(std::string_view name) {
  JsonWriter json(text_);
  json.string(name);  // outside any container: no separator before it
  json.raw(": ");
}

void JsonWriter::open(char bracket) {
  beforeValue();
  *text_.room(1) = bracket;
  if (open_ == 64) throw std::logic_error("JSON nested more than 64 levels");
  ++open_;
  any_ &= ~(std::uint64_t{1} << (open_ - 1));
  ++depth_;
}

void JsonWriter::close(char bracket) {
  --depth_;
  if (hasMember()) newLine(depth_);
  *text_.room(1) = bracket;
  --open_;
}

void JsonWriter::beginObject() { open('{'); }
void JsonWriter::endObject() { close('}'); }
void JsonWriter::beginArray() { open('['); }
void JsonWriter::endArray() { close(']'); }

void JsonWriter::quoted(std::string_view text) {
  if (isPlain(text)) {
    // Most texts: names, hexadecimal, ASCII values.
    char* p = text_.room(text.size() + 2);
    p[0] = '"';
    TextBuffer::copy(p + 1, text);
    p[text.size() + 1] = '"';
    return;
  }
  quotedWithEscapes(text);
}

// Out of line, so that the common case above stays a small function.
[[gnu::noinline]] void JsonWriter::quotedWithEscapes(std::string_view text) {
  if (!isAscii(text) && !gbk::fromUtf8(text)) {
    // Bytes that are not UTF-8: nlohmann's own replacement, as it always was.
    raw(nlohmann::ordered_json(std::string(text)).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    return;
  }
  text_.append('"');
  appendEscaped(text_, text);
  text_.append('"');
}

void JsonWriter::string(std::string_view text) {
  beforeValue();
  quoted(text);
}

namespace {
// The two lower-case hexadecimal digits of every byte value.
struct HexPairs {
  char pairs[256][2] = {};
  constexpr HexPairs() {
    const char* digits = "0123456789abcdef";
    for (int b = 0; b < 256; ++b) {
      pairs[b][0] = digits[b >> 4];
      pairs[b][1] = digits[b & 0xF];
    }
  }
};
constexpr HexPairs kHexPairs;
}  // namespace

void JsonWriter::hexString(std::string_view bytes) {
  beforeValue();
  char* p = text_.room(2 * bytes.size() + 2);
  *p++ = '"';
  for (char c : bytes) {
    std::memcpy(p, kHexPairs.pairs[static_cast<unsigned char>(c)], 2);
    p += 2;
  }
  *p = '"';
}

void JsonWriter::number(std::uint64_t value) {
  beforeValue();
  char digits[20];
  raw(std::string_view(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits)));
}

void JsonWriter::boolean(bool value) {
  beforeValue();
  raw(value ? "true" : "false");
}

void JsonWriter::null() {
  beforeValue();
  raw("null");
}

}  // namespace qh::cli
