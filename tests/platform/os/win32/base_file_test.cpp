// The loaded file on Windows: opening, reading by position, and telling the
// version loaded from what is there now.
#include "platform/os/base_file.h"
#include "platform/os/errors.h"

#include <io.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/platform/os/win32/win32_test_files.h"
#include "tests/support/test_files.h"

namespace {

using qh::os::BaseFile;
using qh::os::BaseFileError;
using qh::os::FileChange;
using qh::test::TempDir;
using qh::test::wide;
using qh::test::writeFile;

std::string read(const BaseFile& file, std::uint64_t offset, std::size_t count) {
  std::string out(count, '\0');
  file.readAt(offset, reinterpret_cast<unsigned char*>(out.data()), count);
  return out;
}

int openCode(const std::string& path) {
  try {
    BaseFile file(path);
  } catch (const BaseFileError& e) {
    EXPECT_EQ(e.stage(), BaseFileError::Stage::Open) << path;
    return e.code();
  }
  return 0;
}

// Sets the file's last write time back to what it was before a change.
void restoreWriteTime(const std::string& path, const FILETIME& time) {
  HANDLE h = ::CreateFileW(wide(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(::SetFileTime(h, nullptr, nullptr, &time));
  ::CloseHandle(h);
}

FILETIME writeTimeOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ::GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

TEST(WindowsBaseFile, ReadsByPositionAndKnowsItsSize) {
  TempDir dir;
  writeFile(dir.file(u8"游戏.mrp"), "MRPG0123456789");
  BaseFile file(dir.file(u8"游戏.mrp"));
  EXPECT_EQ(file.size(), 14u);
  EXPECT_TRUE(file.writable());
  EXPECT_EQ(read(file, 4, 6), "012345");
  EXPECT_EQ(read(file, 0, 14), "MRPG0123456789");
  // The descriptor leads to the handle a save copies base stretches from.
  EXPECT_NE(::_get_osfhandle(file.descriptor()), -1);
  EXPECT_TRUE(file.unchangedSinceLoad());
}

TEST(WindowsBaseFile, WhatIsNoFileOnADiskIsRefusedWithTheSystemsCode) {
  TempDir dir;
  writeFile(dir.file("a.mrp"), "x");
  const struct {
    std::string path;
    int code;
  } cases[] = {
      {dir.file("missing.mrp"), ERROR_FILE_NOT_FOUND},
      {dir.file("no-folder\\a.mrp"), ERROR_PATH_NOT_FOUND},
      {dir.path(), ERROR_ACCESS_DENIED},  // a folder, as the header file's open says
      {"NUL", ERROR_NOT_SUPPORTED},       // a device cannot be read by position
      {std::string("a\xff.mrp"), ERROR_INVALID_NAME},
      {std::string("a.mrp\0b", 7), ERROR_INVALID_NAME},
  };
  for (const auto& c : cases) EXPECT_EQ(openCode(c.path), c.code) << c.path;
}

TEST(WindowsBaseFile, AReadOnlyFileOpensButIsNotWritable) {
  ASSERT_TRUE(qh::test::permissionBitsBind());
  TempDir dir;
  writeFile(dir.file("ro.mrp"), "bytes");
  ASSERT_TRUE(::SetFileAttributesW(wide(dir.file("ro.mrp")).c_str(), FILE_ATTRIBUTE_READONLY));
  {
    BaseFile file(dir.file("ro.mrp"));
    EXPECT_FALSE(file.writable());
    EXPECT_EQ(read(file, 0, 5), "bytes");
  }
  ::SetFileAttributesW(wide(dir.file("ro.mrp")).c_str(), FILE_ATTRIBUTE_NORMAL);
}

struct ChangeCase {
  const char* name;
  std::function<void(const std::string& path)> change;
  FileChange expected;
};

TEST(WindowsBaseFile, TellsHowTheFileUnderItsNameStands) {
  const ChangeCase cases[] = {
      {"nothing", [](const std::string&) {}, FileChange::None},
      {"written", [](const std::string& p) { writeFile(p, "MRPG-changed-and-longer"); }, FileChange::Changed},
      {"shortened", [](const std::string& p) { writeFile(p, "MRPG"); }, FileChange::Shortened},
      // Renamed away: a removal would only be pending while the file is open (as wine keeps it).
      {"removed", [](const std::string& p) { ASSERT_TRUE(::MoveFileW(wide(p).c_str(), wide(p + ".old").c_str())); },
       FileChange::Removed},
      {"replaced",
       [](const std::string& p) {
         ASSERT_TRUE(::MoveFileW(wide(p).c_str(), wide(p + ".old").c_str()));
         writeFile(p, "MRPG0123456789");
       },
       FileChange::Replaced},
  };
  for (const ChangeCase& c : cases) {
    TempDir dir;
    const std::string path = dir.file("a.mrp");
    writeFile(path, "MRPG0123456789");
    BaseFile file(path);
    c.change(path);
    EXPECT_EQ(file.changeAt(path), c.expected) << c.name;
  }
}

TEST(WindowsBaseFile, AChangeBehindARestoredWriteTimeStillRefusesTheRead) {
  TempDir dir;
  const std::string path = dir.file("a.mrp");
  writeFile(path, "MRPG0123456789");
  BaseFile file(path);
  const FILETIME loaded = writeTimeOf(path);
  ::Sleep(20);
  {
    // Same size, same write time afterwards: only the change time tells.
    HANDLE h = ::CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(::WriteFile(h, "X", 1, &n, nullptr));
    ::CloseHandle(h);
  }
  restoreWriteTime(path, loaded);
  EXPECT_FALSE(file.unchangedSinceLoad());
  EXPECT_EQ(file.changeAt(path), FileChange::Changed);
  try {
    read(file, 0, 4);
    FAIL() << "read the changed file";
  } catch (const BaseFileError& e) {
    EXPECT_EQ(e.stage(), BaseFileError::Stage::Read);
    // The same code and words as on Linux.
    EXPECT_EQ(e.code(), qh::os::iocode::kChangedSinceLoad);
    EXPECT_STREQ(e.what(), "Stale file handle");
  }
}

TEST(WindowsBaseFile, AShortenedFileRefusesTheReadWithEndOfFile) {
  TempDir dir;
  const std::string path = dir.file("a.mrp");
  writeFile(path, "MRPG0123456789");
  BaseFile file(path);
  writeFile(path, "MRPG");
  try {
    read(file, 8, 4);
    FAIL() << "read past the new end";
  } catch (const BaseFileError& e) {
    EXPECT_EQ(e.code(), qh::os::iocode::kShorterThanLoaded);
    EXPECT_STREQ(e.what(), "No data available");
  }
  BaseFile now(path);
  EXPECT_THROW(read(now, 2, 4), BaseFileError);  // beyond the loaded size, too
}

// The loaded file does not stand in the way of other programs: they may rename
// it and put another file in its place (as our own save does), and what was
// loaded stays readable, though the rename moved its change time on.
TEST(WindowsBaseFile, OtherProgramsMayStillRenameTheLoadedFile) {
  TempDir dir;
  const std::string path = dir.file("a.mrp");
  writeFile(path, "MRPG0123456789");
  BaseFile file(path);
  ASSERT_TRUE(::MoveFileW(wide(path).c_str(), wide(dir.file("b.mrp")).c_str()));
  EXPECT_EQ(file.changeAt(path), FileChange::Removed);
  EXPECT_TRUE(file.unchangedSinceLoad());
  EXPECT_EQ(read(file, 4, 4), "0123");
  EXPECT_EQ(file.changeAt(dir.file("b.mrp")), FileChange::None);  // the same version under its new name
  writeFile(path, "another");
  EXPECT_EQ(file.changeAt(path), FileChange::Replaced);
  EXPECT_EQ(read(file, 0, 4), "MRPG");
}

}  // namespace
