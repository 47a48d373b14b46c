// The checksum after a change, from the old checksum and the changed bytes
// alone, agrees with the checksum computed over the whole changed file.
#include "package/crc_update.h"
#include "tests/support/package_builder.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

namespace {

using qh::package::crcAfterChange;
using qh::test::packageCrcOf;

std::string randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

struct ChangeCase {
  const char* name;
  std::size_t fileSize;
  std::size_t offset;
  std::size_t length;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class CrcAfterChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(CrcAfterChange, AgreesWithTheWholeFile) {
  const ChangeCase& c = GetParam();
  const std::string before = randomBytes(c.fileSize, 7);
  std::string after = before;
  const std::string replacement = randomBytes(c.length, 11);
  after.replace(c.offset, c.length, replacement);
  const std::uint32_t updated = crcAfterChange(packageCrcOf(before), before.size(), c.offset,
                                               std::string_view(before).substr(c.offset, c.length), replacement);
  EXPECT_EQ(updated, packageCrcOf(after));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CrcAfterChange,
    ::testing::Values(ChangeCase{"the header places of a package", 4096, 16, 184},
                      ChangeCase{"one byte at the start", 300, 0, 1},
                      ChangeCase{"the last byte of the file", 1000, 999, 1},
                      ChangeCase{"the whole file", 200, 0, 200},
                      ChangeCase{"the checksum field alone, which counts as zero", 300, 84, 4},
                      ChangeCase{"across the checksum field", 300, 80, 12},
                      ChangeCase{"followed by megabytes", 5u << 20, 28, 22}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(CrcAfterChange, SameBytesKeepTheChecksum) {
  const std::string file = randomBytes(500, 3);
  EXPECT_EQ(crcAfterChange(0x12345678u, file.size(), 16, file.substr(16, 184), file.substr(16, 184)), 0x12345678u);
}

TEST(CrcAfterChange, RefusesAChangeOutsideTheFile) {
  const std::string bytes(10, 'x');
  EXPECT_THROW(crcAfterChange(0, 100, 95, bytes, bytes), std::invalid_argument);
  EXPECT_THROW(crcAfterChange(0, 100, 0, bytes, bytes.substr(1)), std::invalid_argument);
}

}  // namespace
