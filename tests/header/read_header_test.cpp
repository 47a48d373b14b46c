// Reading the seven values: order, delivery before failure, text and number forms.
#include "platform/os/errors.h"
#include "header/header_access.h"
#include "tests/header/header_fixture.h"
#include "tests/support/test_files.h"

#include "tests/support/test_names.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using qh::header::Member;
using qh::test::filler;
using qh::test::RecordingReceiver;
using qh::test::TempDir;
using qh::test::with;
using qh::test::writeFile;

// A 190-byte file whose seven values are written byte by byte, not through the library.
std::string knownImage() {
  // 190 is where the last value ends: the description starts at 128 and is 62 bytes wide. The
  // filler around the texts has no zero byte, so each text ends only because of the zero written
  // with it.
  std::string b = filler(190);
  // The explicit length of 12 keeps the zeros inside the literal. A string built from the bare
  // pointer would stop after the name.
  b = with(b, 16, std::string("int.mrp\0\0\0\0\0", 12));
  b = with(b, 28, std::string("Shown\0", 6));
  b = with(b, 52, std::string("C\0", 2));
  // The number is little-endian: 5F 19 03 00 is 0x0003195F, or 3 * 65536 + 6495 = 203103, the text
  // expected for appId.
  b = with(b, 68, "\x5F\x19\x03\x00"s);
  // Four FF bytes are the signed value -1, not 4294967295.
  b = with(b, 72, "\xFF\xFF\xFF\xFF"s);
  b = with(b, 88, std::string("\xD7\xF7\xD5\xDF\0", 5));  // "作者" in GBK
  // The CR LF pair lies inside the value and must arrive unchanged, even on a platform whose text
  // mode would alter line ends.
  b = with(b, 128, std::string("a\r\nb\0", 5));
  return b;
}

// The order here is the order of delivery, not of position in the file: the display name at 28
// comes before the internal name at 16. The short-file test relies on it, since it compares the
// values received with the start of this list.
const std::vector<std::pair<Member, std::string>> kKnownValues = {
    {Member::displayName, "Shown"},
    {Member::internalName, "int.mrp"},
    {Member::code, "C"},
    {Member::appId, "203103"},
    {Member::version, "-1"},
    {Member::author, "\xD7\xF7\xD5\xDF"},
    {Member::description, "a\r\nb"},
};

// Comparing the whole vector checks order, count and values at once, so a value delivered twice or
// in the wrong place fails too.
TEST(ReadHeader, DeliversTheSevenValuesInOrder) {
  TempDir dir;
  writeFile(dir.file("a.mrp"), knownImage());
  RecordingReceiver r;
  qh::header::ReadHeader(dir.file("a.mrp"), r);
  EXPECT_EQ(r.values, kKnownValues);
}

// Runs the same image through the lambda overload and through the call that returns a filled
// struct. The expected list is shared with the receiver test, so the three ways of reading are
// held to one result.
TEST(ReadHeader, FunctionOverloadAndFieldsHelperAgree) {
  TempDir dir;
  writeFile(dir.file("a.mrp"), knownImage());
  std::vector<std::pair<Member, std::string>> got;
  qh::header::ReadHeader(dir.file("a.mrp"), [&](Member m, const std::string& v) { got.emplace_back(m, v); });
  EXPECT_EQ(got, kKnownValues);
  qh::header::MrpHeaderFields f = qh::header::ReadHeaderFields(dir.file("a.mrp"));
  for (const auto& [member, value] : kKnownValues) EXPECT_EQ(f[member], value) << qh::header::memberName(member);
}

// The whole file is compared, not just the header places, so a change of size or of a byte between
// the places would show as well.
TEST(ReadHeader, ReadingChangesNoByte) {
  TempDir dir;
  std::string image = knownImage();
  writeFile(dir.file("a.mrp"), image);
  RecordingReceiver r;
  qh::header::ReadHeader(dir.file("a.mrp"), r);
  EXPECT_EQ(qh::test::readFile(dir.file("a.mrp")), image);
}

// How many values a file of a given size delivers before "Read beyond end of file".
struct ShortFileCase {
  std::size_t size;
  // Length of the prefix of kKnownValues that must arrive before the failure; 7 means that the
  // read succeeds.
  std::size_t delivered;
};

