// File names as users give them: Chinese, with spaces, and, on Windows, with
// characters the file system forbids or held open by another program.
#include "header/header_access.h"
#include "platform/os/errors.h"
#include "platform/os/header_file.h"
#include "tests/header/header_fixture.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include "platform/os/win32/wide_text.h"
#endif

#include <string>

namespace {

using qh::test::TempDir;

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores; the file name has no such limit.
struct NameCase {
  const char* label;
  const char* name;  // UTF-8
};

class HeaderFileName : public ::testing::TestWithParam<NameCase> {};

// The write comes first and the read is given the path afresh, so both calls have to turn the
// UTF-8 name into the same file.
TEST_P(HeaderFileName, ReadsAndWritesUnderThatName) {
  TempDir dir;
  const std::string path = dir.file(GetParam().name);
  // Long enough to hold the App ID's copy at 192 to 195, so that write lands inside the file
  // instead of growing it.
  qh::test::writeFile(path, qh::test::filler(256));
  const qh::header::MrpHeaderFields fields = qh::test::sampleFields();
  qh::header::WriteHeaderFields(path, fields);
  EXPECT_EQ(qh::header::ReadHeaderFields(path).displayName, fields.displayName);
  EXPECT_EQ(qh::test::namesIn(dir.path()), std::vector<std::string>{GetParam().name})
      << "the file keeps its name and no other file appears";
}

// The Chinese name is spelled as escaped UTF-8 bytes, so it does not depend on the encoding the
// compiler assumes. The long name has 92 characters, well below the usual limit of 255 for one
// name.
INSTANTIATE_TEST_SUITE_P(Names, HeaderFileName,
                         ::testing::Values(NameCase{"Chinese", "\xE8\xB4\xAA\xE5\x90\x83\xE8\x9B\x87.mrp"},
                                           NameCase{"Spaces", "my game v2 .mrp"},
                                           NameCase{"NoExtension", "game"},
                                           NameCase{"LongName", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                                "0123456789abcdefghijklmnopqrstuvwxyz.mrp"}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.label; });

#ifdef _WIN32

struct RefusedNameCase {
  const char* label;
  const char* name;
  int code;  // Windows's code, passed through
};

// Code 123 is Windows's answer to a forbidden character. The missing folder is a well-formed path,
// so it gets 3, path not found, instead.
class WindowsRefusedName : public ::testing::TestWithParam<RefusedNameCase> {};

TEST_P(WindowsRefusedName, FailsAtTheOpenWithTheSystemCode) {
  TempDir dir;
  const std::string path = dir.file(GetParam().name);
  // Only OpenError is caught: a plain IoError, as from a read after a successful open, would
  // escape and fail the test.
  try {
    qh::header::ReadHeaderFields(path);
    FAIL() << "no error";
  } catch (const qh::os::OpenError& e) {
    EXPECT_EQ(e.code(), GetParam().code);
    // The expected text comes from messageFor because it differs by case: 3, for one, has words of
    // its own, "Invalid filename".
    EXPECT_EQ(std::string(e.what()), qh::os::IoError::messageFor(GetParam().code));
  }
  // The write is tried too, since an open for writing is the one that might create a file; the
  // empty listing below covers both calls.
  EXPECT_THROW(qh::header::WriteHeaderFields(path, qh::test::sampleFields()), qh::os::OpenError);
  EXPECT_TRUE(qh::test::namesIn(dir.path()).empty()) << "nothing is created";
}

INSTANTIATE_TEST_SUITE_P(Names, WindowsRefusedName,
                         ::testing::Values(RefusedNameCase{"QuestionMark", "a?b.mrp", 123},
                                           RefusedNameCase{"Star", "a*.mrp", 123},
                                           RefusedNameCase{"AngleBrackets", "<a>.mrp", 123},
                                           RefusedNameCase{"Pipe", "a|b.mrp", 123},
                                           RefusedNameCase{"Quote", "a\"b.mrp", 123},
                                           RefusedNameCase{"MissingFolder", "no-such-folder\\a.mrp", 3}),
                         [](const ::testing::TestParamInfo<RefusedNameCase>& info) { return info.param.label; });

// Another program holds the file open without sharing: the system's sharing
// violation, 32, shown as "I/O error 32"; nothing is read or written.
TEST(WindowsSharing, FileHeldWithoutSharingFailsAtTheOpenWithCode32) {
  TempDir dir;
  const std::string path = dir.file("held.mrp");
  const std::string before = qh::test::filler(256);
  qh::test::writeFile(path, before);
  // The share mode 0 makes the system refuse every other open of the file until this handle is
  // closed.
  HANDLE held = ::CreateFileW(qh::os::wideFromUtf8(path)->c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  qh::test::RecordingReceiver r;
  try {
    qh::header::ReadHeader(path, r);
    // Unlike FAIL, ADD_FAILURE does not leave the test, so the handle is still closed further
    // down.
    ADD_FAILURE() << "no error";
  } catch (const qh::os::OpenError& e) {
    EXPECT_EQ(e.code(), 32);
    EXPECT_STREQ(e.what(), "I/O error 32");
  }
  EXPECT_THROW(qh::header::WriteHeaderFields(path, qh::test::sampleFields()), qh::os::OpenError);
  ::CloseHandle(held);
  // The receiver keeps whatever it is handed, so an empty list shows that ReadHeader failed before
  // delivering its first value.
  EXPECT_TRUE(r.values.empty());
  // Comes after CloseHandle because the held handle would refuse readFile's open as well.
  EXPECT_EQ(qh::test::readFile(path), before);
}

// A device is no file: refused at the open, never read (the console would wait).
TEST(WindowsDevice, NulIsRefusedAtTheOpen) {
  for (qh::os::FileAccess access : {qh::os::FileAccess::ReadOnly, qh::os::FileAccess::ReadWrite}) {
    try {
      // Windows itself opens NUL without complaint, so the refusal has to come from HeaderFile,
      // and for both kinds of access.
      qh::os::HeaderFile file("NUL", access);
      ADD_FAILURE() << "no error";
    } catch (const qh::os::OpenError& e) {
      EXPECT_EQ(e.code(), 50);
      EXPECT_STREQ(e.what(), "I/O error 50");
    }
  }
}

// Writers keep each other out as flock does on POSIX: a second exclusive holder
// waits, then gives up with the sharing violation; readers share; and the lock
// stops nobody's plain reads and writes.
TEST(WindowsLock, ASecondWriterGivesUpWithCode32AndReadersShare) {
  TempDir dir;
  const std::string path = dir.file("locked.mrp");
  qh::test::writeFile(path, qh::test::filler(256));
  {
    // The inner block matters: both shared locks are released at its end. A reader still alive
    // would keep the exclusive writer below from getting its lock.
    qh::os::HeaderFile reader1(path, qh::os::FileAccess::ReadOnly, qh::os::FileLock::Shared);
    qh::os::HeaderFile reader2(path, qh::os::FileAccess::ReadOnly, qh::os::FileLock::Shared);
    EXPECT_EQ(reader2.readAt(16, 4), reader1.readAt(16, 4));
  }
  // Stays open to the end of the test, so the second writer and the unlocked handle both meet a
  // held lock.
  qh::os::HeaderFile writer(path, qh::os::FileAccess::ReadWrite, qh::os::FileLock::Exclusive);
  try {
    qh::os::HeaderFile second(path, qh::os::FileAccess::ReadWrite, qh::os::FileLock::Exclusive);
    ADD_FAILURE() << "no error";
  } catch (const qh::os::OpenError& e) {
    EXPECT_EQ(e.code(), 32);
  }
  // With FileLock::None no lock is requested, so this open succeeds at once although the writer
  // still holds its own.
  qh::os::HeaderFile unlocked(path, qh::os::FileAccess::ReadWrite, qh::os::FileLock::None);
  unlocked.writeAt(16, "abcd");
  // Read through the locked handle, which shows that the unlocked write reached the file and is
  // visible to the lock's holder.
  EXPECT_EQ(writer.readAt(16, 4), "abcd");
}

// A program that only reads, sharing reading and writing, does not stand in the way.
TEST(WindowsSharing, FileOpenElsewhereWithSharingIsReadAndWritten) {
  TempDir dir;
  const std::string path = dir.file("shared.mrp");
  qh::test::writeFile(path, qh::test::filler(256));
  // FILE_SHARE_WRITE is what lets the save open the file for writing; without it the save would
  // fail with 32, as in the test above.
  HANDLE other = ::CreateFileW(qh::os::wideFromUtf8(path)->c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  EXPECT_NO_THROW(qh::header::WriteHeaderFields(path, qh::test::sampleFields()));
  EXPECT_EQ(qh::header::ReadHeaderFields(path).author, qh::test::sampleFields().author);
  ::CloseHandle(other);
}

#endif

}  // namespace
