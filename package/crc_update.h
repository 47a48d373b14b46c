#pragma once
// The package checksum after a few bytes of the file change, from the checksum
// before and the changed bytes alone. CRC-32 is linear over GF(2): a change adds
// the CRC of its difference, carried past the bytes that follow it, so a header
// save costs the same for a package of any size.

#include <cstdint>
#include <string_view>

namespace qh::package {

// The checksum (as computeCrc defines it: the bytes at 84 taken as zero) of a
// file of `fileSize` bytes whose bytes at `offset` were `before` and are now
// `after`, given its checksum `crc` before the change. `before` and `after` have
// the same length and lie wholly inside the file; bytes 84 to 87 in them count as zero.
std::uint32_t crcAfterChange(std::uint32_t crc, std::uint64_t fileSize, std::uint64_t offset, std::string_view before,
                             std::string_view after);

// The same for a write of `after` over `before` at `offset` that may reach past
// the end of a file of `fileSize` bytes: `before` holds zero bytes past the end,
// as the file reads after the write extends it.
std::uint32_t crcAfterWrite(std::uint32_t crc, std::uint64_t fileSize, std::uint64_t offset, std::string_view before,
                            std::string_view after);

}  // namespace qh::package