class ReadShortFile : public ::testing::TestWithParam<ShortFileCase> {};

// A value counts as delivered only when its full width is in the file, whatever the length of its
// text. The code is one character and a zero, yet a file of 67 bytes does not deliver it, because
// its 16-byte place ends at 68.
TEST_P(ReadShortFile, DeliversWhatFitsThenFails) {
  const ShortFileCase c = GetParam();
  TempDir dir;
  writeFile(dir.file("s.mrp"), knownImage().substr(0, c.size));
  RecordingReceiver r;
  bool failed = false;
  try {
    qh::header::ReadHeader(dir.file("s.mrp"), r);
  } catch (const qh::os::OpenError&) {
    // This handler stands before the one for IoError, so a failed open ends up here and is not
    // counted as the expected failed read.
    FAIL() << "a short file opens fine; the failure comes at a read";
  } catch (const qh::os::IoError& e) {
    failed = true;
    EXPECT_EQ(e.code(), 100);
    EXPECT_STREQ(e.what(), "Read beyond end of file");
  }
  // Checks both directions: a file with all seven values must not fail, and a shorter one must not
  // end quietly.
  EXPECT_EQ(failed, c.delivered < 7);
  // Fatal on purpose of the loop below, which would index past the end of r.values if fewer values
  // had arrived.
  ASSERT_EQ(r.values.size(), c.delivered);
  for (std::size_t i = 0; i < c.delivered; ++i) EXPECT_EQ(r.values[i], kKnownValues[i]);
}

// Sizes come in pairs around the end of a place: 68 = 52 + 16, 72 = 68 + 4, 76 = 72 + 4, 126 = 88
// + 38, 190 = 128 + 62. The count jumps from 0 to 2 at size 50 because the display name is
// delivered first and ends at 50, while the internal name, second in order, already ends at 28.
INSTANTIATE_TEST_SUITE_P(Boundaries, ReadShortFile,
                         ::testing::Values(ShortFileCase{0, 0}, ShortFileCase{1, 0}, ShortFileCase{49, 0},
                                           ShortFileCase{50, 2}, ShortFileCase{67, 2}, ShortFileCase{68, 3},
                                           ShortFileCase{71, 3}, ShortFileCase{72, 4}, ShortFileCase{75, 4},
                                           ShortFileCase{76, 5}, ShortFileCase{125, 5}, ShortFileCase{126, 6},
                                           ShortFileCase{189, 6}, ShortFileCase{190, 7}),
                         [](const auto& info) { return "size" + std::to_string(info.param.size); });

// Text fields with no zero byte arrive as the full width, never more.
struct FullFieldCase {
  Member member;
  std::size_t offset;
  std::size_t width;
};

class ReadFullTextField : public ::testing::TestWithParam<FullFieldCase> {};

// With no zero to stop at, a read that looked for the terminator beyond the place would return
// bytes of the next field, and the comparison with exactly c.width bytes would fail.
TEST_P(ReadFullTextField, ArrivesAsExactlyItsWidth) {
  const FullFieldCase c = GetParam();
  TempDir dir;
  // filler() has no zero anywhere, so the field runs into its neighbours' bytes.
  std::string image = filler(256);
  writeFile(dir.file("f.mrp"), image);
  qh::header::MrpHeaderFields f = qh::header::ReadHeaderFields(dir.file("f.mrp"));
  EXPECT_EQ(f[c.member], image.substr(c.offset, c.width));
}

// Offsets and widths are spelled out as plain numbers, so a changed layout in the library shows up
// here instead of moving the expectation along with it.
INSTANTIATE_TEST_SUITE_P(Fields, ReadFullTextField,
                         ::testing::Values(FullFieldCase{Member::internalName, 16, 12},
                                           FullFieldCase{Member::displayName, 28, 22},
                                           FullFieldCase{Member::code, 52, 16},
                                           FullFieldCase{Member::author, 88, 38},
                                           FullFieldCase{Member::description, 128, 62}),
                         [](const auto& info) { return std::string(qh::header::memberName(info.param.member)); });

