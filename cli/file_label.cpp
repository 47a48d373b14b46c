#include "cli/file_label.h"

#include "cli/text_display.h"
#include "platform/codepage/gbk.h"

namespace qh::cli {

namespace {
void appendEscaped(TextBuffer& out, unsigned char value) {
  static const char* kDigits = "0123456789ABCDEF";
  char* p = out.room(4);
  p[0] = '\\';
  p[1] = 'x';
  p[2] = kDigits[value >> 4];
  p[3] = kDigits[value & 0xF];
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
  {
    TextBuffer text(out);
    appendFileForTerminal(text, path);
  }
  return out;
}

void appendFileForTerminal(TextBuffer& out, std::string_view path) {
  if (isPrintableAscii(path)) {
    out.append(path);
    return;
  }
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
}

namespace {
const JsonName kFile("file"), kFileRaw("fileRaw");
}  // namespace

void putFile(JsonWriter& object, std::string_view path) {
  object.key(kFile);
  object.string(path);
  if (!isPrintableAscii(path) && !gbk::fromUtf8(path)) {
    object.key(kFileRaw);
    object.hexString(path);
  }
}

void JsonArrayWriter::add(const std::function<void(JsonWriter&)>& write) {
  {
    JsonWriter writer(out_.text(), 1);
    writer.raw(any_ ? ",\n  " : "[\n  ");
    write(writer);
  }
  any_ = true;
  out_.gathered();
}

void JsonArrayWriter::finish() {
  out_.text() += any_ ? "\n]\n" : "[]\n";
  out_.gathered();
}

}  // namespace qh::cli
