// Inflating entries: the bytes come out whole, and no entry inflates without bound.
#include "package/entry_inflate.h"
#include "tests/support/package_builder.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace {

using qh::package::Entry;
using qh::package::EntryInflater;
using qh::package::InflateOutcome;
using qh::package::MemorySource;
using Code = qh::package::ProblemCode;

using Sink = std::function<void(const char*, std::size_t)>;

// One entry through an inflater of its own.
InflateOutcome inflateEntry(qh::package::ByteSource& source, const Entry& entry, const Sink& sink) {
  EntryInflater inflater;
  return inflater.inflate(source, entry, sink);
}

// The problem's sentence, for failure messages.
std::string textOf(const InflateOutcome& o) {
  return o.problem ? qh::package::problemText(*o.problem, {}) : "no problem";
}

// A gzip stream of `size` zero bytes, made piece by piece so no large buffer is needed.
std::string gzipOfZeros(std::uint64_t size) {
  z_stream zs{};
  deflateInit2(&zs, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  const std::string zeros(1 << 20, '\0');
  std::string out;
  char buffer[1 << 16];
  for (std::uint64_t left = size;;) {
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, zeros.size()));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    zs.avail_in = static_cast<uInt>(piece);
    left -= piece;
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    int status;
    do {
      zs.next_out = reinterpret_cast<Bytef*>(buffer);
      zs.avail_out = sizeof buffer;
      status = deflate(&zs, flush);
      out.append(buffer, sizeof buffer - zs.avail_out);
    } while (zs.avail_out == 0);
    if (flush == Z_FINISH && status == Z_STREAM_END) break;
  }
  deflateEnd(&zs);
  return out;
}

Entry entryOver(const std::string& data) {
  Entry e;
  e.name = "x";
  e.nameLength = 2;
  e.offset = 0;
  e.size = static_cast<std::uint32_t>(data.size());
  e.gzip = data.size() >= 3 && data.compare(0, 3, "\x1F\x8B\x08") == 0;
  if (data.size() >= 18) e.trailerSize = qh::test::getLe32(data, data.size() - 4);
  return e;
}

TEST(InflateEntry, GivesTheOriginalBytes) {
  std::string contents;
  for (int i = 0; i < 200000; ++i) contents += static_cast<char>(i * 7 % 251);  // several output pieces
  const std::string data = qh::test::gzipOf(contents);
  MemorySource source(data);
  std::string out;
  const auto o = inflateEntry(source, entryOver(data), [&](const char* b, std::size_t n) { out.append(b, n); });
  EXPECT_TRUE(o.ok) << textOf(o);
  EXPECT_EQ(o.inflated, contents.size());
  EXPECT_EQ(out, contents);
}

TEST(InflateEntry, StopsAt256MiBWhateverTheTrailerSays) {
  // 257 MiB of zeros; the trailer's size is that modulo 2^32, so it allows it all.
  const std::string data = gzipOfZeros((256ull + 1) << 20);
  MemorySource source(data);
  std::uint64_t handed = 0;
  const auto o = inflateEntry(source, entryOver(data), [&](const char*, std::size_t n) { handed += n; });
  EXPECT_FALSE(o.ok);
  ASSERT_TRUE(o.problem);
  EXPECT_EQ(o.problem->code, Code::inflatesPastLimit);
  EXPECT_LE(handed, 256ull << 20);
}

