#pragma once
// The package checksum: zlib's CRC-32 of the whole file with the four bytes at 84
// taken as zero, stored little-endian at 84.

#include "header/place_writes.h"
#include "package/byte_source.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qh::package {

enum class CrcState { ok, stale, zero };

// zlib's crc32(crc, bytes): the CRC-32 of what `crc` was taken over followed by `bytes`.
std::uint32_t crc32Continued(std::uint32_t crc, std::string_view bytes);

// The CRC of the source as it would read with `overlay` written into it (a file
// shorter than the overlay's end grows with zero bytes, as the write would make it).
std::uint32_t computeCrc(ByteSource& source, const std::vector<qh::header::PlaceWrite>& overlay = {});

// The CRC stored at 84 (0 when the file is shorter than 88 bytes).
std::uint32_t storedCrc(ByteSource& source);

// zero: nothing stored; stale: something else than the computed value.
CrcState crcState(std::uint32_t stored, std::uint32_t computed);
const char* crcStateName(CrcState state);

// The four bytes to store at 84.
std::string crcBytes(std::uint32_t crc);

// Eight lower-case hexadecimal digits.
std::string crcHex(std::uint32_t crc);

}  // namespace qh::package
