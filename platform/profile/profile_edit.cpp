// Our own writer, line by line. SimpleIni could parse, set and save the file, but
// its save rebuilds the whole file from its tables: it drops lines it does not
// understand and comments that do not stand right before an entry, evens out blank
// lines and writes "key = value". A user's own file must survive a write the way
// Windows leaves it, so the write path edits the lines itself and reads them the
// way SimpleIni does (see profile_lookup.cpp), so that reader and writer agree.
#include "platform/profile/profile_edit.h"

#include "platform/profile/profile_names.h"

#include <stdexcept>
#include <vector>

namespace qh::profile {

namespace {

constexpr std::string_view kUtf8Signature = "\xEF\xBB\xBF";

struct Line {
  std::size_t begin;       // first byte of the line
  std::size_t contentEnd;  // first byte of its line break
  std::size_t end;         // first byte after its line break
};

enum class LineKind { Blank, Comment, Section, Key, Other };

struct ParsedLine {
  LineKind kind = LineKind::Other;
  std::string_view name;  // section name or key name, blanks removed
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<Line> splitLines(std::string_view bytes) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  while (begin < bytes.size()) {
    std::size_t stop = bytes.find_first_of("\r\n", begin);
    if (stop == std::string_view::npos) {
      lines.push_back({begin, bytes.size(), bytes.size()});
      break;
    }
    std::size_t next = stop + 1;
    if (bytes[stop] == '\r' && next < bytes.size() && bytes[next] == '\n') ++next;
    lines.push_back({begin, stop, next});
    begin = next;
  }
  return lines;
}

ParsedLine parseLine(std::string_view content) {
  while (!content.empty() && isBlank(content.front())) content.remove_prefix(1);
  if (content.empty()) return {LineKind::Blank, {}};
  if (content.front() == ';' || content.front() == '#') return {LineKind::Comment, {}};
  if (content.front() == '[') {
    std::size_t close = content.find(']');
    if (close == std::string_view::npos) return {LineKind::Other, {}};
    return {LineKind::Section, trimmed(content.substr(1, close - 1))};
  }
  std::size_t equals = content.find('=');
  if (equals == std::string_view::npos || equals == 0) return {LineKind::Other, {}};
  return {LineKind::Key, trimmed(content.substr(0, equals))};
}

bool fitsOnOneLine(std::string_view s) { return s.find_first_of("\r\n") == std::string_view::npos; }

void checkArguments(std::string_view section, std::string_view key, std::string_view value) {
  if (section.empty() || !fitsOnOneLine(section) || section.find(']') != std::string_view::npos ||
      trimmed(section) != section) {
    throw std::invalid_argument("settings section name cannot be written: " + std::string(section));
  }
  if (key.empty() || !fitsOnOneLine(key) || key.find('=') != std::string_view::npos || trimmed(key) != key ||
      parseLine(std::string(key) + "=").kind != LineKind::Key) {
    throw std::invalid_argument("settings key name cannot be written: " + std::string(key));
  }
  if (!fitsOnOneLine(value)) throw std::invalid_argument("a settings value must fit on one line");
}

}  // namespace

std::string withValue(std::string_view fileBytes, std::string_view section, std::string_view key,
                      std::string_view value) {
  checkArguments(section, key, value);
  const std::vector<Line> lines = splitLines(fileBytes);

  std::string_view lineBreak = kNewFileLineBreak;
  for (const Line& line : lines) {
    if (line.end > line.contentEnd) {
      lineBreak = fileBytes.substr(line.contentEnd, line.end - line.contentEnd);
      break;
    }
  }

  bool inTargetSection = false;
  bool inFirstTargetSection = false;
  const Line* endOfFirstSection = nullptr;  // its last non-blank line, its header at least
  for (const Line& line : lines) {
    std::string_view content = fileBytes.substr(line.begin, line.contentEnd - line.begin);
    // SimpleIni skips a UTF-8 signature that some editors put first.
    if (line.begin == 0 && content.substr(0, kUtf8Signature.size()) == kUtf8Signature) {
      content.remove_prefix(kUtf8Signature.size());
    }
    ParsedLine parsed = parseLine(content);
    if (parsed.kind == LineKind::Section) {
      inTargetSection = sameProfileName(parsed.name, section);
      inFirstTargetSection = inTargetSection && endOfFirstSection == nullptr;
      if (inFirstTargetSection) endOfFirstSection = &line;
      continue;
    }
    if (inFirstTargetSection && parsed.kind != LineKind::Blank) endOfFirstSection = &line;
    if (inTargetSection && parsed.kind == LineKind::Key && sameProfileName(parsed.name, key)) {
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
