// The whole-file save on Windows: replaced through ReplaceFileW where one name
// leads to the file, written in place after a full copy where not; the lock our
// writers share; refusals with the system's codes.
#include "platform/os/file_save.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/os/base_file.h"
#include "platform/os/header_file.h"
#include "platform/os/save_journal.h"
#include "tests/platform/os/win32/win32_test_files.h"
#include "tests/support/test_files.h"

namespace {

using qh::os::ContentPiece;
using qh::os::FileSaveError;
using qh::os::SaveRequest;
using qh::test::fileIndexOf;
using qh::test::namesIn;
using qh::test::readFile;
using qh::test::TempDir;
using qh::test::wide;
using qh::test::writeFile;

// A piece of the new content: bytes, or a stretch of the base.
struct Part {
  std::string bytes;
  std::uint64_t baseOffset = 0;
  std::uint64_t baseSize = 0;
};

Part bytes(std::string b) { return {std::move(b), 0, 0}; }
Part stretch(std::uint64_t offset, std::uint64_t size) { return {{}, offset, size}; }

SaveRequest requestFor(const std::string& path, const std::vector<Part>& parts, int baseDescriptor = -1) {
  SaveRequest request;
  request.path = path;
  request.baseDescriptor = baseDescriptor;
  for (const Part& p : parts) request.totalSize += p.bytes.empty() ? p.baseSize : p.bytes.size();
  auto next = std::make_shared<std::size_t>(0);
  request.source = [parts, next]() {
    if (*next == parts.size()) return ContentPiece{};
    const Part& p = parts[(*next)++];
    if (!p.bytes.empty()) {
      return ContentPiece{reinterpret_cast<const unsigned char*>(p.bytes.data()), 0, p.bytes.size()};
    }
    return ContentPiece{nullptr, p.baseOffset, p.baseSize};
  };
  return request;
}

int saveCode(const SaveRequest& request) {
  try {
    qh::os::saveFile(request);
  } catch (const FileSaveError& e) {
    EXPECT_TRUE(e.keptCopy().empty()) << e.keptCopy();
    return e.code();
  }
  return 0;
}

// What our saves left in the user's state folder: copies and journals.
std::vector<std::string> copiesInTemporaryFolder() { return namesIn(qh::os::saveJournalFolder()); }

// How the target stands beside other names of the same file.
enum class Links { One, Two };

struct SaveCase {
  const char* name;
  Links links;
  std::string before;
  std::vector<Part> parts;  // stretches are of the target itself, loaded as the base
  std::string after;
  bool newFileTakesTheName;  // replaced through a new file (else written in place)
};

class WindowsFileSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(WindowsFileSave, WritesTheContentAndLeavesNothingBehind) {
  const SaveCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.file(u8"应用.mrp");
  writeFile(path, c.before);
  std::vector<std::string> names = {u8"应用.mrp"};
  if (c.links == Links::Two) {
    ASSERT_TRUE(::CreateHardLinkW(wide(dir.file("other.mrp")).c_str(), wide(path).c_str(), nullptr));
    names.insert(names.begin(), "other.mrp");
  }
  const unsigned long long indexBefore = fileIndexOf(path);
  const std::vector<std::string> copiesBefore = copiesInTemporaryFolder();
  {
    // Loaded as the hex view loads it: open all through the save.
    qh::os::BaseFile base(path);
    qh::os::saveFile(requestFor(path, c.parts, base.descriptor()));
    const qh::os::FileChange inPlace =
        c.after.size() < c.before.size() ? qh::os::FileChange::Shortened : qh::os::FileChange::Changed;
    EXPECT_EQ(base.changeAt(path), c.newFileTakesTheName ? qh::os::FileChange::Replaced : inPlace);
  }
  EXPECT_EQ(readFile(path), c.after);
  if (c.links == Links::Two) {
    EXPECT_EQ(readFile(dir.file("other.mrp")), c.after);
  }
  EXPECT_EQ(fileIndexOf(path) != indexBefore, c.newFileTakesTheName);
  EXPECT_EQ(namesIn(dir.path()), names);
  EXPECT_EQ(copiesInTemporaryFolder(), copiesBefore);
}

const std::string kTen = "MRPG012345";

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsFileSave,
    ::testing::Values(
        SaveCase{"BytesOverOneName", Links::One, kTen, {bytes("new content")}, "new content", true},
        SaveCase{"StretchesOfTheBaseOverOneName", Links::One, kTen,
                 {stretch(4, 6), bytes("-"), stretch(0, 4)}, "012345-MRPG", true},
        SaveCase{"BytesThroughAHardLink", Links::Two, kTen, {bytes("short")}, "short", false},
        SaveCase{"GrownThroughAHardLink", Links::Two, kTen, {stretch(0, 10), bytes("+tail")}, kTen + "+tail", false},
        SaveCase{"StretchesMovedThroughAHardLink", Links::Two, kTen,
                 {stretch(0, 4), bytes("ab"), stretch(4, 2), stretch(8, 2)}, "MRPGab0145", false},
        SaveCase{"EmptiedThroughAHardLink", Links::Two, kTen, {}, "", false}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

TEST(WindowsFileSaveNew, AMissingFileIsMadeWhole) {
  TempDir dir;
  const std::string path = dir.file(u8"新.mrp");
  qh::os::saveFile(requestFor(path, {bytes("MRPG new")}));
  EXPECT_EQ(readFile(path), "MRPG new");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{u8"新.mrp"});
}

// (The creation time is given to the new file too, but wine cannot set it on a
// Linux file system, so it is not looked at here.)
TEST(WindowsFileSaveKeeps, TheHiddenAndArchiveAttributes) {
  TempDir dir;
  const std::string path = dir.file("a.mrp");
  writeFile(path, kTen);
  ASSERT_TRUE(::SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  const unsigned long long indexBefore = fileIndexOf(path);
  qh::os::saveFile(requestFor(path, {bytes("other")}));
  EXPECT_EQ(readFile(path), "other");
  EXPECT_NE(fileIndexOf(path), indexBefore);  // a new file took the name
  EXPECT_EQ(qh::test::attributesOf(path) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
}

// Where no new file can take the name, the file is written in place: a name
// that leaves no room for the temporary one, and a file another program holds
// open without letting it be renamed (as the header save opens it).
TEST(WindowsFileSaveInPlace, WhenNoNewFileCanTakeTheName) {
  const struct {
    const char* name;
    std::string fileName;
    bool heldOpen;
  } cases[] = {
      {"long name", std::string(250, 'n') + ".mrp", false},
      {"held open", "a.mrp", true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = dir.file(c.fileName);
    writeFile(path, kTen);
    const unsigned long long indexBefore = fileIndexOf(path);
    const std::vector<std::string> copiesBefore = copiesInTemporaryFolder();
    std::unique_ptr<qh::os::HeaderFile> other;
    if (c.heldOpen) other = std::make_unique<qh::os::HeaderFile>(path);
    {
      qh::os::BaseFile base(path);
      qh::os::saveFile(requestFor(path, {stretch(0, 4), bytes("-new-"), stretch(4, 6)}, base.descriptor()));
    }
    if (other) {
      EXPECT_EQ(other->readAt(0, 15), "MRPG-new-012345") << c.name;  // the open file sees the save
    }
    other.reset();
    EXPECT_EQ(readFile(path), "MRPG-new-012345") << c.name;
    EXPECT_EQ(fileIndexOf(path), indexBefore) << c.name;
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{c.fileName}) << c.name;
    EXPECT_EQ(copiesInTemporaryFolder(), copiesBefore) << c.name;
  }
}

TEST(WindowsFileSaveRefuses, WhatIsNoFileWithTheSystemsCode) {
  TempDir dir;
  const struct {
    std::string path;
    int code;
  } cases[] = {
      {"", ERROR_FILE_NOT_FOUND},
      {dir.path(), ERROR_ACCESS_DENIED},  // a folder
      {"NUL", ERROR_NOT_SUPPORTED},       // a device
      {dir.file("no-folder\\a.mrp"), ERROR_PATH_NOT_FOUND},
      {std::string("a\xff.mrp"), ERROR_INVALID_NAME},
  };
  for (const auto& c : cases) EXPECT_EQ(saveCode(requestFor(c.path, {bytes("x")})), c.code) << c.path;
  EXPECT_TRUE(namesIn(dir.path()).empty());
}

TEST(WindowsFileSaveRefuses, AReadOnlyFileAndKeepsItsBytes) {
  ASSERT_TRUE(qh::test::permissionBitsBind());
  TempDir dir;
  const std::string path = dir.file("ro.mrp");
  writeFile(path, kTen);
  ASSERT_TRUE(::SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(saveCode(requestFor(path, {bytes("new")})), ERROR_ACCESS_DENIED);
  ::SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(readFile(path), kTen);
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"ro.mrp"});
}

TEST(WindowsFileSaveWaits, ForAnotherWritersLockAndCanBeCancelledMeanwhile) {
  TempDir dir;
  const std::string path = dir.file("a.mrp");
  writeFile(path, kTen);
  qh::os::HeaderFile writer(path, qh::os::FileAccess::ReadWrite, qh::os::FileLock::Exclusive);
  SaveRequest request = requestFor(path, {bytes("new")});
  int calls = 0;
  request.progress = [&calls](std::uint64_t, std::uint64_t) { return ++calls < 5; };
  EXPECT_THROW(qh::os::saveFile(request), qh::os::SaveCancelled);
  EXPECT_EQ(calls, 5);
  writer.close();
  EXPECT_EQ(readFile(path), kTen);
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"a.mrp"});
}

