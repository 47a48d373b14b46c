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
  bool utf8 = false;              // the file is text in UTF-8 or UTF-16, not GBK bytes
  std::string encoding = "gbk";   // gbk, utf8-mark, utf8, utf16le, utf16be
  bool validText = true;          // false: marked UTF-16 but no UTF-16 text
  std::string text;               // the lines as the reader sees them (UTF-16 as UTF-8)

  static IniModel parse(const std::string& fileBytes);
  // The first entry of `key` in the first section named `section`, as the file
  // spells names and values (UTF-8 in a UTF-8 file).
  std::optional<std::string> lookUp(const std::string& section, const std::string& key) const;
  // What the program reads for GBK names: in a UTF-8 file the names are looked
  // up in their UTF-8 form and the value comes back in GBK, missing when it is
  // no UTF-8 or holds a character GBK has no form for.
  std::optional<std::string> readBack(const std::string& section, const std::string& key) const;
};

// GBK bytes as a UTF-8 file holds them: each byte that is no GBK character as the
// private-use character that stands for it.
std::string utf8Form(const std::string& gbkBytes);

// Names compare with ASCII letters folded, except the second byte of a GBK pair.
bool sameName(const std::string& a, const std::string& b);
// What the reader makes of a raw value: blanks, then one pair of quotes removed,
// cut at a NUL and to 2047 bytes without splitting a double-byte character.
std::string readerValue(std::string raw);

}  // namespace qh::fuzz
