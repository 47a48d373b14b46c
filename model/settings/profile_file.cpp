#include "model/settings/profile_file.h"

#include "header/conversions.h"
#include "model/settings/profile_edit.h"
#include "model/settings/profile_lookup.h"

#include "platform/codepage/gbk.h"
#include "platform/os/settings_file_access.h"

#include <optional>

namespace qh::profile {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool startsWithUtf8Bom(std::string_view bytes) { return bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom; }

// GBK bytes (names and values as the program holds them) in UTF-8. A byte that
// is not GBK goes as the private-use character that stands for it, so that it
// reads back as the same byte (U+FFFD would read back as nothing GBK holds).
std::string utf8FromGbk(std::string_view gbkBytes) { return gbk::toUtf8(gbk::decode(gbkBytes)); }

// The reader's cut may end a long value inside a UTF-8 character: that part is
// not the value's, and goes.
std::string_view withoutCutCharacter(std::string_view utf8) {
  if (utf8.size() + 1 < kMaxValueBytes) return utf8;
  std::size_t start = utf8.size();
  for (int back = 0; back < 3 && start > 0 && (static_cast<unsigned char>(utf8[start - 1]) & 0xC0) == 0x80; ++back) --start;
  if (start == 0) return utf8;
  const auto lead = static_cast<unsigned char>(utf8[start - 1]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return utf8.size() - (start - 1) < length ? utf8.substr(0, start - 1) : utf8;
}

// UTF-8 from the file in GBK; nullopt when it is not UTF-8 or GBK cannot hold it
// (a character GBK has no form for never enters a box).
std::optional<std::string> gbkFromUtf8(std::string_view utf8) {
  const std::optional<std::u16string> text = gbk::fromUtf8(withoutCutCharacter(utf8));
  return text ? gbk::encode(*text) : std::nullopt;
}

// The file's encoding, told by its byte order mark, or else by its bytes.
enum class Encoding { gbk, utf8WithMark, utf8, utf16le, utf16be };

constexpr std::string_view kUtf16leMark = "\xFF\xFE";
constexpr std::string_view kUtf16beMark = "\xFE\xFF";

bool isAscii(std::string_view bytes) {
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Chinese text as a GBK editor writes it: every byte above ASCII is part of a
// character of GB2312's rows (lead A1-F7, trail A1-FE). UTF-8 Chinese seldom
// pairs up so: its second and third bytes lie at 80-BF.
bool isPlainGbkText(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) continue;
    if (lead < 0xA1 || lead > 0xF7 || i + 1 >= bytes.size()) return false;
    const auto trail = static_cast<unsigned char>(bytes[++i]);
    if (trail < 0xA1 || trail > 0xFE) return false;
  }
  return true;
}

// The file as the profile rules see it: the GBK bytes as they are, anything else
// as UTF-8 text (`valid` false for a file marked UTF-16 that is none).
struct FileText {
  Encoding encoding = Encoding::gbk;
  std::string body;  // after the mark; UTF-8 unless encoding is gbk
  bool valid = true;
  bool isGbk() const { return encoding == Encoding::gbk; }
};

std::optional<std::string> utf8FromUtf16(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]), second = static_cast<unsigned char>(bytes[2 * i + 1]);
    text[i] = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF, low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
    if (low || (high && (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF))) return std::nullopt;
    if (high) ++i;
  }
  return gbk::toUtf8(text);
}

std::string utf16FromUtf8(std::string_view utf8, bool bigEndian) {
  const std::optional<std::u16string> text = gbk::fromUtf8(utf8);
  std::string bytes(bigEndian ? kUtf16beMark : kUtf16leMark);
  if (!text) return bytes;  // not reached: the body is UTF-8 the program made
  for (char16_t unit : *text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

FileText fileText(const std::string& bytes) {
  const std::string_view all(bytes);
  if (startsWithUtf8Bom(all)) return {Encoding::utf8WithMark, bytes.substr(kUtf8Bom.size())};
  for (const bool bigEndian : {false, true}) {
    const std::string_view mark = bigEndian ? kUtf16beMark : kUtf16leMark;
    if (all.substr(0, 2) != mark) continue;
    std::optional<std::string> utf8 = utf8FromUtf16(all.substr(2), bigEndian);
    return {bigEndian ? Encoding::utf16be : Encoding::utf16le, utf8.value_or(std::string()), utf8.has_value()};
  }
  if (!isAscii(all) && !isPlainGbkText(all) && gbk::fromUtf8(all)) return {Encoding::utf8, bytes};
  return {Encoding::gbk, bytes};
}

// The file's bytes for `text` with `body` as its new content, in its own encoding.
std::string fileBytes(const FileText& text, const std::string& body) {
  switch (text.encoding) {
    case Encoding::gbk:
    case Encoding::utf8: return body;
    case Encoding::utf8WithMark: return std::string(kUtf8Bom) + body;
    case Encoding::utf16le: return utf16FromUtf8(body, false);
    case Encoding::utf16be: return utf16FromUtf8(body, true);
  }
  return body;
}

}  // namespace

ProfileWriteError::ProfileWriteError(const std::string& path)
    : MrpError("Unable to write to " + path), path_(path) {}

ProfileWriteError::ProfileWriteError(const std::string& path, const std::string& reason)
    : MrpError(reason.empty() ? "Unable to write to " + path : "Unable to write to " + path + ": " + reason),
      path_(path),
      reason_(reason) {}

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

ProfileValue ProfileFile::lookUp(std::string_view section, std::string_view key) const {
  // What cannot be read safely (see settings_file_access.h) reads like an empty file.
  const FileText text = fileText(os::readSettingsFile(path_).value_or(std::string()));
  if (!text.valid) return {std::nullopt, ValueTrouble::notText};
  if (text.isGbk()) return {lookUpValue(text.body, section, key)};
  const std::optional<std::string> value = lookUpValue(text.body, utf8FromGbk(section), utf8FromGbk(key));
  if (!value) return {};
  std::optional<std::string> gbkValue = gbkFromUtf8(*value);
  return gbkValue ? ProfileValue{std::move(gbkValue)} : ProfileValue{std::nullopt, ValueTrouble::notGbk};
}

std::string ProfileFile::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
  std::optional<std::string> value = lookUp(section, key).value;
  return value ? *value : std::string(defaultValue);
}

std::int32_t ProfileFile::readInteger(std::string_view section, std::string_view key,
                                      std::int32_t defaultValue) const {
  std::optional<std::string> text = lookUp(section, key).value;
  std::int32_t value;
  return text && qh::header::tryParseInt32(*text, &value) ? value : defaultValue;
}

// The file is rewritten in place through one handle, as Windows does: no temporary
// file, so a file the user may write in a folder they may not still takes the write,
// and the file keeps its owner, mode and links. It keeps its encoding and its mark.
void ProfileFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
  try {
    os::SettingsFileWriter file(path_);
    const FileText text = fileText(file.bytes());
    // Rewritten, a file that is no text would lose what it holds.
    if (!text.valid) throw ProfileWriteError(path_, "it is marked as UTF-16 but is no UTF-16 text; mend or remove it");
    if (text.isGbk()) {
      file.rewrite(withValue(text.body, section, key, value));
    } else {
      file.rewrite(fileBytes(text, withValue(text.body, utf8FromGbk(section), utf8FromGbk(key), utf8FromGbk(value))));
    }
    file.close();
  } catch (const os::SettingsFileError& e) {
    throw ProfileWriteError(path_, e.reason());
  }
}

}  // namespace qh::profile