// The caller's last look at the file once the lock is held: it is told the
// locked file, and a refusal there stops the save with nothing written.
TEST(WindowsFileSaveAfterLock, IsToldTheLockedFileAndCanStopTheSave) {
  for (const Links links : {Links::One, Links::Two}) {
    TempDir dir;
    const std::string path = dir.file("a.mrp");
    writeFile(path, kTen);
    if (links == Links::Two) {
      ASSERT_TRUE(::CreateHardLinkW(wide(dir.file("b.mrp")).c_str(), wide(path).c_str(), nullptr));
    }
    qh::os::FileIdentity loaded;
    ASSERT_TRUE(qh::os::identityOf(path, loaded));
    SaveRequest request = requestFor(path, {bytes("new")});
    int calls = 0;
    request.afterLock = [&](const qh::os::FileIdentity& locked) {
      ++calls;
      EXPECT_TRUE(locked.sameFile(loaded));
      EXPECT_EQ(locked.size, 10u);
      throw std::runtime_error("changed by another program");
    };
    EXPECT_THROW(qh::os::saveFile(request), std::runtime_error);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(readFile(path), kTen);
    EXPECT_EQ(namesIn(dir.path()).size(), links == Links::One ? 1u : 2u);
    request.afterLock = [&calls](const qh::os::FileIdentity&) { ++calls; };
    qh::os::saveFile(request);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(readFile(path), "new");
  }
}

