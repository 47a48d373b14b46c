/*
 * Cuts the bytes of a settings file into lines and says what each line is. Nothing is copied:
 * lines are byte offsets, and names and values are views into the caller's bytes, which must
 * outlive them. A caller splits once, takes the content of a line, then parses it. The current
 * section is not remembered here, so the caller tracks it.
 */
#include "model/settings/profile_lines.h"

namespace qh::profile {

namespace {

constexpr std::string_view kUtf8Signature = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view trimmedBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// "a=1\r\nb" gives {0, 3, 5} and {5, 6, 6}. The lines cover the bytes without gaps, and a final
// line break adds no empty line.
std::vector<ProfileLine> splitProfileLines(std::string_view bytes) {
  std::vector<ProfileLine> lines;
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

std::string_view profileLineContent(std::string_view fileBytes, const ProfileLine& line) {
  std::string_view content = fileBytes.substr(line.begin, line.contentEnd - line.begin);
  if (line.begin == 0 && content.substr(0, kUtf8Signature.size()) == kUtf8Signature) {
    content.remove_prefix(kUtf8Signature.size());
  }
  return content;
}

ParsedProfileLine parseProfileLine(std::string_view content) {
  content = trimmedBlanks(content);
  if (content.empty()) return {ProfileLineKind::Blank, {}, {}};
  if (content.front() == ';' || content.front() == '#') return {ProfileLineKind::Comment, {}, {}};
  if (content.front() == '[') {
    std::size_t close = content.find(']');
    if (close == std::string_view::npos) return {ProfileLineKind::Other, {}, {}};
    // "[" is at 0, so close is at least 1 and the length cannot wrap.
    return {ProfileLineKind::Section, trimmedBlanks(content.substr(1, close - 1)), {}};
  }
  std::size_t equals = content.find('=');
  // Blanks are already trimmed, so an empty key shows as "=" at 0.
  if (equals == std::string_view::npos || equals == 0) return {ProfileLineKind::Other, {}, {}};
  return {ProfileLineKind::Key, trimmedBlanks(content.substr(0, equals)), trimmedBlanks(content.substr(equals + 1))};
}

}  // namespace qh::profile
