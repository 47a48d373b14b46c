#include "cli/json_writer.h"

#include "platform/codepage/gbk.h"

#include <nlohmann/json.hpp>

namespace qh::cli {

namespace {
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
}  // namespace

void JsonWriter::newLine(int depth) {
  out_ += '\n';
  out_.append(static_cast<std::size_t>(2 * depth), ' ');
}

void JsonWriter::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (any_.empty()) return;
  // An array member.
  if (any_.back()) out_ += ',';
  any_.back() = true;
  newLine(depth_);
}

void JsonWriter::key(std::string_view name) {
  if (any_.back()) out_ += ',';
  any_.back() = true;
  newLine(depth_);
  quoted(name);
  out_ += ": ";
  afterKey_ = true;
}

void JsonWriter::open(char bracket) {
  beforeValue();
  out_ += bracket;
  any_.push_back(false);
  ++depth_;
}

void JsonWriter::close(char bracket) {
  --depth_;
  if (any_.back()) newLine(depth_);
  out_ += bracket;
  any_.pop_back();
}

void JsonWriter::beginObject() { open('{'); }
void JsonWriter::endObject() { close('}'); }
void JsonWriter::beginArray() { open('['); }
void JsonWriter::endArray() { close(']'); }

void JsonWriter::quoted(std::string_view text) {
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

void JsonWriter::number(std::uint64_t value) {
  beforeValue();
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) out_ += digits[--n];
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