// The name fills its place from 16 to 27 and leaves no room for a zero. Neither its last letter
// may be lost nor the byte at 28, where the display name starts, be added.
TEST(ReadHeader, TwelveByteInternalNameArrivesAsTwelveBytes) {
  TempDir dir;
  writeFile(dir.file("n.mrp"), with(filler(200), 16, "ABCDEFGHIJKL"));
  EXPECT_EQ(qh::header::ReadHeaderFields(dir.file("n.mrp")).internalName, "ABCDEFGHIJKL");
}

// The length of 5 carries "CD" into the file behind the zero. Those bytes stay in the place but
// are not part of the value.
TEST(ReadHeader, TextStopsAtFirstZeroEvenWithBytesAfterIt) {
  TempDir dir;
  writeFile(dir.file("z.mrp"), with(filler(200), 52, std::string("AB\0CD", 5)));
  EXPECT_EQ(qh::header::ReadHeaderFields(dir.file("z.mrp")).code, "AB");
}

struct NumberBytesCase {
  // May hold zeros, so it is no C string to be measured: users must pass the length 4 when they
  // build a string from it.
  const char* bytes;  // four bytes, little-endian
  const char* text;
};

class ReadNumber : public ::testing::TestWithParam<NumberBytesCase> {};

// Puts the same four bytes at 68 and 72, so appId and version must follow the same rule for sign
// and byte order.
TEST_P(ReadNumber, ArrivesAsSignedDecimal) {
  const NumberBytesCase c = GetParam();
  TempDir dir;
  std::string image = with(filler(200), 68, std::string(c.bytes, 4));
  image = with(image, 72, std::string(c.bytes, 4));
  writeFile(dir.file("n.mrp"), image);
  qh::header::MrpHeaderFields f = qh::header::ReadHeaderFields(dir.file("n.mrp"));
  EXPECT_EQ(f.appId, c.text);
  EXPECT_EQ(f.version, c.text);
}

// The last two patterns are the ends of the signed 32-bit range: 0x7FFFFFFF gives 2147483647 and
// one more, 0x80000000, gives -2147483648. The bytes 02 01 00 00 give 1 * 256 + 2 = 258 and would
// give another number if read in the opposite order.
INSTANTIATE_TEST_SUITE_P(Patterns, ReadNumber,
                         ::testing::Values(NumberBytesCase{"\xFF\xFF\xFF\xFF", "-1"},
                                           NumberBytesCase{"\x5F\x19\x03\x00", "203103"},
                                           NumberBytesCase{"\x00\x00\x00\x00", "0"},
                                           NumberBytesCase{"\x02\x01\x00\x00", "258"},
                                           NumberBytesCase{"\xFF\xFF\xFF\x7F", "2147483647"},
                                           NumberBytesCase{"\x00\x00\x00\x80", "-2147483648"}),
                         [](const auto& info) { return qh::test::testName(info.param.text); });

TEST(ReadHeader, MissingFileFailsAtTheOpenAndDeliversNothing) {
  TempDir dir;
  RecordingReceiver r;
  try {
    qh::header::ReadHeader(dir.file("missing.mrp"), r);
    FAIL() << "no error";
  } catch (const qh::os::OpenError& e) {
    EXPECT_EQ(e.code(), 2);
    EXPECT_STREQ(e.what(), "File not found");
  }
  EXPECT_TRUE(r.values.empty());
  // An open mode that creates absent files would leave an empty one behind, even though the caller
  // saw an error.
  EXPECT_FALSE(qh::test::fileExists(dir.file("missing.mrp"))) << "reading must never create the file";
}

// The folder exists, so the expected answer is "access denied" and not "not found".
TEST(ReadHeader, FolderFailsAtTheOpenWithAccessDenied) {
  TempDir dir;
  RecordingReceiver r;
  try {
    qh::header::ReadHeader(dir.path(), r);
    FAIL() << "no error";
  } catch (const qh::os::OpenError& e) {
    EXPECT_EQ(e.code(), 5);
    EXPECT_STREQ(e.what(), "File access denied");
  }
  EXPECT_TRUE(r.values.empty());
}

TEST(ReadHeader, EmptyPathFailsAtTheOpen) {
  RecordingReceiver r;
  EXPECT_THROW(qh::header::ReadHeader("", r), qh::os::OpenError);
  EXPECT_TRUE(r.values.empty());
}

