/*
 * Keeps a list of paths in numbered keys of one section, in an escaped form that survives the
 * reader's trimming and quote removal. The list functions work on vectors alone and leave the file
 * untouched; a caller reads the list, changes it and writes it back. Encoder and decoder share one
 * test for bytes that stand as themselves, so they agree on what must be escaped.
 */
#include "model/settings/recent_files.h"

#include <algorithm>

#include "model/settings/profile_lookup.h"

namespace qh::profile {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool keptAsItself(unsigned char byte) {
  // The reader strips blanks and enclosing quotes; "%" starts an escape.
  return byte > 0x20 && byte < 0x7F && byte != '%' && byte != '"' && byte != '\'';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string recentFileKey(std::size_t index) { return "File" + std::to_string(index + 1); }

// "a b%" becomes "a%20b%25". Byte 0xE6 gives "%E6": the high half 14 picks "E", the low half 6
// picks "6". The result can be three times as long as the path.
std::string encodeRecentPath(std::string_view path) {
  std::string value;
  value.reserve(path.size());
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (keptAsItself(byte)) {
      value += c;
    } else {
      value += '%';
      value += kHexDigits[byte >> 4];
      value += kHexDigits[byte & 0xF];
    }
  }
  return value;
}

std::optional<std::string> decodeRecentPath(std::string_view value) {
  std::string path;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto byte = static_cast<unsigned char>(value[i]);
    if (byte == '%') {
      // Both digits must lie inside the value: for "a%4", i is 1 and 1 + 2 reaches the size 3, so
      // it is refused.
      if (i + 2 >= value.size()) return std::nullopt;
      const int high = hexValue(value[i + 1]);
      const int low = hexValue(value[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      const char decoded = static_cast<char>(high * 16 + low);
      if (decoded == '\0') return std::nullopt;
      path += decoded;
      i += 2;
    } else if (keptAsItself(byte)) {
      path += value[i];
    } else {
      // The encoder would have escaped this byte, so the value did not come from it.
      return std::nullopt;
    }
  }
  if (path.empty()) return std::nullopt;
  return path;
}

std::vector<std::string> withRecentFile(std::vector<std::string> list, const std::string& path) {
  // Dropping the old place first means that reopening a file from a full list of ten loses no
  // other entry: ten become nine, then ten again.
  list = withoutRecentFile(std::move(list), path);
  list.insert(list.begin(), path);
  if (list.size() > kMaxRecentFiles) list.resize(kMaxRecentFiles);
  return list;
}

std::vector<std::string> withoutRecentFile(std::vector<std::string> list, const std::string& path) {
  list.erase(std::remove(list.begin(), list.end(), path), list.end());
  return list;
}

std::vector<std::string> readRecentFiles(const ProfileFile& settings) {
  std::vector<std::string> list;
  for (std::size_t i = 0; i < kMaxRecentFiles; ++i) {
    const ProfileValue found = settings.lookUp(kRecentSection, recentFileKey(i));
    // A value at the reader's limit may have been cut: its path is not trusted.
    if (!found.value || found.value->size() >= kMaxValueBytes) continue;
    const std::optional<std::string> path = decodeRecentPath(*found.value);
    // Of two equal paths the one with the lower number stays. Skipped keys leave no gap, so a
    // position in the list need not match its key number.
    if (path && std::find(list.begin(), list.end(), *path) == list.end()) list.push_back(*path);
  }
  return list;
}

void writeRecentFiles(ProfileFile& settings, const std::vector<std::string>& list) {
  std::vector<std::string> values;
  for (const std::string& path : list) {
    std::string value = encodeRecentPath(path);
    // The same limit as the reader's, so nothing is stored that it would skip. A path left out
    // here takes no place, and the later ones move up.
    if (!path.empty() && value.size() < kMaxValueBytes && values.size() < kMaxRecentFiles)
      values.push_back(std::move(value));
  }
  // Each write rewrites the file: only the keys whose value changes are written.
  for (std::size_t i = 0; i < kMaxRecentFiles; ++i) {
    const std::string wanted = i < values.size() ? values[i] : std::string();
    const ProfileValue stored = settings.lookUp(kRecentSection, recentFileKey(i));
    // A missing key counts as empty, so a short list adds no empty keys, while an old entry past
    // its end is overwritten with an empty value.
    if (stored.value.value_or("") != wanted) {
      settings.writeString(kRecentSection, recentFileKey(i), wanted);
    }
  }
}

}  // namespace qh::profile
