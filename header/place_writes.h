#pragma once
// The bytes a header write puts into the file, and how they reach it: as one
// positioned write of the range they cover, so that a kill or crash part-way
// leaves the old header or the new one, never a mix of both.

#include "platform/os/header_file.h"
#include "header/header_layout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qh::header {

struct PlaceWrite {
  std::uint64_t offset;
  std::string bytes;
};

// The bytes `value` puts at `place`: a zero-filled text field, or the number
// little-endian (big-endian for a mirror). Throws ConvertError for a bad number.
std::string bytesForPlace(const HeaderPlace& place, const std::string& value);

// Every place of `member` with the bytes `value` puts there, in offset order: a
// text's field, or a number's four bytes and its big-endian copy.
std::vector<PlaceWrite> writesForMember(Member member, const std::string& value);

// The range the writes cover, holding the file's current bytes between them and
// zero bytes past its end (the places themselves are laid over those).
PlaceWrite coveringWrite(os::HeaderFile& file, const std::vector<PlaceWrite>& writes);

// The same range when the writes leave no byte of it uncovered, so that no file's
// bytes are needed: the same for every file. Nullopt when there is a gap.
std::optional<PlaceWrite> coveringWriteWithoutGaps(const std::vector<PlaceWrite>& writes);

// The bytes the file holds now where `range` would be written: zero past its end.
PlaceWrite heldUnder(os::HeaderFile& file, const PlaceWrite& range);

// coveringWrite, written with one positioned write. Nothing happens for no writes.
void writeInOnePiece(os::HeaderFile& file, const std::vector<PlaceWrite>& writes);

}  // namespace qh::header
