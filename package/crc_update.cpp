#include "package/crc_update.h"

#include "package/package_layout.h"

#include <zlib.h>

#include <array>
#include <stdexcept>
#include <string>

namespace qh::package {

namespace {
// CRC-32 arithmetic modulo its polynomial, bits reflected as zlib keeps them
// (x^0 is the top bit). zlib has the same as crc32_combine_gen64, but the
// Windows build's zlib does not declare the 64-bit forms, and its 32-bit offsets
// would stop at 2 GiB.
constexpr std::uint32_t kPolynomial = 0xedb88320u;

constexpr std::uint32_t multiplyModP(std::uint32_t a, std::uint32_t b) {
  std::uint32_t product = 0;
  for (std::uint32_t bit = 1u << 31; bit != 0; bit >>= 1) {
    if (a & bit) product ^= b;
    b = (b & 1) ? (b >> 1) ^ kPolynomial : b >> 1;
  }
  return product;
}

// x^(2^k) for k = 0..63.
constexpr std::array<std::uint32_t, 64> powersOfX() {
  std::array<std::uint32_t, 64> powers{};
  std::uint32_t p = 1u << 30;  // x^1
  for (std::uint32_t& power : powers) {
    power = p;
    p = multiplyModP(p, p);
  }
  return powers;
}
constexpr std::array<std::uint32_t, 64> kPowersOfX = powersOfX();

// x^(8n) mod P: what `n` zero bytes after a stretch multiply its pure CRC by.
std::uint32_t shiftForBytes(std::uint64_t n) {
  std::uint32_t result = 1u << 31;  // x^0
  for (unsigned k = 3; n != 0 && k < kPowersOfX.size(); n >>= 1, ++k) {
    if (n & 1) result = multiplyModP(kPowersOfX[k], result);
  }
  return result;
}
}  // namespace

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
  return crc ^ multiplyModP(shiftForBytes(following), local);
}

std::uint32_t crcAfterWrite(std::uint32_t crc, std::uint64_t fileSize, std::uint64_t offset, std::string_view before,
                            std::string_view after) {
  const std::uint64_t end = offset + before.size();
  if (end > fileSize) {
    // The file first grows by zero bytes, which carry its checksum along.
    const std::string zeros(static_cast<std::size_t>(end - fileSize), '\0');
    const auto zerosCrc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(zeros.size())));
    crc = multiplyModP(shiftForBytes(zeros.size()), crc) ^ zerosCrc;
    fileSize = end;
  }
  return crcAfterChange(crc, fileSize, offset, before, after);
}

}  // namespace qh::package
