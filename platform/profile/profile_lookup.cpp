// Parsing is SimpleIni's (byte mode, no text conversion): section headers, the
// "key=value" lines, comment lines starting with ";" or "#", blanks around names
// and values, CR/LF/CRLF line ends. Ours, on top of it:
//  - names compare with ProfileNameLess (ASCII case folded, GBK-aware);
//  - several lines of one key: the first one in the file counts (multi-key mode
//    keeps them all in file order, and the lookup returns the first);
//  - one pair of enclosing quotes removed, double or single (SimpleIni's own
//    quote option knows only double quotes, so it stays off);
//  - the 2047-byte cut.
// Known difference from Windows: SimpleIni merges sections that appear twice, so a
// key found only in the second copy of a section is still found. The writer in
// profile_edit.cpp follows the same reading, so the two always agree.
#include "platform/profile/profile_lookup.h"

#include "platform/codepage/gbk.h"
#include "platform/profile/profile_names.h"

#define SI_NO_CONVERSION   // bytes stay bytes: GBK is neither converted nor checked
#define SI_IMPLEMENTATION  // Debian's header keeps the template bodies behind this; our
                           // comparator needs its own instantiation
#include <SimpleIni.h>

namespace qh::profile {

namespace {

using IniBytes = CSimpleIniTempl<char, ProfileNameLess, SI_ConvertA<char>>;

std::string withoutEnclosingQuotes(std::string value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

std::optional<std::string> lookUpValue(const std::string& fileBytes, std::string_view section, std::string_view key) {
  IniBytes ini(/*a_bIsUtf8=*/false, /*a_bMultiKey=*/true, /*a_bMultiLine=*/false);
  // A UTF-8 signature some editors put first is skipped by SimpleIni (its mode
  // switch changes nothing here, bytes are copied either way); the writer skips it too.
  const std::string sectionName(section), keyName(key);
  if (ini.LoadData(fileBytes.data(), fileBytes.size()) < 0) return std::nullopt;
  const char* found = ini.GetValue(sectionName.c_str(), keyName.c_str(), nullptr);
  if (found == nullptr) return std::nullopt;
  std::string value = withoutEnclosingQuotes(found);
  value.resize(gbk::fitPrefix(value, kMaxValueBytes));
  return value;
}

}  // namespace qh::profile
