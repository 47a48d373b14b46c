/*
 * Turns header values into bytes at fixed offsets and merges several such writes into one
 * contiguous range. coverOf finds the span and whether any byte in it stays uncovered, and
 * laidOver puts the writes over a base of file bytes or zeros. coveringWrite reads the file only
 * if there are gaps, while coveringWriteWithoutGaps gives up on them.
 */
#include "header/place_writes.h"

#include "header/conversions.h"

#include <algorithm>

namespace qh::header {

std::string bytesForPlace(const HeaderPlace& place, const std::string& value) {
  switch (place.kind) {
    case PlaceKind::Text: return fieldFromText(value, place.width);
    case PlaceKind::Number: return littleEndianFromInt32(parseInt32(value));
    case PlaceKind::NumberMirror:
      // Swapping and then storing little-endian yields big-endian: 1 becomes 0x01000000, stored as
      // 00 00 00 01.
      return littleEndianFromInt32(static_cast<std::int32_t>(SwapBytes32(static_cast<std::uint32_t>(parseInt32(value)))));
  }
  return {};
}

std::vector<PlaceWrite> writesForMember(Member member, const std::string& value) {
  std::vector<PlaceWrite> writes;
  for (const HeaderPlace& place : kHeaderPlaces) {
    // A number matches twice: appId gives writes at 68 and 192.
    if (place.member == member) writes.push_back({place.offset, bytesForPlace(place, value)});
  }
  return writes;
}

namespace {
struct Cover {
  std::uint64_t begin = 0, end = 0;
  bool gaps = false;
};

Cover coverOf(const std::vector<PlaceWrite>& writes) {
  Cover cover;
  if (writes.empty()) return cover;
  // Starting from a real write matters, because a begin left at 0 would stretch every range back
  // to the file's start.
  cover.begin = cover.end = writes.front().offset;
  for (const PlaceWrite& w : writes) {
    cover.begin = std::min(cover.begin, w.offset);
    cover.end = std::max(cover.end, w.offset + w.bytes.size());
  }
  // The file's bytes are needed only where no write covers the range.
  std::vector<bool> covered(static_cast<std::size_t>(cover.end - cover.begin), false);
  for (const PlaceWrite& w : writes) {
    std::fill_n(covered.begin() + static_cast<long>(w.offset - cover.begin), w.bytes.size(), true);
  }
  // All nine places together span 16 to 200 and leave gaps, for instance bytes 50 and 51 between
  // displayName and code.
  cover.gaps = std::find(covered.begin(), covered.end(), false) != covered.end();
  return cover;
}

// The places laid over `range`, whose bytes start at `cover.begin`.
PlaceWrite laidOver(const Cover& cover, std::string range, const std::vector<PlaceWrite>& writes) {
  // Past the end of a short file the gap reads back as zero bytes, as separate writes would leave it.
  range.resize(static_cast<std::size_t>(cover.end - cover.begin), '\0');
  // Each replacement has the length of what it replaces, so later offsets stay valid; where writes
  // overlap, the later one wins.
  for (const PlaceWrite& w : writes) range.replace(static_cast<std::size_t>(w.offset - cover.begin), w.bytes.size(), w.bytes);
  return {cover.begin, std::move(range)};
}
}  // namespace

PlaceWrite coveringWrite(os::HeaderFile& file, const std::vector<PlaceWrite>& writes) {
  if (writes.empty()) return {0, {}};
  const Cover cover = coverOf(writes);
  // Without gaps the base is empty; laidOver fills it with zeros, which the writes then cover
  // completely.
  return laidOver(cover, cover.gaps ? file.readUpTo(cover.begin, static_cast<std::size_t>(cover.end - cover.begin)) : std::string(),
                  writes);
}

std::optional<PlaceWrite> coveringWriteWithoutGaps(const std::vector<PlaceWrite>& writes) {
  // No writes count as an empty range, not as a gap.
  if (writes.empty()) return PlaceWrite{0, {}};
  const Cover cover = coverOf(writes);
  if (cover.gaps) return std::nullopt;
  return laidOver(cover, std::string(), writes);
}

PlaceWrite heldUnder(os::HeaderFile& file, const PlaceWrite& range) {
  std::string held = file.readUpTo(range.offset, range.bytes.size());
  // Padding gives both ranges the same length, which WriteHeader compares after an amendment.
  held.resize(range.bytes.size(), '\0');
  return {range.offset, std::move(held)};
}

void writeInOnePiece(os::HeaderFile& file, const std::vector<PlaceWrite>& writes) {
  if (writes.empty()) return;
  const PlaceWrite range = coveringWrite(file, writes);
  file.writeAt(range.offset, range.bytes);
}

}  // namespace qh::header
