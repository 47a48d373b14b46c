// Writing the nine places: bytes, order, fetch timing, partial writes and growth.
#include "header/conversions.h"
#include "platform/os/errors.h"
#include "header/header_access.h"
#include "tests/header/header_fixture.h"
#include "tests/support/test_files.h"

#include "tests/support/test_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using qh::header::Member;
using qh::test::filler;
using qh::test::hex;
using qh::test::readFile;
using qh::test::sampleFields;
using qh::test::TempDir;
using qh::test::with;
using qh::test::writeFile;

// Throws std::out_of_range if offset lies past the end and returns fewer bytes if the file ends
// inside the width, so a file that is too short cannot pass as a match.
std::string bytesAt(const std::string& file, std::size_t offset, std::size_t width) {
  return file.substr(offset, width);
}

// Every byte outside [offset, offset + width) of the listed places is as before.
void expectOnlyChanged(const std::string& before, const std::string& after,
                       const std::vector<std::pair<std::size_t, std::size_t>>& changedPlaces) {
  // Keeps the loop from indexing past the shorter string. A fatal failure here leaves only this
  // helper; the calling test goes on.
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    bool inChanged = false;
    // Places are half-open: {28, 22} covers bytes 28 to 49, and byte 50 must be unchanged.
    for (const auto& [offset, width] : changedPlaces) inChanged |= i >= offset && i < offset + width;
    if (!inChanged) {
      EXPECT_EQ(before[i], after[i]) << "byte " << i << " changed";
    }
  }
}

struct NumberWriteCase {
  // Decimal or hexadecimal: "0x102" must give the same bytes as "258".
  const char* text;
  const char* littleEndian;
  const char* bigEndian;
};

class WriteNumber : public ::testing::TestWithParam<NumberWriteCase> {};

// Each number has two places: appId at 68 and its mirror at 192, version at 72 and its mirror at
// 196. The mirror holds the same 32 bits with the byte order reversed.
TEST_P(WriteNumber, WritesLittleEndianAndBigEndianMirror) {
  const NumberWriteCase c = GetParam();
  TempDir dir;
  writeFile(dir.file("n.mrp"), filler(256));
  qh::header::MrpHeaderFields f = sampleFields();
  f.appId = c.text;
  f.version = c.text;
  qh::header::WriteHeaderFields(dir.file("n.mrp"), f);
  std::string after = readFile(dir.file("n.mrp"));
  EXPECT_EQ(hex(bytesAt(after, 68, 4)), hex(std::string(c.littleEndian, 4)));
  EXPECT_EQ(hex(bytesAt(after, 192, 4)), hex(std::string(c.bigEndian, 4)));
  EXPECT_EQ(hex(bytesAt(after, 72, 4)), hex(std::string(c.littleEndian, 4)));
  EXPECT_EQ(hex(bytesAt(after, 196, 4)), hex(std::string(c.bigEndian, 4)));
}

// 258 is 0x00000102, so the file gets 02 01 00 00 and the mirror 00 00 01 02. The values 0 and -1
// look alike in both orders and only test the conversion; -2147483648 is the lowest value that
// fits.
INSTANTIATE_TEST_SUITE_P(
    Values, WriteNumber,
    ::testing::Values(NumberWriteCase{"0", "\x00\x00\x00\x00", "\x00\x00\x00\x00"},
                      NumberWriteCase{"-1", "\xFF\xFF\xFF\xFF", "\xFF\xFF\xFF\xFF"},
                      NumberWriteCase{"258", "\x02\x01\x00\x00", "\x00\x00\x01\x02"},
                      NumberWriteCase{"203103", "\x5F\x19\x03\x00", "\x00\x03\x19\x5F"},
                      NumberWriteCase{"0x102", "\x02\x01\x00\x00", "\x00\x00\x01\x02"},
                      NumberWriteCase{"-2147483648", "\x00\x00\x00\x80", "\x80\x00\x00\x00"}),
    [](const auto& info) { return qh::test::testName(info.param.text); });

// The file starts full of nonzero filler, so a write that copied only the text would leave old
// bytes behind it. "Display" has 7 bytes and needs 15 zeros to fill its 22.
TEST(WriteHeader, TextFieldsAreZeroPaddedToTheirWidth) {
  TempDir dir;
  writeFile(dir.file("t.mrp"), filler(256));
  qh::header::MrpHeaderFields f = sampleFields();
  f.code = "";
  f.internalName = "ab";
  qh::header::WriteHeaderFields(dir.file("t.mrp"), f);
  std::string after = readFile(dir.file("t.mrp"));
  EXPECT_EQ(bytesAt(after, 52, 16), std::string(16, '\0'));
  EXPECT_EQ(bytesAt(after, 16, 12), std::string("ab") + std::string(10, '\0'));
  EXPECT_EQ(bytesAt(after, 28, 22), std::string("Display") + std::string(15, '\0'));
}

