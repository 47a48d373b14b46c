#include "header/place_writes.h"

#include "header/conversions.h"

#include <algorithm>

namespace qh::header {

std::string bytesForPlace(const HeaderPlace& place, const std::string& value) {
  switch (place.kind) {
    case PlaceKind::Text: return fieldFromText(value, place.width);
    case PlaceKind::Number: return littleEndianFromInt32(parseInt32(value));
    case PlaceKind::NumberMirror:
      return littleEndianFromInt32(static_cast<std::int32_t>(SwapBytes32(static_cast<std::uint32_t>(parseInt32(value)))));
  }
  return {};
}

std::vector<PlaceWrite> writesForMember(Member member, const std::string& value) {
  std::vector<PlaceWrite> writes;
  for (const HeaderPlace& place : kHeaderPlaces) {
    if (place.member == member) writes.push_back({place.offset, bytesForPlace(place, value)});
  }
  return writes;
}

PlaceWrite coveringWrite(os::HeaderFile& file, const std::vector<PlaceWrite>& writes) {
  if (writes.empty()) return {0, {}};
  std::uint64_t begin = writes.front().offset;
  std::uint64_t end = begin;
  for (const PlaceWrite& w : writes) {
    begin = std::min(begin, w.offset);
    end = std::max(end, w.offset + w.bytes.size());
  }
  // The file's bytes are needed only where no write covers the range.
  std::vector<bool> covered(static_cast<std::size_t>(end - begin), false);
  for (const PlaceWrite& w : writes) {
    std::fill_n(covered.begin() + static_cast<long>(w.offset - begin), w.bytes.size(), true);
  }
  const bool gaps = std::find(covered.begin(), covered.end(), false) != covered.end();
  PlaceWrite range{begin, gaps ? file.readUpTo(begin, static_cast<std::size_t>(end - begin)) : std::string()};
  // Past the end of a short file the gap reads back as zero bytes, as separate writes would leave it.
  range.bytes.resize(static_cast<std::size_t>(end - begin), '\0');
  for (const PlaceWrite& w : writes) range.bytes.replace(static_cast<std::size_t>(w.offset - begin), w.bytes.size(), w.bytes);
  return range;
}

void writeInOnePiece(os::HeaderFile& file, const std::vector<PlaceWrite>& writes) {
  if (writes.empty()) return;
  const PlaceWrite range = coveringWrite(file, writes);
  file.writeAt(range.offset, range.bytes);
}

}  // namespace qh::header