// The path uses a regular file as if it were a folder. That is reported as code 3, apart from code
// 2 for a name that is absent from an existing folder.
TEST(ReadHeader, PathThroughAFileFailsAtTheOpen) {
  TempDir dir;
  writeFile(dir.file("plain"), filler(200));
  RecordingReceiver r;
  try {
    qh::header::ReadHeader(dir.file("plain") + "/x.mrp", r);
    FAIL() << "no error";
  } catch (const qh::os::OpenError& e) {
    EXPECT_EQ(e.code(), 3);
    EXPECT_STREQ(e.what(), "Invalid filename");
  }
  EXPECT_TRUE(r.values.empty());
}

// Gives a number that is useful only for comparing two calls. On Linux the iterator's own
// descriptor is counted too, but it is counted in each call and so cancels out.
int openDescriptors() {
#ifdef _WIN32
  DWORD handles = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &handles);
  return static_cast<int>(handles);
#else
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
#endif
}

// A receiver's own failure ends the read, and the file is closed on the way out.
TEST(ReadHeader, ReceiverErrorEndsTheReadAndClosesTheFile) {
  TempDir dir;
  writeFile(dir.file("a.mrp"), knownImage());
  const int before = openDescriptors();
  // Repeating makes a leak add up: one descriptor lost per read would raise the count by 40 after
  // 20 rounds of two reads.
  for (int i = 0; i < 20; ++i) {
    int calls = 0;
    EXPECT_THROW(qh::header::ReadHeader(dir.file("a.mrp"),
                                 [&](Member, const std::string&) {
                                   // Throws in the third delivery, while the file is still open
                                   // and four values are outstanding.
                                   if (++calls == 3) throw std::runtime_error("stop");
                                 }),
                 std::runtime_error);
    // A count above 3 would mean that the read went on after the receiver had thrown.
    ASSERT_EQ(calls, 3);
    EXPECT_THROW(qh::header::ReadHeader(dir.file("a.mrp"),
                                 [&](Member, const std::string&) { throw std::runtime_error("at once"); }),
                 std::runtime_error);
  }
  EXPECT_EQ(openDescriptors(), before);
}

TEST(ReadHeader, ShortReadClosesTheFile) {
  TempDir dir;
  // 100 bytes cover the first five values and only part of the author, which spans 88 to 125, so
  // the failure happens in the middle of a read with the file open.
  writeFile(dir.file("s.mrp"), knownImage().substr(0, 100));
  const int before = openDescriptors();
  for (int i = 0; i < 20; ++i) EXPECT_THROW(qh::header::ReadHeaderFields(dir.file("s.mrp")), qh::os::IoError);
  EXPECT_EQ(openDescriptors(), before);
}

#ifndef _WIN32
// Things that are no regular file are refused at the open, never waited on:
// a pipe or socket cannot be read by position, a device is no file of ours.
TEST(ReadHeader, NonSeekableOrEmptyDevicesFailAtTheOpenWithoutBlocking) {
  TempDir dir;
  const std::string fifo = dir.file("pipe.mrp");
  // Nobody ever opens the other end of this pipe. A plain blocking open for reading alone would
  // wait for a writer, and the test would hang rather than fail.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    int code;
  };
  for (const Case& c : {Case{fifo, ESPIPE}, Case{"/dev/null", ENODEV}, Case{"/dev/zero", ENODEV}}) {
    RecordingReceiver r;
    try {
      qh::header::ReadHeader(c.path, r);
      ADD_FAILURE() << c.path << ": no error";
    } catch (const qh::os::OpenError& e) {
      EXPECT_EQ(e.code(), c.code) << c.path;
      // These codes have no wording of their own and appear as the number, unlike 2, 3 and 5 in
      // the tests above.
      EXPECT_EQ(std::string(e.what()), "I/O error " + std::to_string(c.code)) << c.path;
    }
    EXPECT_TRUE(r.values.empty()) << c.path;
    // The write path must refuse the same things at its own open, before it puts out a single
    // byte.
    EXPECT_THROW(qh::header::WriteHeaderFields(c.path, qh::test::sampleFields()), qh::os::OpenError) << c.path;
  }
}

#endif

}  // namespace