// Checks the raw bytes as well as the value read back, because a reader and writer that both
// altered line ends could cancel each other out. 0D 0A must follow "first" directly.
TEST(WriteHeader, DescriptionKeepsCarriageReturnLineFeed) {
  TempDir dir;
  writeFile(dir.file("d.mrp"), filler(256));
  qh::header::MrpHeaderFields f = sampleFields();
  f.description = "first\r\nsecond";
  qh::header::WriteHeaderFields(dir.file("d.mrp"), f);
  std::string after = readFile(dir.file("d.mrp"));
  EXPECT_EQ(hex(bytesAt(after, 128, 8)), "66 69 72 73 74 0D 0A 73");
  EXPECT_EQ(qh::header::ReadHeaderFields(dir.file("d.mrp")).description, "first\r\nsecond");
}

// Over-long texts are cut at the width; the two bytes after the display name
// and after the author stay as they were.
struct CutCase {
  Member member;
  std::size_t offset;
  std::size_t width;
  // Longer than width in each case, by one byte at the least, so a cut that is off by one is
  // noticed.
  std::size_t textLength;
};

class WriteOverlongText : public ::testing::TestWithParam<CutCase> {};

TEST_P(WriteOverlongText, IsCutAtTheWidthAndTheBytesBeyondStay) {
  const CutCase c = GetParam();
  TempDir dir;
  const std::string before = filler(256);
  writeFile(dir.file("c.mrp"), before);
  std::string text;
  // Plain letters only: none is zero or can start a GBK pair, so the cut falls exactly at the
  // width. The cycle of 26 makes a shifted copy visible.
  for (std::size_t i = 0; i < c.textLength; ++i) text += static_cast<char>('A' + i % 26);
  qh::header::MrpHeaderFields f = sampleFields();
  f[c.member] = text;
  qh::header::WriteHeaderFields(dir.file("c.mrp"), f);
  std::string after = readFile(dir.file("c.mrp"));
  EXPECT_EQ(bytesAt(after, c.offset, c.width), text.substr(0, c.width));
  // The internal name ends at 28 and the code at 68, where the next place begins and is written
  // too. For these two the bytes beyond do change, so the check applies only to the display name,
  // the author and the description.
  if (!qh::test::inHeaderPlace(c.offset + c.width)) {
    EXPECT_EQ(hex(bytesAt(after, c.offset + c.width, 2)), hex(bytesAt(before, c.offset + c.width, 2)));
  }
  // The stored text now fills its place without a zero, and the reader must still stop at the
  // width.
  EXPECT_EQ(qh::header::ReadHeaderFields(dir.file("c.mrp"))[c.member], text.substr(0, c.width));
}

INSTANTIATE_TEST_SUITE_P(Fields, WriteOverlongText,
                         ::testing::Values(CutCase{Member::displayName, 28, 22, 23},  // bytes 50, 51 untouched
                                           CutCase{Member::author, 88, 38, 40},       // bytes 126, 127 untouched
                                           CutCase{Member::description, 128, 62, 70},
                                           CutCase{Member::internalName, 16, 12, 13},
                                           CutCase{Member::code, 52, 16, 17}),
                         [](const auto& info) { return std::string(qh::header::memberName(info.param.member)); });

// A cut never leaves the first byte of a GBK character without its second:
// that byte is written as zero. A text that fits is written as it is.
struct GbkCutCase {
  const char* name;
  std::string text;
  // Always the full place including padding, since the test compares all 22 bytes and not just the
  // text.
  std::string field;  // the 22 bytes expected at offset 28
};

class WriteGbkDisplayName : public ::testing::TestWithParam<GbkCutCase> {};

// The cut is made by characters, not bytes: when byte 22 of the text is the first half of a pair,
// that position gets a zero and the text is kept up to byte 21.
TEST_P(WriteGbkDisplayName, NeverSplitsACharacter) {
  const GbkCutCase& c = GetParam();
  TempDir dir;
  writeFile(dir.file("g.mrp"), filler(256));
  qh::header::MrpHeaderFields f = sampleFields();
  f.displayName = c.text;
  qh::header::WriteHeaderFields(dir.file("g.mrp"), f);
  EXPECT_EQ(hex(bytesAt(readFile(dir.file("g.mrp")), 28, 22)), hex(c.field));
}

