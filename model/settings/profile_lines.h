#pragma once
// The lines of a settings file as the Windows profile functions see them. The
// reader and the writer both walk a file with these, so a key the writer finds
// is the key the reader gives back, whatever odd lines the file holds.
//  - lines end at CR, LF or CR LF; a UTF-8 signature some editors put first is skipped;
//  - blanks are spaces and tabs; a line that is blank or starts with ";" or "#"
//    (after blanks) says nothing;
//  - "[name]" starts a section (the name up to the first "]", blanks removed);
//    a "[" without "]" is no section, and the lines after it stay in the section before;
//  - "key=value" (the key up to the first "=", not empty) is an entry of the
//    section above it; other lines say nothing.

#include <cstddef>
#include <string_view>
#include <vector>

namespace qh::profile {

struct ProfileLine {
  std::size_t begin;       // first byte of the line
  std::size_t contentEnd;  // first byte of its line break
  std::size_t end;         // first byte after its line break
};

enum class ProfileLineKind { Blank, Comment, Section, Key, Other };

struct ParsedProfileLine {
  ProfileLineKind kind = ProfileLineKind::Other;
  std::string_view name;   // section name or key name, blanks removed
  std::string_view value;  // a key's value, blanks removed (quotes kept)
};

std::vector<ProfileLine> splitProfileLines(std::string_view fileBytes);

// The content of `line` (without its break, and without the signature on the first line).
std::string_view profileLineContent(std::string_view fileBytes, const ProfileLine& line);

ParsedProfileLine parseProfileLine(std::string_view content);

std::string_view trimmedBlanks(std::string_view s);

}  // namespace qh::profile
