#include "package/package_crc.h"

#include "package/package_layout.h"
#include "platform/os/page_buffer.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <zlib.h>
#ifdef QH_HAVE_ISAL
#include <isa-l/crc.h>
#endif

namespace qh::package {

// ISA-L computes the same value with wide carry-less multiplication, chosen for
// the processor at run time: reading a file and its CRC then costs little more
// than reading it. The Windows build has only zlib.
std::uint32_t crc32Continued(std::uint32_t crc, std::string_view bytes) {
#ifdef QH_HAVE_ISAL
  return crc32_gzip_refl(crc, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
#else
  return static_cast<std::uint32_t>(crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
#endif
}

namespace {
std::uint32_t crc32Of(std::uint32_t crc, std::string_view bytes) { return crc32Continued(crc, bytes); }

constexpr std::size_t kChunk = 1 << 20;

// Lays the overlay and the zeroed checksum over the chunk read at `offset`.
void patch(qh::os::PageBuffer& chunk, std::size_t length, std::uint64_t offset, const std::vector<qh::header::PlaceWrite>& overlay) {
  auto lay = [&](std::uint64_t at, const char* bytes, std::size_t n) {
    const std::uint64_t begin = std::max(at, offset);
    const std::uint64_t end = std::min<std::uint64_t>(at + n, offset + length);
    for (std::uint64_t i = begin; i < end; ++i) chunk.data()[static_cast<std::size_t>(i - offset)] = bytes[i - at];
  };
  for (const qh::header::PlaceWrite& w : overlay) lay(w.offset, w.bytes.data(), w.bytes.size());
  static const char kZero[4] = {0, 0, 0, 0};
  lay(kCrcField, kZero, 4);
}

// The checksum of bytes held in memory, the field at 84 taken as zero, without a copy.
std::uint32_t crcOfHeld(std::string_view bytes) {
  if (bytes.size() <= kCrcField) return crc32Of(0, bytes);
  std::uint32_t crc = crc32Of(0, bytes.substr(0, kCrcField));
  static constexpr char kZero[4] = {0, 0, 0, 0};
  crc = crc32Of(crc, std::string_view(kZero, std::min<std::size_t>(4, bytes.size() - kCrcField)));
  return crc32Of(crc, bytes.substr(std::min<std::size_t>(kCrcField + 4, bytes.size())));
}
}  // namespace

std::uint32_t computeCrc(ByteSource& source, const std::vector<qh::header::PlaceWrite>& overlay) {
  std::uint64_t total = source.size();
  for (const qh::header::PlaceWrite& w : overlay) total = std::max<std::uint64_t>(total, w.offset + w.bytes.size());
  // The bytes the source holds from the start (all of a small file) are not read again.
  const std::string_view front = overlay.empty() ? source.front() : std::string_view();
  std::uint32_t crc = crcOfHeld(front);
  std::uint64_t offset = front.size();
  if (offset >= total) return crc;
  // Page-aligned: the kernel's copy into it is several times faster (page_buffer.h).
  qh::os::PageBuffer chunk(static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, total - offset)));
  while (offset < total) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), total - offset));
    const std::size_t got = source.readInto(offset, chunk.data(), want);
    // Past the file's end (growth by the overlay) the bytes are zero.
    std::fill(chunk.data() + got, chunk.data() + want, '\0');
    if (offset < kCrcField + 4 || !overlay.empty()) patch(chunk, want, offset, overlay);
    crc = crc32Of(crc, std::string_view(chunk.data(), want));
    offset += want;
  }
  return crc;
}

std::uint32_t storedCrc(ByteSource& source) {
  const std::string bytes = source.read(kCrcField, 4);
  return bytes.size() == 4 ? le32(bytes) : 0;
}

CrcState crcState(std::uint32_t stored, std::uint32_t computed) {
  if (stored == computed) return CrcState::ok;
  return stored == 0 ? CrcState::zero : CrcState::stale;
}

const char* crcStateName(CrcState state) {
  switch (state) {
    case CrcState::ok: return "ok";
    case CrcState::stale: return "stale";
    case CrcState::zero: return "zero";
  }
  return "";
}

std::string crcBytes(std::uint32_t crc) {
  return std::string{static_cast<char>(crc & 0xFF), static_cast<char>(crc >> 8 & 0xFF), static_cast<char>(crc >> 16 & 0xFF),
                     static_cast<char>(crc >> 24 & 0xFF)};
}

std::string crcHex(std::uint32_t crc) {
  static const char* kDigits = "0123456789abcdef";
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i, crc >>= 4) text[static_cast<std::size_t>(i)] = kDigits[crc & 0xF];
  return text;
}

}  // namespace qh::package
