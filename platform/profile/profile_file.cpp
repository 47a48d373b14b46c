#include "platform/profile/profile_file.h"

#include "header/conversions.h"
#include "platform/profile/profile_edit.h"
#include "platform/profile/profile_lookup.h"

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

// The file as the profile rules see it. A file that begins with the UTF-8 byte
// order mark, as ordinary editors save it, is read in UTF-8; else in GBK.
struct FileText {
  bool utf8 = false;
  std::string body;  // after the mark
};

FileText fileText(const std::string& bytes) {
  if (startsWithUtf8Bom(bytes)) return {true, bytes.substr(kUtf8Bom.size())};
  return {false, bytes};
}

std::optional<std::string> lookUp(const ProfileFile& file, std::string_view section, std::string_view key) {
  // What cannot be read safely (see settings_file_access.h) reads like an empty file.
  const FileText text = fileText(os::readSettingsFile(file.path()).value_or(std::string()));
  if (!text.utf8) return lookUpValue(text.body, section, key);
  const std::optional<std::string> value = lookUpValue(text.body, utf8FromGbk(section), utf8FromGbk(key));
  return value ? gbkFromUtf8(*value) : std::nullopt;
}

}  // namespace

ProfileWriteError::ProfileWriteError(const std::string& path)
    : MrpError("Unable to write to " + path), path_(path) {}

ProfileWriteError::ProfileWriteError(const std::string& path, const std::string& reason)
    : MrpError(reason.empty() ? "Unable to write to " + path : "Unable to write to " + path + ": " + reason),
      path_(path),
      reason_(reason) {}

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

std::string ProfileFile::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
  std::optional<std::string> value = lookUp(*this, section, key);
  return value ? *value : std::string(defaultValue);
}

std::int32_t ProfileFile::readInteger(std::string_view section, std::string_view key,
                                      std::int32_t defaultValue) const {
  std::optional<std::string> text = lookUp(*this, section, key);
  std::int32_t value;
  return text && qh::header::tryParseInt32(*text, &value) ? value : defaultValue;
}

// The file is rewritten in place through one handle, as Windows does: no temporary
// file, so a file the user may write in a folder they may not still takes the write,
// and the file keeps its owner, mode and links. A UTF-8 file stays UTF-8, mark included.
void ProfileFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
  try {
    os::SettingsFileWriter file(path_);
    const FileText text = fileText(file.bytes());
    if (text.utf8) {
      file.rewrite(std::string(kUtf8Bom) +
                   withValue(text.body, utf8FromGbk(section), utf8FromGbk(key), utf8FromGbk(value)));
    } else {
      file.rewrite(withValue(text.body, section, key, value));
    }
    file.close();
  } catch (const os::SettingsFileError& e) {
    throw ProfileWriteError(path_, e.reason());
  }
}

}  // namespace qh::profile