// 21 single bytes make a following pair straddle the 22-byte limit; 20 make it end exactly there.
const std::string k21(21, 'a');
const std::string k20(20, 'a');
// D6 and D0 together are one character; both bytes are above 7F, so neither can be taken for a
// plain letter.
const std::string kZhong = "\xD6\xD0";  // 中

INSTANTIATE_TEST_SUITE_P(
    Cuts, WriteGbkDisplayName,
    ::testing::Values(
        // 23 bytes: the cut at 22 would keep the lead byte of 中 alone.
        GbkCutCase{"LeadByteAtCutBecomesZero", k21 + kZhong, k21 + std::string(1, '\0')},
        // 22 bytes exactly: fits, written whole.
        GbkCutCase{"PairEndingAtWidthFits", k20 + kZhong, k20 + kZhong},
        // 24 bytes: 中 ends at the width, the next one is dropped whole.
        GbkCutCase{"PairBeforeCutKept", k20 + kZhong + kZhong, k20 + kZhong},
        // Eleven 中 are 22 bytes; twelve are cut to eleven.
        GbkCutCase{"AllDoubleByte", [] { std::string s; for (int i = 0; i < 12; ++i) s += "\xD6\xD0"; return s; }(),
                   [] { std::string s; for (int i = 0; i < 11; ++i) s += "\xD6\xD0"; return s; }()},
        // A text that fits is written as it is, even ending in a lone lead byte.
        GbkCutCase{"FittingTextEndingInLeadByteKept", k21 + "\xD6", k21 + "\xD6"},
        // A lead byte whose next byte makes no character is a byte of its own, so the cut may follow it.
        GbkCutCase{"LeadWithInvalidTrailIsNoPair", k21 + "\x81\x7F", k21 + "\x81"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WriteHeader, FetchesInTheFixedOrderAndWritesTheHeaderInOnePiece) {
  TempDir dir;
  const std::string path = dir.file("o.mrp");
  const std::string before = filler(256);
  writeFile(path, before);
  const qh::header::MrpHeaderFields values = sampleFields();

  // A snapshot of the whole file goes with each request, which shows what had reached the disk at
  // that moment.
  struct Fetch {
    Member member;
    std::string fileAtFetch;
  };
  std::vector<Fetch> fetches;
  qh::header::WriteHeader(path, [&](Member m) {
    // Opens the file by its path a second time while WriteHeader is at work, so it sees what
    // another reader would see.
    fetches.push_back({m, readFile(path)});
    return values[m];
  });

  // Nine requests for seven members: appId and version are each asked for twice, first for the
  // little-endian place and then for the mirror.
  const std::vector<Member> expectedOrder = {Member::displayName, Member::internalName, Member::code,
                                             Member::appId,       Member::appId,        Member::version,
                                             Member::version,     Member::author,       Member::description};
  // Fatal, because the loop below uses the same index for both vectors.
  ASSERT_EQ(fetches.size(), expectedOrder.size());
  // No place reaches the file before the last value is fetched: the header is
  // written at once, so nobody ever sees some places new and others old.
  for (std::size_t i = 0; i < fetches.size(); ++i) {
    EXPECT_EQ(fetches[i].member, expectedOrder[i]) << "fetch " << i;
    EXPECT_EQ(fetches[i].fileAtFetch, before) << "at fetch " << i;
  }
  // Read again only after the call has returned, when the new values must be in place and the gaps
  // untouched.
  const std::string after = readFile(path);
  EXPECT_EQ(qh::header::ReadHeaderFields(path).author, values.author);
  // Between the places the bytes stay as they were.
  for (std::size_t gap : {0u, 15u, 50u, 51u, 76u, 87u, 126u, 127u, 190u, 191u, 200u, 255u}) {
    EXPECT_EQ(after[gap], before[gap]) << "byte " << gap;
  }
}

// The callback answers differently on its second call, which tells the two requests apart in the
// file. If the first answer were reused, the mirror at 192 would hold 00 00 00 01 instead of 00 00
// 00 02.
TEST(WriteHeader, MirrorUsesItsOwnFreshFetch) {
  TempDir dir;
  writeFile(dir.file("m.mrp"), filler(256));
  int appIdFetches = 0;
  int versionFetches = 0;
  qh::header::WriteHeader(dir.file("m.mrp"), [&](Member m) -> std::string {
    if (m == Member::appId) return ++appIdFetches == 1 ? "1" : "2";
    // The first answer, 258, goes to 72 as 02 01 00 00; the second, -1, goes to 196 as four FF
    // bytes.
    if (m == Member::version) return ++versionFetches == 1 ? "258" : "-1";
    return "";
  });
  std::string after = readFile(dir.file("m.mrp"));
  EXPECT_EQ(hex(bytesAt(after, 68, 4)), "01 00 00 00");
  EXPECT_EQ(hex(bytesAt(after, 192, 4)), "00 00 00 02");
  EXPECT_EQ(hex(bytesAt(after, 72, 4)), "02 01 00 00");
  EXPECT_EQ(hex(bytesAt(after, 196, 4)), "FF FF FF FF");
}

// A failed conversion does not undo what came before it. The values fetched ahead of appId are
// still written, although a successful save puts out the header in one piece. Callers must
// therefore expect a partly new header after a ConvertError.
TEST(WriteHeader, BadAppIdStopsAfterTheThreeTextFields) {
  TempDir dir;
  const std::string before = filler(256);
  writeFile(dir.file("b.mrp"), before);
  qh::header::MrpHeaderFields f = sampleFields();
  // One more than 2147483647, the largest signed 32-bit value, so it must be rejected and not wrap
  // to a negative number.
  f.appId = "2147483648";
  try {
    qh::header::WriteHeaderFields(dir.file("b.mrp"), f);
    FAIL() << "no error";
  } catch (const qh::header::ConvertError& e) {
    EXPECT_STREQ(e.what(), "'2147483648' is not a valid integer value");
    EXPECT_EQ(e.text(), "2147483648");
  }
  std::string after = readFile(dir.file("b.mrp"));
  EXPECT_EQ(qh::header::ReadHeaderFields(dir.file("b.mrp")).displayName, "Display");
  EXPECT_EQ(qh::header::ReadHeaderFields(dir.file("b.mrp")).internalName, "game.mrp");
  EXPECT_EQ(qh::header::ReadHeaderFields(dir.file("b.mrp")).code, "CODE-0001");
  // Only the three texts may differ. The number places, their mirrors, the author and the
  // description keep the old bytes.
  expectOnlyChanged(before, after, {{28, 22}, {16, 12}, {52, 16}});
}

// The appId and its mirror come before the version in the fetch order, so both are written; the
// author and description come after it and stay old.
TEST(WriteHeader, BadVersionStopsAfterBothAppIdPlaces) {
  TempDir dir;
  const std::string before = filler(256);
  writeFile(dir.file("b.mrp"), before);
  qh::header::MrpHeaderFields f = sampleFields();
  // Starts with valid digits; the whole text must be a number, so the value is not taken as 12.
  f.version = "12a";
  try {
    qh::header::WriteHeaderFields(dir.file("b.mrp"), f);
    FAIL() << "no error";
  } catch (const qh::header::ConvertError& e) {
    EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
  }
  std::string after = readFile(dir.file("b.mrp"));
  // 203103 is 0x0003195F, which is stored as 5F 19 03 00 here and in reverse order in the mirror.
  EXPECT_EQ(hex(bytesAt(after, 68, 4)), "5F 19 03 00");
  EXPECT_EQ(hex(bytesAt(after, 192, 4)), "00 03 19 5F");
  expectOnlyChanged(before, after, {{28, 22}, {16, 12}, {52, 16}, {68, 4}, {192, 4}});
}

TEST(WriteHeader, ConversionFailureIsNoOpenFailure) {
  TempDir dir;
  writeFile(dir.file("b.mrp"), filler(256));
  qh::header::MrpHeaderFields f = sampleFields();
  // An empty number is an error and is not taken as 0, unlike an empty text, which simply fills
  // its place with zeros.
  f.appId = "";
  try {
    qh::header::WriteHeaderFields(dir.file("b.mrp"), f);
    FAIL() << "no error";
  } catch (const qh::os::OpenError&) {
    // Callers can tell the two failures apart by type: after an OpenError nothing was written,
    // while after a ConvertError the earlier places may have been.
    FAIL() << "the open succeeded; the failure came later";
  } catch (const qh::header::ConvertError& e) {
    EXPECT_STREQ(e.what(), "'' is not a valid integer value");
  }
}

// Short files grow to 200 bytes; gap bytes between the old end and 200 are zero.
class WriteGrowsShortFile : public ::testing::TestWithParam<std::size_t> {};

// With 100 old bytes, gap bytes 50 and 51 keep their filler, while 126, 127, 190 and 191 are new
// and must be zero.
TEST_P(WriteGrowsShortFile, To200BytesWithZeroGaps) {
  const std::size_t size = GetParam();
  TempDir dir;
  const std::string before = filler(size);
  writeFile(dir.file("g.mrp"), before);
  qh::header::WriteHeaderFields(dir.file("g.mrp"), sampleFields());
  std::string after = readFile(dir.file("g.mrp"));
  // 200 is the end of the last place, the version mirror at 196 with 4 bytes. Fatal, so the loop
  // below cannot index past the end.
  ASSERT_EQ(after.size(), 200u);
  for (std::size_t i = 0; i < 200; ++i) {
    if (qh::test::inHeaderPlace(i)) continue;
    char expected = i < size ? before[i] : '\0';
    EXPECT_EQ(after[i], expected) << "byte " << i;
  }
  EXPECT_EQ(qh::header::ReadHeaderFields(dir.file("g.mrp")).description, sampleFields().description);
}

// 190 bytes hold all the values that are read but neither mirror; at 199 only the last byte of the
// version mirror is missing.
INSTANTIATE_TEST_SUITE_P(Sizes, WriteGrowsShortFile, ::testing::Values(0u, 10u, 100u, 190u, 199u),
                         [](const auto& info) { return "size" + std::to_string(info.param); });

// At 200 the header ends exactly with the file, so nothing may be appended; in a longer file
// nothing behind the header may be cut off.
TEST(WriteHeader, FileOf200BytesOrMoreKeepsItsSize) {
  TempDir dir;
  for (std::size_t size : {200u, 201u, 4096u}) {
    writeFile(dir.file("k.mrp"), filler(size));
    qh::header::WriteHeaderFields(dir.file("k.mrp"), sampleFields());
    EXPECT_EQ(readFile(dir.file("k.mrp")).size(), size);
  }
}

// The first save turns the filler into padded fields. Reading them drops the padding and the
// second save must restore it byte for byte, or repeated saves would keep altering the file.
TEST(WriteHeader, SavingTwiceLeavesTheFileByteIdentical) {
  TempDir dir;
  writeFile(dir.file("s.mrp"), filler(300));
  qh::header::WriteHeaderFields(dir.file("s.mrp"), sampleFields());
  const std::string first = readFile(dir.file("s.mrp"));
  qh::header::WriteHeaderFields(dir.file("s.mrp"), qh::header::ReadHeaderFields(dir.file("s.mrp")));
  EXPECT_EQ(readFile(dir.file("s.mrp")), first);
}

// Only the little-endian places at 68 and 72 are read. The mirrors do not count as a source and
// are rebuilt from those values on saving, so 11 22 33 44 gives way to 00 03 19 5F.
TEST(WriteHeader, DisagreeingMirrorsAgreeAfterASave) {
  TempDir dir;
  std::string image = with(filler(256), 68, "\x5F\x19\x03\x00"s);
  image = with(image, 72, "\x02\x01\x00\x00"s);
  image = with(image, 192, "\x11\x22\x33\x44"s);
  image = with(image, 196, "\x55\x66\x77\x88"s);
  writeFile(dir.file("m.mrp"), image);
  qh::header::WriteHeaderFields(dir.file("m.mrp"), qh::header::ReadHeaderFields(dir.file("m.mrp")));
  std::string after = readFile(dir.file("m.mrp"));
  EXPECT_EQ(hex(bytesAt(after, 192, 4)), "00 03 19 5F");
  EXPECT_EQ(hex(bytesAt(after, 196, 4)), "00 00 01 02");
}

TEST(WriteHeader, MissingFileFailsAtTheOpenAndIsNotCreated) {
  TempDir dir;
  int fetches = 0;
  try {
    qh::header::WriteHeader(dir.file("missing.mrp"), [&](Member) {
      ++fetches;
      // "0" is a valid number, so a conversion error cannot hide the failed open if values were
      // fetched after all.
      return std::string("0");
    });
    FAIL() << "no error";
  } catch (const qh::os::OpenError& e) {
    EXPECT_EQ(e.code(), 2);
    EXPECT_STREQ(e.what(), "File not found");
  }
  EXPECT_EQ(fetches, 0);
  EXPECT_FALSE(qh::test::fileExists(dir.file("missing.mrp")));
}

TEST(WriteHeader, FolderAndEmptyPathFailAtTheOpen) {
  TempDir dir;
  for (const std::string& path : {dir.path(), std::string()}) {
    int fetches = 0;
    EXPECT_THROW(qh::header::WriteHeader(path,
                                  [&](Member) {
                                    ++fetches;
                                    return std::string("0");
                                  }),
                 qh::os::OpenError)
        << "path '" << path << "'";
    // The counter is new for each path, so a fetch made for one path cannot be mistaken for one
    // made for the other.
    EXPECT_EQ(fetches, 0);
  }
}

}  // namespace
