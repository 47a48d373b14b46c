// Finding bytes block by block: matches on and across block edges, at the very
// end, the start offset honoured, progress and cancelling, and 64-bit offsets in
// a sparse file past 4 GiB.
#include "model/hex/byte_search.h"
#include "platform/os/find_bytes.h"
#include "platform/os/header_file.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using qh::hex::findForward;
using qh::hex::SearchOutcome;
using qh::hex::SearchRequest;

// Makes a block reader over a string. The reader keeps a reference, so the string must outlive it
// and must not be a temporary. A read past the end of the content fails the test before any byte
// is copied. If a list is given, the offset of each read is added to it, which lets a test check
// which blocks were asked for.
qh::hex::BlockRead readFrom(const std::string& content, std::vector<std::uint64_t>* reads = nullptr) {
  return [&content, reads](std::uint64_t offset, unsigned char* out, std::size_t count) {
    ASSERT_LE(offset + count, content.size());
    if (reads) reads->push_back(offset);
    std::memcpy(out, content.data() + offset, count);
  };
}

struct FindCase {
  const char* name;
  std::size_t matchAt;   // where the pattern is placed in 100 bytes of '.'
  std::uint64_t from;
  std::size_t blockSize;
  bool found;
  // Compared only when a match is expected; the cases without one put 0 here.
  std::uint64_t expected;
};

// GoogleTest picks this up by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class FindForward : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindForward, FindsTheFirstMatchFromTheStart) {
  const FindCase& c = GetParam();
  std::string content(100, '.');
  // Four dots give way to four letters, so the content stays 100 bytes long and a match at 96 ends
  // exactly at the end.
  content.replace(c.matchAt, 4, "ABCD");
  const auto result = findForward(SearchRequest{content.size(), c.from, "ABCD", c.blockSize}, readFrom(content));
  EXPECT_EQ(result.outcome, c.found ? SearchOutcome::found : SearchOutcome::notFound);
  if (c.found) {
    EXPECT_EQ(result.offset, c.expected);
  }
}

