#include "cli/file_label.h"

#include "cli/text_display.h"
#include "platform/codepage/gbk.h"

namespace qh::cli {

namespace {
void appendEscaped(std::string& out, unsigned char value) {
  static const char* kDigits = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[value >> 4];
  out += kDigits[value & 0xF];
}

// The length of the UTF-8 sequence at `i`, 0 when none starts there.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  if (n > 1 && !gbk::fromUtf8(s.substr(i, n))) return 0;
  return n;
}
}  // namespace

std::string fileForTerminal(std::string_view path) {
  std::string out;
  for (std::size_t i = 0; i < path.size();) {
    const auto b = static_cast<unsigned char>(path[i]);
    const std::size_t n = utf8Length(path, i);
    if (n == 0 || b < 0x20 || b == 0x7F) {
      appendEscaped(out, b);
      ++i;
    } else {
      out.append(path.substr(i, n));
      i += n;
    }
  }
  return out;
}

void putFile(nlohmann::ordered_json& object, const std::string& path) {
  object["file"] = path;
  if (!gbk::fromUtf8(path)) object["fileRaw"] = lowerHex(path);
}

std::string dumpJson(const nlohmann::ordered_json& document) {
  return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonArrayWriter::add(const nlohmann::ordered_json& object) {
  out_ << (any_ ? ",\n  " : "[\n  ");
  any_ = true;
  const std::string text = dumpJson(object);
  std::size_t from = 0;
  for (std::size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', from)) {
    out_.write(text.data() + from, static_cast<std::streamsize>(nl + 1 - from));
    out_ << "  ";
    from = nl + 1;
  }
  out_.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
}

void JsonArrayWriter::finish() { out_ << (any_ ? "\n]\n" : "[]\n"); }

}  // namespace qh::cli
