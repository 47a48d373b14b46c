// The package checksum is zlib's CRC-32, whatever computes it: the same value
// for every length and starting value, in one call or continued piece by piece,
// from memory or read in chunks from a file.
#include "package/byte_source.h"
#include "package/package_crc.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

std::string randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  return bytes;
}

std::uint32_t zlibCrc(std::uint32_t crc, const std::string& bytes) {
  return static_cast<std::uint32_t>(crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

// Lengths around the widths fast CRC code works in (16, 64, 256 bytes and
// more), and starting values: none, all ones, and what earlier bytes leave.
TEST(Crc32Continued, EqualsZlibForEveryLengthAndStartingValue) {
  const std::string bytes = randomBytes(70000, 3);
  for (const std::uint32_t seed : {0u, 0xFFFFFFFFu, 0x12345678u, zlibCrc(0, "MRPG")}) {
    for (const std::size_t length : {0, 1, 3, 15, 16, 17, 63, 64, 65, 127, 255, 256, 257, 1000, 4095, 4096, 65537, 70000}) {
      const std::string piece = bytes.substr(0, length);
      EXPECT_EQ(qh::package::crc32Continued(seed, piece), zlibCrc(seed, piece)) << "seed " << seed << " length " << length;
    }
  }
}

TEST(Crc32Continued, PiecesGiveTheCrcOfTheWhole) {
  const std::string bytes = randomBytes(5000, 4);
  const std::uint32_t whole = zlibCrc(0, bytes);
  for (const std::size_t cut : {0, 1, 84, 88, 255, 4096, 4999, 5000}) {
    const std::uint32_t front = qh::package::crc32Continued(0, std::string_view(bytes).substr(0, cut));
    EXPECT_EQ(qh::package::crc32Continued(front, std::string_view(bytes).substr(cut)), whole) << "cut at " << cut;
  }
}

// A source that holds nothing in memory: every byte is read in chunks.
class ChunkedSource : public qh::package::ByteSource {
 public:
  explicit ChunkedSource(const std::string& bytes) : bytes_(bytes) {}
  std::uint64_t size() override { return bytes_.size(); }
  std::size_t readInto(std::uint64_t offset, char* buffer, std::size_t n) override {
    return qh::package::MemorySource(bytes_).readInto(offset, buffer, n);
  }
  std::optional<std::string_view> held(std::uint64_t, std::size_t) override { return std::nullopt; }

 private:
  const std::string& bytes_;
};

// The file's checksum, bytes 84 to 87 taken as zero, from memory and read in
// 1 MiB chunks, for sizes that end inside the field, at a chunk's edge and past it.
TEST(PackageCrc, EqualsZlibOverTheFileWithItsFieldZeroedFromMemoryAndFromChunks) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{50}, std::size_t{84}, std::size_t{86}, std::size_t{88},
                                 std::size_t{240}, std::size_t{(1u << 20) - 1}, std::size_t{1u << 20},
                                 std::size_t{(2u << 20) + 17}}) {
    const std::string image = randomBytes(size, static_cast<unsigned>(size));
    std::string zeroed = image;
    for (std::size_t i = 84; i < 88 && i < zeroed.size(); ++i) zeroed[i] = '\0';
    const std::uint32_t expected = zlibCrc(0, zeroed);
    qh::package::MemorySource memory(image);
    EXPECT_EQ(qh::package::computeCrc(memory), expected) << "from memory, size " << size;
    ChunkedSource chunked(image);
    EXPECT_EQ(qh::package::computeCrc(chunked), expected) << "in chunks, size " << size;
  }
}

}  // namespace
