// Our own writer, line by line. An INI library's save rebuilds the whole file from
// its tables: it drops lines it does not understand and comments that do not stand
// right before an entry, evens out blank lines and writes "key = value". A user's
// own file must survive a write the way Windows leaves it, so the write path edits
// the lines itself, walking them as the reader does (profile_lines.h).
#include "model/settings/profile_edit.h"

#include "model/settings/profile_lines.h"
#include "model/settings/profile_names.h"

#include <stdexcept>
#include <vector>

namespace qh::profile {

namespace {

bool fitsOnOneLine(std::string_view s) { return s.find_first_of("\r\n") == std::string_view::npos; }

void checkArguments(std::string_view section, std::string_view key, std::string_view value) {
  if (section.empty() || !fitsOnOneLine(section) || section.find(']') != std::string_view::npos ||
      trimmedBlanks(section) != section) {
    throw std::invalid_argument("settings section name cannot be written: " + std::string(section));
  }
  if (key.empty() || !fitsOnOneLine(key) || key.find('=') != std::string_view::npos || trimmedBlanks(key) != key ||
      parseProfileLine(std::string(key) + "=").kind != ProfileLineKind::Key) {
    throw std::invalid_argument("settings key name cannot be written: " + std::string(key));
  }
  if (!fitsOnOneLine(value)) throw std::invalid_argument("a settings value must fit on one line");
}

}  // namespace

std::string withValue(std::string_view fileBytes, std::string_view section, std::string_view key,
                      std::string_view value) {
  checkArguments(section, key, value);
  const std::vector<ProfileLine> lines = splitProfileLines(fileBytes);

  std::string_view lineBreak = kNewFileLineBreak;
  for (const ProfileLine& line : lines) {
    if (line.end > line.contentEnd) {
      lineBreak = fileBytes.substr(line.contentEnd, line.end - line.contentEnd);
      break;
    }
  }

  // Only the first section of the name counts, as for the reader.
  bool inFirstTargetSection = false;
  const ProfileLine* endOfFirstSection = nullptr;  // its last non-blank line, its header at least
  for (const ProfileLine& line : lines) {
    ParsedProfileLine parsed = parseProfileLine(profileLineContent(fileBytes, line));
    if (parsed.kind == ProfileLineKind::Section) {
      if (inFirstTargetSection) break;
      inFirstTargetSection = endOfFirstSection == nullptr && sameProfileName(parsed.name, section);
      if (inFirstTargetSection) endOfFirstSection = &line;
      continue;
    }
    if (!inFirstTargetSection) continue;
    if (parsed.kind != ProfileLineKind::Blank) endOfFirstSection = &line;
    if (parsed.kind == ProfileLineKind::Key && sameProfileName(parsed.name, key)) {
      std::string out(fileBytes.substr(0, line.begin));
      out.append(parsed.name).append("=").append(value);
      out.append(fileBytes.substr(line.contentEnd));
      return out;
    }
  }

  const std::string keyLine = std::string(key) + "=" + std::string(value) + std::string(lineBreak);
  if (endOfFirstSection != nullptr) {
    std::string out(fileBytes.substr(0, endOfFirstSection->end));
    if (endOfFirstSection->end == endOfFirstSection->contentEnd) out.append(lineBreak);
    out.append(keyLine);
    out.append(fileBytes.substr(endOfFirstSection->end));
    return out;
  }

  std::string out(fileBytes);
  if (!lines.empty() && lines.back().end == lines.back().contentEnd) out.append(lineBreak);
  out.append("[").append(section).append("]").append(lineBreak);
  out.append(keyLine);
  return out;
}

}  // namespace qh::profile
