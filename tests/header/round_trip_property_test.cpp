// Reading then writing any file touches nothing outside the nine places.
#include "platform/os/errors.h"
#include "header/header_access.h"
#include "header/header_layout.h"
#include "tests/header/header_fixture.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

using qh::header::Member;
using qh::test::readFile;
using qh::test::TempDir;
using qh::test::writeFile;

// The distribution runs over int because the standard does not allow char types there; each result
// is then narrowed to a byte. Zeros occur as well, so texts may end early or be empty.
std::string randomBytes(std::mt19937& rng, std::size_t size) {
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(byte(rng));
  return bytes;
}

class ReadThenWrite : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ReadThenWrite, ChangesNoByteOutsideThePlaces) {
  const std::size_t size = GetParam();
  // The seed depends only on the size, so a failing case repeats with the same bytes.
  std::mt19937 rng(static_cast<unsigned>(size) * 7919u + 1u);
  TempDir dir;
  const std::string path = dir.file("r.mrp");
  for (int round = 0; round < 8; ++round) {
    const std::string before = randomBytes(rng, size);
    writeFile(path, before);

    // Values a short file cannot deliver are taken as the window would hold them: empty texts, zero numbers.
    qh::header::MrpHeaderFields fields;
    // The numbers need a valid text, since an empty one cannot be converted and would make the
    // write below throw.
    fields.appId = "0";
    fields.version = "0";
    int delivered = 0;
    try {
      qh::header::ReadHeader(path, [&](Member m, const std::string& v) {
        fields[m] = v;
        ++delivered;
      });
    } catch (const qh::os::IoError& e) {
      // Only a file shorter than 190 bytes, the end of the description, may run out while being
      // read.
      ASSERT_LT(size, 190u);
      ASSERT_EQ(e.code(), 100);
    }
    ASSERT_EQ(delivered == 7, size >= 190);
    ASSERT_EQ(readFile(path), before) << "reading changed the file";

    qh::header::WriteHeaderFields(path, fields);
    const std::string after = readFile(path);
    // The last place ends at 200, so shorter files grow to that size and longer ones keep theirs.
    ASSERT_EQ(after.size(), std::max<std::size_t>(size, 200));
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (qh::test::inHeaderPlace(i)) continue;
      const char expected = i < size ? before[i] : '\0';
      ASSERT_EQ(after[i], expected) << "byte " << i << " of a " << size << "-byte file";
    }
    // What was read comes back the same.
    qh::header::MrpHeaderFields again = qh::header::ReadHeaderFields(path);
    // Compares values, not bytes: a text's place may change, because random bytes behind its first
    // zero are replaced by zero padding.
    for (Member m : qh::header::kAllMembers) EXPECT_EQ(again[m], fields[m]) << qh::header::memberName(m);
    // The numbers' places are exactly the bytes they were read from.
    if (size >= 76) {
      // Numbers have no such padding. Four bytes go to decimal text and back without loss, so 68
      // to 75 must match exactly.
      EXPECT_EQ(after.substr(68, 8), before.substr(68, 8));
    }
  }
}

// Covers an empty file, ends inside a place (77, 195), both sides of the limits 190 and 200, and
// sizes far beyond the header.
INSTANTIATE_TEST_SUITE_P(Sizes, ReadThenWrite,
                         ::testing::Values(0u, 3u, 49u, 77u, 150u, 189u, 190u, 195u, 199u, 200u, 257u, 1000u,
                                           65536u),
                         [](const auto& info) { return "size" + std::to_string(info.param); });

}  // namespace
