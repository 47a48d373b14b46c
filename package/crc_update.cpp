#include "package/crc_update.h"

#include "package/package_layout.h"

#include <zlib.h>

#include <stdexcept>
#include <string>

namespace qh::package {

std::uint32_t crcAfterChange(std::uint32_t crc, std::uint64_t fileSize, std::uint64_t offset, std::string_view before,
                             std::string_view after) {
  if (before.size() != after.size() || offset > fileSize || before.size() > fileSize - offset) {
    throw std::invalid_argument("crcAfterChange: the change must replace bytes inside the file");
  }
  std::string difference(before.size(), '\0');
  bool changed = false;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const std::uint64_t at = offset + i;
    if (at >= kCrcField && at < kCrcField + 4) continue;
    difference[i] = static_cast<char>(before[i] ^ after[i]);
    changed = changed || difference[i] != 0;
  }
  if (!changed) return crc;
  const std::string zeros(difference.size(), '\0');
  const auto crcOf = [](const std::string& bytes) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  };
  // Two messages of one length differ in CRC by the pure (unconditioned) CRC of
  // their difference; the bytes after the change multiply it by x^(8n) mod P.
  const std::uint32_t local = crcOf(difference) ^ crcOf(zeros);
  const std::uint64_t following = fileSize - offset - difference.size();
  const uLong shift = crc32_combine_gen64(static_cast<z_off64_t>(following));
  return crc ^ static_cast<std::uint32_t>(crc32_combine_op(local, 0, shift));
}

std::uint32_t crcAfterWrite(std::uint32_t crc, std::uint64_t fileSize, std::uint64_t offset, std::string_view before,
                            std::string_view after) {
  const std::uint64_t end = offset + before.size();
  if (end > fileSize) {
    // The file first grows by zero bytes, which carry its checksum along.
    const std::string zeros(static_cast<std::size_t>(end - fileSize), '\0');
    const auto zerosCrc = crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(zeros.size()));
    crc = static_cast<std::uint32_t>(crc32_combine64(crc, zerosCrc, static_cast<z_off64_t>(zeros.size())));
    fileSize = end;
  }
  return crcAfterChange(crc, fileSize, offset, before, after);
}

}  // namespace qh::package
