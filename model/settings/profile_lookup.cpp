// Ours, on the lines of profile_lines.h (the writer in profile_edit.cpp walks the
// same lines, so the two always agree):
//  - names compare with sameProfileName (ASCII case folded, GBK-aware);
//  - only the first section of a name counts, and in it the first line of the key,
//    as in Windows (a section written twice is not merged);
//  - one pair of enclosing quotes removed, double or single;
//  - the value ends at a zero byte, as the C string Windows hands back does;
//  - the 2047-byte cut.
#include "model/settings/profile_lookup.h"

#include "platform/codepage/gbk.h"
#include "model/settings/profile_lines.h"
#include "model/settings/profile_names.h"

namespace qh::profile {

namespace {

std::string_view withoutEnclosingQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

std::optional<std::string> lookUpValue(const std::string& fileBytes, std::string_view section, std::string_view key) {
  const std::string_view bytes(fileBytes);
  bool inSection = false;
  for (const ProfileLine& line : splitProfileLines(bytes)) {
    const ParsedProfileLine parsed = parseProfileLine(profileLineContent(bytes, line));
    if (parsed.kind == ProfileLineKind::Section) {
      if (inSection) return std::nullopt;  // the first section of that name ended without the key
      inSection = sameProfileName(parsed.name, section);
      continue;
    }
    if (inSection && parsed.kind == ProfileLineKind::Key && sameProfileName(parsed.name, key)) {
      std::string_view value = withoutEnclosingQuotes(parsed.value);
      value = value.substr(0, value.find('\0'));
      return std::string(value.substr(0, gbk::fitPrefix(value, kMaxValueBytes)));
    }
  }
  return std::nullopt;
}

}  // namespace qh::profile