// With blocks of 32, a match at 30 has two bytes on each side of the edge, one at 28 ends just
// before it and one at 32 starts right on it. Starting at 51 leaves only "BCD" of the match at 50,
// so nothing may be found. The tests are named by index because the case names hold spaces, which
// GoogleTest does not accept in a test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindForward,
    ::testing::Values(FindCase{"inside one block", 40, 0, 64, true, 40},
                      FindCase{"across a block edge", 30, 0, 32, true, 30},
                      FindCase{"ending on a block edge", 28, 0, 32, true, 28},
                      FindCase{"starting on a block edge", 32, 0, 32, true, 32},
                      FindCase{"at the very end", 96, 0, 7, true, 96},
                      FindCase{"blocks of one byte", 50, 0, 1, true, 50},
                      FindCase{"from the match itself", 50, 50, 16, true, 50},
                      FindCase{"from just after the match", 50, 51, 16, false, 0},
                      FindCase{"from past the end", 50, 200, 16, false, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The system's search within one block (memmem, or memchr and memcmp where there is none).
TEST(FindBytes, FirstStartOrNone) {
  struct Case {
    std::string haystack, needle;
    long expected;  // -1: none
  };
  // The lengths are given for strings with a zero byte, since a bare literal would end at it. In
  // the last case "b" is followed by the zero byte and then "c", not "d"; a search that stopped at
  // zero bytes would wrongly report 1.
  const Case cases[] = {{"abcdef", "abc", 0},
                        {"abcdef", "def", 3},
                        {"aaab", "aab", 1},
                        {"abcabc", "ca", 2},
                        {"abc", "abcd", -1},
                        {"abcdef", "x", -1},
                        {std::string("ab\0cd", 5), std::string("\0c", 2), 2},
                        {std::string("ab\0cd", 5), std::string("b\0d", 3), -1}};
  for (const Case& c : cases) {
    const auto* h = reinterpret_cast<const unsigned char*>(c.haystack.data());
    const auto* hit = qh::os::findBytes(h, c.haystack.size(), reinterpret_cast<const unsigned char*>(c.needle.data()),
                                        c.needle.size());
    EXPECT_EQ(hit ? hit - h : -1, c.expected) << c.haystack << " / " << c.needle;
  }
}

TEST(FindForward, APatternLongerThanWhatIsLeftIsNotFound) {
  const std::string content = "0123456789";
  // From 8 only "89" is left, one byte short of the pattern; from 7 the three remaining bytes are
  // exactly the pattern.
  EXPECT_EQ(findForward(SearchRequest{content.size(), 8, "890", 4}, readFrom(content)).outcome, SearchOutcome::notFound);
  EXPECT_EQ(findForward(SearchRequest{content.size(), 7, "789", 4}, readFrom(content)).offset, 7u);
}

// Blocks of 16 over 100 bytes: the last one starts at 96 and the next would
// start past the end; the search must stop there, not wrap around.
TEST(FindForward, NotFoundEndsWhereTheContentEnds) {
  const std::string content(100, '.');
  std::vector<std::uint64_t> reads;
  // From 97 only three bytes remain, fewer than the four of the pattern.
  for (const std::uint64_t from : {0u, 4u, 97u}) {
    reads.clear();
    EXPECT_EQ(findForward(SearchRequest{content.size(), from, "MRPG", 16}, readFrom(content, &reads)).outcome,
              SearchOutcome::notFound);
    // 100 bytes make at most seven blocks of 16, six full ones and a rest of 4, so an eighth read
    // would mean that the search ran on or started over.
    EXPECT_LE(reads.size(), 7u);
  }
}

TEST(FindForward, ReadsEachBlockOnceAndReportsProgressUntilCancelled) {
  const std::string content(1000, '.');
  std::vector<std::uint64_t> reads;
  std::vector<std::uint64_t> told;
  const auto result = findForward(SearchRequest{content.size(), 0, "xy", 100}, readFrom(content, &reads),
                                  [&](std::uint64_t done, std::uint64_t total) {
                                    EXPECT_EQ(total, 1000u);
                                    told.push_back(done);
                                    // The third report answers false, which cancels the search
                                    // after three of the ten blocks. The reads start at 0, 100 and
                                    // 200 with no overlap, so a match across an edge cannot depend
                                    // on reading earlier bytes again.
                                    return told.size() < 3;
                                  });
  EXPECT_EQ(result.outcome, SearchOutcome::cancelled);
  EXPECT_EQ(reads, (std::vector<std::uint64_t>{0, 100, 200}));
  EXPECT_EQ(told, (std::vector<std::uint64_t>{100, 200, 300}));
}

TEST(FindForward, FindsBytesNearTheEndOfAFiveGibibyteSparseFile) {
  qh::test::TempDir dir;
  const std::string path = dir.file("big.bin");
  const std::uint64_t size = 5ull << 30;
  const std::uint64_t matchAt = size - 5;
  {
    // The seek leaves a hole, so on a file system with sparse files the 5 GiB take almost no
    // space. One zero byte after the match sets the full size. The inner scope closes the stream,
    // and so flushes it, before the file is opened for reading.
    std::ofstream out(path, std::ios::binary);
    out.seekp(static_cast<std::streamoff>(matchAt));
    out.write("\xde\xad\xbe\xef", 4);
    out.seekp(static_cast<std::streamoff>(size - 1));
    out.put('\0');
  }
  qh::os::HeaderFile file(path, qh::os::FileAccess::ReadOnly);
  ASSERT_EQ(file.size(), size);
  const auto read = [&](std::uint64_t offset, unsigned char* out, std::size_t count) {
    ASSERT_EQ(file.readInto(offset, reinterpret_cast<char*>(out), count), count);
  };
  // Far past 4 GiB, and with the match straddling the last edge of 1 MiB blocks.
  const std::uint64_t from = size - (3u << 20) - 2;
  // Counted from the start offset, the last block edge lies at size - 2. The match covers size - 5
  // to size - 2, so three of its bytes come before the edge and one after.
  const auto result = findForward(SearchRequest{size, from, "\xde\xad\xbe\xef", 1u << 20}, read);
  ASSERT_EQ(result.outcome, SearchOutcome::found);
  EXPECT_EQ(result.offset, matchAt);
}

}  // namespace
