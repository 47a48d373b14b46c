#pragma once
// A header save that keeps a valid package checksum valid: the new checksum goes
// into the same single write as the header values, computed from the checksum
// before and the header bytes alone (crc_update.h), whatever the file's size.

#include "header/header_access.h"

#include <cstdint>

namespace qh::package {

// What the amendment did to the checksum at 84.
enum class CrcKept { updated, leftAlone };

// An amendment for WriteHeader: when the checksum stored in the file is
// `validCrc` (the checksum computed over the file when it was loaded, and equal
// to the stored one then), the checksum of the file as written replaces it.
// Otherwise (stale or zero) the bytes at 84 stay as they are. `outcome`, if given,
// is told which.
qh::header::CoveringAmendment keepingCrcValid(std::uint32_t validCrc, CrcKept* outcome = nullptr);

}  // namespace qh::package
