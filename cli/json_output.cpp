/*
 * Builds the JSON parts the commands share and streams an array whose members are written as they
 * arrive; finish must follow the last add.
 */
#include "cli/json_output.h"

#include "platform/codepage/gbk.h"

namespace qh::cli {

std::string hexOf(std::string_view bytes) {
  static const char* kDigits = "0123456789abcdef";
  std::string text;
  text.reserve(2 * bytes.size());
  for (const char c : bytes) {
    // A plain char may be negative, which would index outside the digits.
    const auto b = static_cast<unsigned char>(c);
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
  }
  return text;
}

void putFile(Json& object, std::string_view path) {
  object["file"] = path;
  if (!gbk::fromUtf8(path)) object["fileRaw"] = hexOf(path);
}

void JsonArrayPrinter::add(const Json& member) {
  // With replace, invalid UTF-8 does not make dump throw.
  const std::string text = member.dump(2, ' ', false, Json::error_handler_t::replace);
  out_ << (empty_ ? "[\n  " : ",\n  ");
  empty_ = false;
  // One level deeper: JSON text holds line breaks only between its values, never
  // inside a string.
  std::size_t from = 0;
  // Each line after the first gets two more spaces, so a key at two ends up at four.
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
    out_.write(text.data() + from, static_cast<std::streamsize>(at + 1 - from));
    out_ << "  ";
    from = at + 1;
  }
  out_.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
}

void JsonArrayPrinter::finish() { out_ << (empty_ ? "[]\n" : "\n]\n"); }

}  // namespace qh::cli
