#include "cli/json_writer.h"

#include "platform/codepage/gbk.h"

#include <nlohmann/json.hpp>

namespace qh::cli {

namespace {
// Text that goes between the quotes as it is: valid UTF-8 without control
// characters, quotes or backslashes. Anything else is escaped by nlohmann itself,
// which keeps its exact escapes and replacements.
bool needsNoEscape(std::string_view text) {
  bool ascii = true;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == '"' || c == '\\') return false;
    ascii &= c < 0x80;
  }
  return ascii || gbk::fromUtf8(text).has_value();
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
  out_ += any_.back() ? "," : "";
  any_.back() = true;
  newLine(depth_);
}

void JsonWriter::key(std::string_view name) {
  out_ += any_.back() ? "," : "";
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
  if (!needsNoEscape(text)) {
    out_ += nlohmann::ordered_json(std::string(text)).dump(-1, ' ', false,
                                                           nlohmann::ordered_json::error_handler_t::replace);
    return;
  }
  out_ += '"';
  out_.append(text);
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
