#include "cli/json_writer.h"

#include "platform/codepage/gbk.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace qh::cli {

namespace {
// The bytes that go between the quotes as they are, whatever surrounds them:
// printable ASCII but the quote and the backslash.
struct PlainBytes {
  bool plain[256] = {};
  constexpr PlainBytes() {
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  }
};
constexpr PlainBytes kPlain;

bool isPlain(std::string_view text) {
  for (char c : text) {
    if (!kPlain.plain[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

bool isAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Valid UTF-8 between the quotes with nlohmann's escapes: the short ones where
// JSON has them, \u00xx for the other control characters, everything else as it is.
void appendEscaped(std::string& out, std::string_view text) {
  static const char* kHex = "0123456789abcdef";
  std::size_t plainFrom = 0;  // the run of bytes that go as they are
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.data() + plainFrom, i - plainFrom);
    plainFrom = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  out.append(text.data() + plainFrom, text.size() - plainFrom);
}

// Room for `n` more bytes at the end of `out`, returned for writing in place: one
// call per piece instead of one per character.
char* grow(std::string& out, std::size_t n) {
  const std::size_t at = out.size();
  out.resize(at + n);
  return out.data() + at;
}
}  // namespace

void JsonWriter::newLine(int depth) {
  // A line break and the indentation of the deepest nesting we write, taken in part.
  static const std::string kBreak = '\n' + std::string(64, ' ');
  const auto spaces = static_cast<std::size_t>(2 * depth);
  if (spaces < kBreak.size()) {
    out_.append(kBreak, 0, 1 + spaces);
    return;
  }
  out_ += '\n';
  out_.append(spaces, ' ');
}

void JsonWriter::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (open_ == 0) return;
  // An array member.
  if (hasMember()) out_ += ',';
  markMember();
  newLine(depth_);
}

void JsonWriter::key(std::string_view name) {
  if (hasMember()) out_ += ',';
  markMember();
  newLine(depth_);
  quoted(name);
  out_ += ": ";
  afterKey_ = true;
}

void JsonWriter::open(char bracket) {
  beforeValue();
  out_ += bracket;
  if (open_ == 64) throw std::logic_error("JSON nested more than 64 levels");
  ++open_;
  any_ &= ~(std::uint64_t{1} << (open_ - 1));
  ++depth_;
}

void JsonWriter::close(char bracket) {
  --depth_;
  if (hasMember()) newLine(depth_);
  out_ += bracket;
  --open_;
}

void JsonWriter::beginObject() { open('{'); }
void JsonWriter::endObject() { close('}'); }
void JsonWriter::beginArray() { open('['); }
void JsonWriter::endArray() { close(']'); }

void JsonWriter::quoted(std::string_view text) {
  if (isPlain(text)) {
    // Most texts: names, hexadecimal, ASCII values.
    char* p = grow(out_, text.size() + 2);
    p[0] = '"';
    text.copy(p + 1, text.size());
    p[text.size() + 1] = '"';
    return;
  }
  if (!isAscii(text) && !gbk::fromUtf8(text)) {
    // Bytes that are not UTF-8: nlohmann's own replacement, as it always was.
    out_ += nlohmann::ordered_json(std::string(text)).dump(-1, ' ', false,
                                                           nlohmann::ordered_json::error_handler_t::replace);
    return;
  }
  out_ += '"';
  appendEscaped(out_, text);
  out_ += '"';
}

void JsonWriter::string(std::string_view text) {
  beforeValue();
  quoted(text);
}

void JsonWriter::hexString(std::string_view bytes) {
  static const char* kDigits = "0123456789abcdef";
  beforeValue();
  char* p = grow(out_, 2 * bytes.size() + 2);
  *p++ = '"';
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    *p++ = kDigits[b >> 4];
    *p++ = kDigits[b & 0xF];
  }
  *p = '"';
}

void JsonWriter::number(std::uint64_t value) {
  beforeValue();
  char digits[20];
  out_.append(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
}

void JsonWriter::boolean(bool value) {
  beforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::null() {
  beforeValue();
  out_ += "null";
}

}  // namespace qh::cli
