// The checksum after a change, from the old checksum and the changed bytes
// alone, agrees with the checksum computed over the whole changed file.
#include "package/crc_keeping_write.h"
#include "package/crc_update.h"
#include "tests/support/test_files.h"
#include "tests/support/package_builder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <stdexcept>
#include <string>

namespace {

using qh::package::crcAfterChange;
using qh::test::packageCrcOf;

// The same seed gives the same bytes on each run, so a failing case can be repeated.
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
  // The function gets the old checksum, the size, the offset and the two versions of the changed
  // bytes, but none of the bytes around them. The replacement must be as long as what it replaces.
  const std::uint32_t updated = crcAfterChange(packageCrcOf(before), before.size(), c.offset,
                                               std::string_view(before).substr(c.offset, c.length), replacement);
  EXPECT_EQ(updated, packageCrcOf(after));
}

// The checksum field is bytes 84 to 87. The first case covers bytes 16 to 199 and so contains it,
// and the one across it covers 80 to 91. In the last case 5 MiB less 50 bytes follow the change.
// The names hold spaces and commas, which GoogleTest does not allow in test names, hence the
// index.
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

// Past 4 GiB of following bytes, where a 32-bit offset would wrap: the shift
// agrees with zlib's own combine operator (64-bit offsets on this build only).
TEST(CrcAfterChange, FollowingBytesPastFourGibibytesAgreeWithZlib) {
  if (sizeof(z_off_t) < 8) GTEST_SKIP() << "this zlib takes 32-bit offsets";
  const std::string before = "old bytes", after = "new bytes";
  std::string difference(before.size(), '\0');
  // CRC-32 is linear over XOR for inputs of equal length, so the effect of a change depends only
  // on the old bytes XORed with the new ones.
  for (std::size_t i = 0; i < before.size(); ++i) difference[i] = static_cast<char>(before[i] ^ after[i]);
  const auto crcOf = [](const std::string& b) {
    return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(b.data()), static_cast<uInt>(b.size())));
  };
  // XORing with the CRC of as many zero bytes cancels the part that comes from CRC-32's start and
  // final values, leaving the change alone.
  const std::uint32_t local = crcOf(difference) ^ crcOf(std::string(before.size(), '\0'));
  // Cut to 32 bits, (1 << 32) + 5 would become 5 and 5 << 30 would become 1 GiB, each giving a
  // wrong shift.
  for (const std::uint64_t following : {0ull, 1ull, 255ull, (1ull << 32) + 5, 5ull << 30, (1ull << 40) + 3}) {
    // Only the sizes are passed, so no file this large is needed. The change starts at byte 1000,
    // clear of the checksum field.
    const std::uint64_t size = 1000 + before.size() + following;
    // Combining with a second CRC of 0 only moves the first one past the following bytes, which is
    // the shift wanted here.
    const auto zlibShifted = static_cast<std::uint32_t>(crc32_combine(local, 0, static_cast<z_off_t>(following)));
    // The old checksum can be an arbitrary number, because the change is simply XORed into it.
    EXPECT_EQ(crcAfterChange(0x1234abcdu, size, 1000, before, after), 0x1234abcdu ^ zlibShifted) << following;
  }
}

TEST(CrcAfterChange, SameBytesKeepTheChecksum) {
  const std::string file = randomBytes(500, 3);
  EXPECT_EQ(crcAfterChange(0x12345678u, file.size(), 16, file.substr(16, 184), file.substr(16, 184)), 0x12345678u);
}

TEST(CrcAfterChange, RefusesAChangeOutsideTheFile) {
  const std::string bytes(10, 'x');
  // 95 + 10 ends at 105, past the 100 bytes of the file.
  EXPECT_THROW(crcAfterChange(0, 100, 95, bytes, bytes), std::invalid_argument);
  // Ten old bytes against nine new ones: a change that alters the length is refused.
  EXPECT_THROW(crcAfterChange(0, 100, 0, bytes, bytes.substr(1)), std::invalid_argument);
}

}  // namespace

namespace {

using qh::package::CrcKept;
using qh::package::keepingCrcValid;
using qh::test::getLe32;
using qh::test::readFile;
using qh::test::TempDir;
using qh::test::writeFile;

struct KeepCase {
  const char* name;
  std::size_t size;      // of the package before the save
  const char* stored;    // "valid", "stale" or "zero"
  CrcKept expected;
};

void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

class HeaderSaveKeepingCrc : public ::testing::TestWithParam<KeepCase> {};

// A save through WriteHeader with the amendment, then the whole file checked.
TEST_P(HeaderSaveKeepingCrc, KeepsAValidChecksumValidAndLeavesOthersAlone) {
  const KeepCase& c = GetParam();
  std::string image = randomBytes(c.size, 5);
  const std::uint32_t valid = packageCrcOf(image);
  // Flipping the lowest bit makes a stale value that can never equal the valid one.
  const std::uint32_t stored = std::string(c.stored) == "valid" ? valid : std::string(c.stored) == "zero" ? 0 : valid ^ 1;
  qh::test::putLe32(image, 84, stored);
  TempDir dir;
  const std::string path = dir.file("p.mrp");
  writeFile(path, image);

  // Starts as updated, so the stale and zero cases pass only if the amendment really sets it.
  CrcKept outcome = CrcKept::updated;
  const qh::header::MrpHeaderFields fields{"\xd0\xc2\xc3\xfb", "new.mrp", "0123", "203103", "7", "me", "a\r\nb"};
  // WriteHeader asks for its values one member at a time, and this source answers from the fields
  // above. The pointer must be set before the call.
  struct : qh::header::HeaderSource {
    const qh::header::MrpHeaderFields* values = nullptr;
    std::string fetch(qh::header::Member m) override { return (*values)[m]; }
  } source;
  source.values = &fields;
  // The amendment is given the checksum computed for the old file, even where the file stores
  // another. The outcome is written through the pointer during the save.
  qh::header::WriteHeader(path, source, keepingCrcValid(valid, &outcome));

  const std::string saved = readFile(path);
  EXPECT_EQ(outcome, c.expected);
  // Checked in each case: leaving the checksum alone must not stop the header itself from being
  // saved.
  EXPECT_EQ(qh::header::ReadHeaderFields(path).author, "me");
  if (c.expected == CrcKept::updated) {
    // After the save the stored word must match a checksum taken over the whole new file,
    // including the case that grew from 190 bytes.
    EXPECT_EQ(getLe32(saved, 84), packageCrcOf(saved));
  } else {
    EXPECT_EQ(getLe32(saved, 84), stored);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HeaderSaveKeepingCrc,
                         ::testing::Values(KeepCase{"valid", 4096, "valid", CrcKept::updated},
                                           KeepCase{"valid, a megabyte", 1u << 20, "valid", CrcKept::updated},
                                           KeepCase{"valid, grows to 200 bytes", 190, "valid", CrcKept::updated},
                                           KeepCase{"stale", 4096, "stale", CrcKept::leftAlone},
                                           KeepCase{"zero", 4096, "zero", CrcKept::leftAlone}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