struct BrokenCase {
  const char* name;
  std::string data;
  Code problem;
  std::int64_t first = 0;  // the number the problem names, where it names one
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class InflateBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(InflateBroken, IsRefusedWithItsReason) {
  const BrokenCase& c = GetParam();
  MemorySource source(c.data);
  Entry e = entryOver(c.data);
  const auto o = inflateEntry(source, e, [](const char*, std::size_t) {});
  EXPECT_FALSE(o.ok);
  ASSERT_TRUE(o.problem);
  EXPECT_EQ(o.problem->code, c.problem) << textOf(o);
  if (c.first != 0) {
    EXPECT_EQ(o.problem->first, c.first);
  }
}

// Entries are inflated one after another: whatever a broken one left behind
// (input not taken, a stream in an error state) must not reach the next.
TEST_P(InflateBroken, LeavesTheNextEntryWhole) {
  const BrokenCase& c = GetParam();
  EntryInflater inflater;
  MemorySource broken(c.data);
  inflater.inflate(broken, entryOver(c.data), [](const char*, std::size_t) {});
  const std::string contents(3000, 'n');
  const std::string data = qh::test::gzipOf(contents);
  MemorySource source(data);
  std::string out;
  const auto o = inflater.inflate(source, entryOver(data), [&](const char* b, std::size_t n) { out.append(b, n); });
  EXPECT_TRUE(o.ok) << textOf(o);
  EXPECT_EQ(out, contents);
}

std::string cutBeforeTrailer() {
  std::string d = qh::test::gzipOf(std::string(5000, 'a') + std::string(5000, 'b'));
  // Keep the last eight bytes (the trailer word the reader uses) but drop part of the body.
  return d.substr(0, d.size() / 2) + d.substr(d.size() - 8);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, InflateBroken,
    ::testing::Values(BrokenCase{"NotGzip", "plain bytes of some length", Code::notGzip},
                      BrokenCase{"HeaderOnly", std::string("\x1F\x8B\x08\0\0\0\0\0\0\x03", 10), Code::notGzip},
                      BrokenCase{"BadDeflateBlock", std::string("\x1F\x8B\x08\0\0\0\0\0\0\x03\xFF\xFF\xFF\xFF\0\0\0\0\0\0\0\0", 22),
                                 Code::doesNotInflate},
                      BrokenCase{"BodyCutShort", cutBeforeTrailer(), Code::doesNotInflate},
                      BrokenCase{"Bomb", gzipOfZeros(10 << 20).substr(0, gzipOfZeros(10 << 20).size() - 4) + std::string("\xE8\x03\0\0", 4),
                                 Code::inflatesPastTrailer, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InflateEntry, StreamEndingBeforeTheDataDoesIsReported) {
  const std::string whole = qh::test::gzipOf(std::string(100000, 'q'));
  // The trailer's CRC but not its size word: the stream needs four bytes more. The
  // reader takes the CRC for the size word, a limit far past the 100,000 bytes.
  const std::string data = whole.substr(0, whole.size() - 4);
  MemorySource source(data);
  const auto o = inflateEntry(source, entryOver(data), [](const char*, std::size_t) {});
  EXPECT_FALSE(o.ok);
  ASSERT_TRUE(o.problem);
  EXPECT_EQ(o.problem->code, Code::gzipEndsEarly) << textOf(o);
}

// A source that holds nothing in memory, so every entry is read in pieces; a
// held one is inflated where it lies.
class UnheldSource : public qh::package::ByteSource {
 public:
  explicit UnheldSource(const std::string& bytes) : memory_(bytes) {}
  std::uint64_t size() override { return memory_.size(); }
  std::size_t readInto(std::uint64_t offset, char* buffer, std::size_t n) override {
    return memory_.readInto(offset, buffer, n);
  }
  std::optional<std::string_view> held(std::uint64_t, std::size_t) override { return std::nullopt; }

 private:
  MemorySource memory_;
};

struct StreamCase {
  const char* name;
  std::string data;
};
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

std::string withByteFlipped(std::string data, std::size_t fromEnd) {
  data[data.size() - fromEnd] = static_cast<char>(data[data.size() - fromEnd] ^ 0x5A);
  return data;
}

// A gzip stream whose header carries a file name (FNAME), as gzip(1) writes it.
std::string gzipWithName(const std::string& contents) {
  std::string d = qh::test::gzipOf(contents);
  d[3] = '\x08';
  return d.substr(0, 10) + "start.mr" + '\0' + d.substr(10);
}

// A gzip stream whose header carries its own checksum (FHCRC), right or wrong.
std::string gzipWithHeaderCrc(const std::string& contents, bool right) {
  const std::string d = qh::test::gzipOf(contents);
  std::string header = d.substr(0, 10);
  header[3] = '\x02';
  const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(header.data()), 10));
  std::string check{static_cast<char>(crc & 0xFF), static_cast<char>(crc >> 8 & 0xFF)};
  if (!right) check[0] = static_cast<char>(check[0] ^ 1);
  return header + check + d.substr(10);
}

// Data held in memory is checked against its trailer by our code, data read in
// pieces by zlib itself: both must give the same outcome in the same words.
class InflateEitherWay : public ::testing::TestWithParam<StreamCase> {};

TEST_P(InflateEitherWay, HeldAndReadDataGiveTheSameOutcome) {
  const std::string& data = GetParam().data;
  auto run = [&](qh::package::ByteSource& source, std::string& out) {
    return inflateEntry(source, entryOver(data), [&](const char* b, std::size_t n) { out.append(b, n); });
  };
  MemorySource held(data);
  UnheldSource unheld(data);
  std::string heldOut, readOut;
  const auto fast = run(held, heldOut);
  const auto slow = run(unheld, readOut);
  EXPECT_EQ(fast.ok, slow.ok);
  EXPECT_EQ(textOf(fast), textOf(slow));
  EXPECT_EQ(fast.inflated, slow.inflated);
  EXPECT_EQ(heldOut, readOut);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, InflateEitherWay,
    ::testing::Values(StreamCase{"Small", qh::test::gzipOf("code 1" + std::string(200, 'c'))},
                      StreamCase{"Empty", qh::test::gzipOf("")},
                      StreamCase{"Stored", qh::test::gzipOf(std::string(3000, 'z'), 0)},
                      StreamCase{"NameInHeader", gzipWithName("BM" + std::string(64, '\x05'))},
                      StreamCase{"BytesAfterTheStream", qh::test::gzipOf(std::string(900, 'k')) + "tail"},
                      StreamCase{"ChecksumWrong", withByteFlipped(qh::test::gzipOf(std::string(900, 'k')), 8)},
                      StreamCase{"SizeWordWrong", withByteFlipped(qh::test::gzipOf(std::string(900, 'k')), 4)},
                      StreamCase{"BodyCutShort", cutBeforeTrailer()},
                      // The entry's last word (the reader's limit) says less than the stream makes.
                      StreamCase{"MoreThanTheEntrysLastWordSays",
                                 qh::test::gzipOf(std::string(900, 'k')) + std::string("pad\x64\0\0\0", 7)},
                      StreamCase{"LargerThanOnePiece", qh::test::gzipOf(std::string(300000, 'w'))},
                      StreamCase{"LargerThanOnePieceChecksumWrong",
                                 withByteFlipped(qh::test::gzipOf(std::string(300000, 'w')), 7)},
                      StreamCase{"ChecksumWrongBytesAfter",
                                 withByteFlipped(qh::test::gzipOf(std::string(900, 'k')), 8) + "tail"},
                      StreamCase{"SizeWordWrongBytesAfter",
                                 withByteFlipped(qh::test::gzipOf(std::string(900, 'k')), 2) + "tail"},
                      StreamCase{"HeaderChecksum", gzipWithHeaderCrc(std::string(900, 'h'), true)},
                      StreamCase{"HeaderChecksumWrong", gzipWithHeaderCrc(std::string(900, 'h'), false)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
