#pragma once
// The parts of an MRP package beyond the seven header values: the fields that
// describe the file, the checksum, and the file table after the header.

#include <cstdint>
#include <string_view>

namespace qh::package {

inline constexpr std::string_view kSignature = "MRPG";
inline constexpr std::uint64_t kTableEndField = 4;   // the table ends 8 bytes after this value
inline constexpr std::uint64_t kTableEndExtra = 8;
inline constexpr std::uint64_t kSizeField = 8;       // the size of the whole file
inline constexpr std::uint64_t kHeaderLengthField = 12;  // where the table begins
inline constexpr std::uint64_t kCrcField = 84;       // CRC-32 of the file with these four bytes as zero, little-endian
inline constexpr std::uint64_t kPlatformField = 208;
inline constexpr std::uint64_t kHeaderLength = 240;

// An entry in the table: name length (counting its zero), the name, then these three words.
inline constexpr std::uint64_t kEntryTail = 12;
// Before each entry's data: the name length, the name and the size again.
inline constexpr std::uint64_t kRecordWords = 8;

// No entry is inflated past this, whatever its trailer claims.
inline constexpr std::uint64_t kMaxInflatedSize = 256ull << 20;

inline std::uint32_t le32(std::string_view b, std::size_t at = 0) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

inline std::uint32_t be32(std::string_view b, std::size_t at = 0) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

}  // namespace qh::package
