#pragma once
// A plain model of how the Windows profile reader sees a settings file, written
// apart from the implementation so the two can be compared.

#include <optional>
#include <string>
#include <vector>

namespace qh::fuzz {

struct IniModel {
  struct Entry {
    std::string key;    // as spelled in the file, blanks removed
    std::string value;  // as the reader gives it back
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;  // in file order, repeats kept
  };
  std::vector<Section> sections;  // in file order, repeats kept

  static IniModel parse(const std::string& fileBytes);
  // The first entry of `key` in the first section named `section`.
  std::optional<std::string> lookUp(const std::string& section, const std::string& key) const;
};

// Names compare with ASCII letters folded, except the second byte of a GBK pair.
bool sameName(const std::string& a, const std::string& b);
// What the reader makes of a raw value: blanks, then one pair of quotes removed,
// cut at a NUL and to 2047 bytes without splitting a double-byte character.
std::string readerValue(std::string raw);

}  // namespace qh::fuzz