TEST(WindowsFileSaveError, NamesThePlaceWhenItIsNotTheFile) {
  const FileSaveError e(ERROR_PATH_NOT_FOUND, "", "the temporary folder C:\\gone");
  EXPECT_EQ(e.place(), "the temporary folder C:\\gone");
  EXPECT_EQ(std::string(e.what()), "the temporary folder C:\\gone: " + qh::os::systemMessage(ERROR_PATH_NOT_FOUND));
}

TEST(WindowsFileSaveCancel, BeforeThePointOfNoReturnLeavesTheFileAsItWas) {
  for (const Links links : {Links::One, Links::Two}) {
    TempDir dir;
    const std::string path = dir.file("a.mrp");
    writeFile(path, kTen);
    if (links == Links::Two) {
      ASSERT_TRUE(::CreateHardLinkW(wide(dir.file("b.mrp")).c_str(), wide(path).c_str(), nullptr));
    }
    SaveRequest request = requestFor(path, {bytes(std::string(9 << 20, 'x'))});
    request.progress = [](std::uint64_t, std::uint64_t) { return false; };
    EXPECT_THROW(qh::os::saveFile(request), qh::os::SaveCancelled);
    EXPECT_EQ(readFile(path), kTen);
    EXPECT_EQ(namesIn(dir.path()).size(), links == Links::One ? 1u : 2u);
  }
}

TEST(WindowsFileSaveError, CarriesTheSystemsText) {
  const FileSaveError e(ERROR_ACCESS_DENIED);
  EXPECT_EQ(e.code(), 5);
  EXPECT_EQ(std::string(e.what()), qh::os::systemMessage(ERROR_ACCESS_DENIED));
  EXPECT_EQ(std::string(e.what()).find("error "), std::string::npos) << e.what();
}

}  // namespace
