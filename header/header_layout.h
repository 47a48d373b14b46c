#pragma once
// The nine header places the editor reads and writes: the one statement of the layout.

#include <array>
#include <cstdint>
#include <string>

namespace qh::header {

enum class Member { displayName, internalName, code, appId, version, author, description };

inline constexpr std::array<Member, 7> kAllMembers = {Member::displayName, Member::internalName, Member::code,
                                                      Member::appId,       Member::version,      Member::author,
                                                      Member::description};

const char* memberName(Member m);

// The seven editable values. Texts are GBK bytes; the numbers are decimal text.
struct MrpHeaderFields {
  std::string displayName;
  std::string internalName;
  std::string code;
  std::string appId;
  std::string version;
  std::string author;
  std::string description;

  std::string& operator[](Member m);
  const std::string& operator[](Member m) const;
};

enum class PlaceKind {
  Text,          // zero-padded bytes, read up to the first zero
  Number,        // signed 32-bit little-endian
  NumberMirror,  // the same number big-endian; written, never read
};

struct HeaderPlace {
  Member member;
  std::uint32_t offset;
  std::uint32_t width;
  PlaceKind kind;
};

// In the order of their offsets.
inline constexpr std::array<HeaderPlace, 9> kHeaderPlaces = {{
    {Member::internalName, 16, 12, PlaceKind::Text},
    {Member::displayName, 28, 22, PlaceKind::Text},
    {Member::code, 52, 16, PlaceKind::Text},
    {Member::appId, 68, 4, PlaceKind::Number},
    {Member::version, 72, 4, PlaceKind::Number},
    {Member::author, 88, 38, PlaceKind::Text},
    {Member::description, 128, 62, PlaceKind::Text},
    {Member::appId, 192, 4, PlaceKind::NumberMirror},
    {Member::version, 196, 4, PlaceKind::NumberMirror},
}};

// The end of the last place the reader reads (the description).
inline constexpr std::uint32_t kHeaderReadEnd = 190;

// Indices into kHeaderPlaces, in the order the reader reads them (mirrors are never read).
inline constexpr std::array<std::size_t, 7> kReadOrder = {1, 0, 2, 3, 4, 5, 6};

// Indices into kHeaderPlaces, in the order the writer writes them: each number
// directly followed by its mirror.
inline constexpr std::array<std::size_t, 9> kWriteOrder = {1, 0, 2, 3, 7, 4, 8, 5, 6};

}  // namespace qh::header
