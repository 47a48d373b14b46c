/*
 * Builds a callback that runs on a pending header write, holding the bytes before and after, and
 * patches the checksum inside the latter.
 */
#include "package/crc_keeping_write.h"

#include "package/crc_update.h"
#include "package/package_crc.h"
#include "package/package_layout.h"

namespace qh::package {

qh::header::CoveringAmendment keepingCrcValid(std::uint32_t validCrc, CrcKept* outcome) {
  return [validCrc, outcome](const qh::header::PlaceWrite& before, qh::header::PlaceWrite& after, std::uint64_t fileSize) {
    if (outcome) *outcome = CrcKept::leftAlone;
    // All four checksum bytes must lie in the write: with the field at 84, one starting at 80
    // needs at least 8 bytes.
    if (before.offset > kCrcField || before.offset + before.bytes.size() < kCrcField + 4 || fileSize < kCrcField + 4) {
      return;
    }
    const auto at = static_cast<std::size_t>(kCrcField - before.offset);
    if (before.bytes.compare(at, 4, crcBytes(validCrc)) != 0) return;
    const std::uint32_t crc = crcAfterWrite(validCrc, fileSize, before.offset, before.bytes, after.bytes);
    after.bytes.replace(at, 4, crcBytes(crc));
    if (outcome) *outcome = CrcKept::updated;
  };
}

}  // namespace qh::package
