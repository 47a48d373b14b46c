// The whole-file save on Windows: a new file beside the target takes its place
// through ReplaceFileW (which keeps the ACL, short name and streams of the old
// one) where that keeps everything; written in place, after a safe copy, where
// not: a file with more than one link, a folder that cannot take a new file, no
// room for a second copy, or a replace the system refuses.
#include "platform/os/file_save.h"
#include "platform/os/errors.h"

#include <io.h>

#include <random>
#include <utility>
#include <vector>

#include "platform/os/win32/file_identity_win32.h"
#include "platform/os/win32/file_lock_win32.h"
#include "platform/os/win32/handle.h"
#include "platform/os/win32/save_parts_win32.h"
#include "platform/os/win32/wide_text.h"

namespace qh::os {

namespace {

using save::ContentWriter;
using save::fail;
using save::MadeFile;
using save::Progress;
using save::widePath;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr std::size_t kSuffixLength = 6;
// Room a new file needs on the disk besides its bytes: its records, a cluster's rounding.
constexpr std::uint64_t kRecordRoom = 64 * 1024;
// How often a save starts again on the file a name now gives before it takes
// what it holds (as many as the POSIX save allows).
constexpr int kReopenAttempts = 100;

// The file the save is about, opened for writing when it exists.
struct Target {
  std::wstring path;    // links resolved
  std::wstring folder;  // with its trailing separator; empty for the current folder
  std::wstring name;
  Handle handle;
  BY_HANDLE_FILE_INFORMATION info{};
  FILE_BASIC_INFO basic{};
  bool exists = false;

  std::uint64_t size() const { return (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow; }
};

void splitName(Target& target) {
  const std::size_t separator = target.path.find_last_of(L"\\/:");
  target.folder = separator == std::wstring::npos ? std::wstring() : target.path.substr(0, separator + 1);
  target.name = separator == std::wstring::npos ? target.path : target.path.substr(separator + 1);
}

// The path of the file a link leads to, as the system names it.
std::wstring finalPath(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                                FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) fail(::GetLastError());
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(n);
  }
}

Target openTarget(const std::string& requested) {
  Target target;
  target.path = widePath(requested);
  {
    // Looked at before it is opened for writing: a device or a pipe is no file
    // whose content can be replaced, and such an open could have effects of its own.
    Handle look(::CreateFileW(target.path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!look) {
      const DWORD e = ::GetLastError();
      if (e != ERROR_FILE_NOT_FOUND) fail(e);
      splitName(target);
      return target;  // made new
    }
    if (::GetFileType(look.get()) != FILE_TYPE_DISK) fail(ERROR_NOT_SUPPORTED);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(look.get(), &info)) fail(::GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) fail(ERROR_ACCESS_DENIED);
    // A symbolic link is followed and stays: the file it leads to is replaced.
    const DWORD attributes = ::GetFileAttributesW(target.path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      target.path = finalPath(look.get());
    }
  }
  splitName(target);
  // Opening for writing is also the check that the user may write the file: a
  // writable folder alone must not let a read-only file be replaced.
  target.handle = Handle(::CreateFileW(target.path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!target.handle) fail(::GetLastError());
  if (::GetFileType(target.handle.get()) != FILE_TYPE_DISK) fail(ERROR_NOT_SUPPORTED);
  if (!::GetFileInformationByHandle(target.handle.get(), &target.info)) fail(::GetLastError());
  if (!::GetFileInformationByHandleEx(target.handle.get(), FileBasicInfo, &target.basic, sizeof target.basic)) {
    fail(::GetLastError());
  }
  target.exists = true;
  return target;
}

// Whether the target's path still leads to the file that was opened as the target.
bool stillNamesTheTarget(const Target& target) {
  Handle look(::CreateFileW(target.path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  return look && ::GetFileInformationByHandle(look.get(), &info) && sameFile(info, target.info);
}

// Waits a little for another writer (a header save, the command line) to finish;
// the user may give up waiting.
void lockForWriting(const Target& target, Progress& progress) {
  if (lockAgainstOtherWriters(target.handle.get(), true, [&progress] { progress.report(); }) != 0) {
    fail(ERROR_SHARING_VIOLATION);
  }
}

std::wstring randomSuffix() {
  static const wchar_t kChars[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static thread_local std::mt19937_64 random(std::random_device{}() ^ ::GetCurrentProcessId());
  std::wstring suffix;
  for (std::size_t i = 0; i < kSuffixLength; ++i) suffix += kChars[random() % (sizeof kChars / sizeof *kChars - 1)];
  return suffix;
}

std::wstring wideMarker(const char* marker) { return *wideFromUtf8(marker); }

// A new file `folder` + `stem` + a random suffix; an empty MadeFile with the last
// error set when none can be made.
MadeFile createNew(const std::wstring& folder, const std::wstring& stem) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring candidate = folder + stem + randomSuffix();
    Handle made(::CreateFileW(candidate.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (made) return MadeFile(std::move(made), std::move(candidate));
    if (::GetLastError() != ERROR_FILE_EXISTS) return {};
  }
  ::SetLastError(ERROR_FILE_EXISTS);
  return {};
}

std::wstring besideStem(const Target& target) { return L"." + target.name + wideMarker(kSaveTempMarker); }

bool nameHasRoomForTemporaryName(const Target& target) {
  DWORD longestName = 255;
  if (target.handle) {
    ::GetVolumeInformationByHandleW(target.handle.get(), nullptr, 0, nullptr, &longestName, nullptr, nullptr, 0);
  }
  return besideStem(target).size() + kSuffixLength <= longestName;
}

// Room for a second copy beside the first, where the system tells.
bool roomForSecondCopy(const Target& target, std::uint64_t size) {
  ULARGE_INTEGER available{};
  if (!::GetDiskFreeSpaceExW(target.folder.empty() ? nullptr : target.folder.c_str(), &available, nullptr, nullptr)) {
    return true;
  }
  return available.QuadPart >= size + kRecordRoom;
}

// The new file beside the target, carrying the target's attributes; empty when
// the target is to be written in place instead.
MadeFile fileBeside(const Target& target, std::uint64_t size) {
  if (target.info.nNumberOfLinks != 1) return {};  // the other names must see the new bytes
  if (!nameHasRoomForTemporaryName(target)) return {};
  if (!roomForSecondCopy(target, size)) return {};
  MadeFile temp = createNew(target.folder, besideStem(target));
  if (!temp) return {};  // a folder that cannot take a new file, among others
  if (!save::carryOverAttributes(target.basic, temp.handle())) return {};
  return temp;
}

// One place in the output to write in place; the rest already holds its bytes.
struct Range {
  std::uint64_t start;
  std::uint64_t end;
};

HANDLE baseHandle(const SaveRequest& request) {
  if (request.baseDescriptor < 0) fail(ERROR_INVALID_HANDLE);
  const intptr_t handle = ::_get_osfhandle(request.baseDescriptor);
  if (handle == -1) fail(ERROR_INVALID_HANDLE);
  return reinterpret_cast<HANDLE>(handle);
}

// Writes the whole content through `writer`. With `changed`, also notes the
// ranges that differ from the target, when it is also the base: a base stretch
// at its own offset there needs no writing.
void writeContent(const SaveRequest& request, ContentWriter& writer, std::vector<Range>* changed, bool sameFile) {
  if (!request.source) {
    writer.flush();
    return;
  }
  for (;;) {
    const ContentPiece piece = request.source();
    if (piece.size == 0) break;
    const std::uint64_t at = writer.position();
    if (piece.data) {
      writer.bytes(piece.data, piece.size);
    } else {
      writer.stretch(baseHandle(request), piece.baseOffset, piece.size);
    }
    if (!changed) continue;
    if (sameFile && !piece.data && piece.baseOffset == at) continue;
    if (!changed->empty() && changed->back().end == at) {
      changed->back().end = at + piece.size;
    } else {
      changed->push_back({at, at + piece.size});
    }
  }
  writer.flush();
}

void flushToDisk(HANDLE file) {
  if (!::FlushFileBuffers(file)) fail(::GetLastError());
}

bool diskFull(DWORD code) { return code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL; }

// Writes the new content, whole in `copy` (`size` bytes), into the target where
// `changed` says; everywhere else the target already holds the right bytes.
void writeCopyInPlace(const Target& target, MadeFile& copy, const std::vector<Range>& changed, std::uint64_t size,
                      Progress& progress) {
  HANDLE out = target.handle.get();
  // Room for the growth, taken before the first write, so that a full disk
  // refuses with the file untouched.
  if (size > target.size()) {
    FILE_ALLOCATION_INFO room{};
    room.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
    if (!::SetFileInformationByHandle(out, FileAllocationInfo, &room, sizeof room) && diskFull(::GetLastError())) {
      fail(::GetLastError());
    }
  }

  progress.setTotal(progress.done() + size);
  progress.report();  // the last moment to cancel
  progress.pointOfNoReturn();
  try {
    ContentWriter toTarget(out, progress);
    for (const Range& range : changed) {
      toTarget.skip(range.start - toTarget.position());
      toTarget.stretch(copy.handle(), range.start, range.end - range.start);
    }
    toTarget.skip(size - toTarget.position());
    toTarget.flush();
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    if (!::SetFileInformationByHandle(out, FileEndOfFileInfo, &end, sizeof end)) fail(::GetLastError());
    flushToDisk(out);
  } catch (const FileSaveError& e) {
    const std::string kept = copy.utf8Path();
    copy.keep();
    fail(static_cast<DWORD>(e.code()), kept);
  }
}

// "<name>.quillhaven-copy-XXXXXX" in the user's temporary folder.
MadeFile copyInTemporaryFolder(const Target& target) {
  std::wstring folder(MAX_PATH + 1, L'\0');
  const DWORD n = ::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  if (n == 0 || n > folder.size()) fail(n == 0 ? ::GetLastError() : ERROR_BUFFER_OVERFLOW);
  folder.resize(n);
  if (folder.back() != L'\\') folder += L'\\';
  const std::wstring marker = wideMarker(kSaveCopyMarker);
  const std::size_t room = 255 - marker.size() - kSuffixLength;
  MadeFile copy = createNew(folder, target.name.substr(0, room) + marker);
  if (!copy) fail(::GetLastError());
  return copy;
}

void writeInPlace(const SaveRequest& request, const Target& target, Progress& progress) {
  // The whole new content first goes elsewhere: base stretches are read from the
  // file before any byte of it is overwritten, and whatever happens to the write
  // below, the content survives in the copy.
  MadeFile copy = copyInTemporaryFolder(target);
  progress.setTotal(2 * request.totalSize);
  std::vector<Range> changed;
  BY_HANDLE_FILE_INFORMATION base{};
  const bool baseIsTarget = request.baseDescriptor >= 0 &&
                            ::GetFileInformationByHandle(baseHandle(request), &base) && sameFile(base, target.info);
  ContentWriter toCopy(copy.handle(), progress);
  writeContent(request, toCopy, &changed, baseIsTarget);
  const std::uint64_t size = toCopy.position();
  flushToDisk(copy.handle());
  writeCopyInPlace(target, copy, changed, size, progress);
}

// ReplaceFileW refused, and both files keep their names: the name is held (the
// file is mapped, or open without sharing its removal) or may not be taken away.
bool replaceRefusedForTheName(DWORD code) {
  return code == ERROR_UNABLE_TO_REMOVE_REPLACED || code == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
         code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION || code == ERROR_USER_MAPPED_FILE;
}

void replaceIntoPlace(const SaveRequest& request, const Target& target, MadeFile temp, Progress& progress) {
  ContentWriter writer(temp.handle(), progress);
  writeContent(request, writer, nullptr, false);
  const std::uint64_t size = writer.position();
  flushToDisk(temp.handle());
  temp.close();  // ReplaceFileW opens it itself
  progress.report();  // the last moment to cancel
  progress.pointOfNoReturn();
  // The old file goes to a name of its own first, so that a replace that fails
  // half-way leaves it whole under one of the two names.
  MadeFile old = createNew(target.folder, L"." + target.name + wideMarker(kSaveOldMarker));
  const std::wstring oldPath = old.path();
  old = MadeFile();  // only the name was wanted; ReplaceFileW puts the old file there
  const wchar_t* backup = oldPath.empty() ? nullptr : oldPath.c_str();
  if (::ReplaceFileW(target.path.c_str(), temp.path().c_str(), backup, 0, nullptr, nullptr)) {
    temp.keep();
    if (backup) ::DeleteFileW(backup);  // the hex view may still read it: gone once closed
    return;
  }
  const DWORD code = ::GetLastError();
  if (!stillNamesTheTarget(target)) {
    // The old file lost its name half-way (it stands under the backup name, or
    // is gone): the new file, whole and durable, takes the name.
    if (::MoveFileExW(temp.path().c_str(), target.path.c_str(), MOVEFILE_WRITE_THROUGH)) {
      temp.keep();
      if (backup) ::DeleteFileW(backup);
      return;
    }
    const DWORD moveCode = ::GetLastError();
    const std::string kept = temp.utf8Path();
    temp.keep();
    fail(moveCode, kept);
  }
  if (!replaceRefusedForTheName(code)) fail(code);
  // The new file is a whole, durable copy: it serves as the copy a write in place needs.
  temp.reopenForReading();
  progress.setTotal(progress.done());
  writeCopyInPlace(target, temp, {{0, size}}, size, progress);
}

// A file that did not exist: made beside and moved in, so that it appears whole
// (never over a file made meanwhile); made directly where its name leaves no
// room for the temporary one.
void saveNewFile(const SaveRequest& request, const Target& target, Progress& progress) {
  MadeFile file;
  const bool beside = nameHasRoomForTemporaryName(target);
  if (beside) {
    file = createNew(target.folder, besideStem(target));
  } else {
    Handle made(::CreateFileW(target.path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (made) file = MadeFile(std::move(made), target.path);
  }
  if (!file) fail(::GetLastError());
  ContentWriter writer(file.handle(), progress);
  writeContent(request, writer, nullptr, false);
  flushToDisk(file.handle());
  file.close();
  if (beside && !::MoveFileExW(file.path().c_str(), target.path.c_str(), MOVEFILE_WRITE_THROUGH)) {
    fail(::GetLastError());
  }
  file.keep();
}

}  // namespace

void saveFile(const SaveRequest& request) {
  if (request.path.empty()) fail(ERROR_FILE_NOT_FOUND);
  Target target = openTarget(request.path);
  Progress progress(request.progress, request.totalSize);
  if (!target.exists) {
    saveNewFile(request, target, progress);
    return;
  }
  // Another writer may have put a new file under the name while this save waited
  // for the lock (the target is opened letting others rename it): then the save
  // starts again on the file the name now gives, so that no write goes into a
  // file no name leads to.
  for (int attempt = 0;; ++attempt) {
    lockForWriting(target, progress);
    if (attempt == kReopenAttempts || stillNamesTheTarget(target)) {
      // The holder before us may have written into it (a header save): its size now counts.
      if (!::GetFileInformationByHandle(target.handle.get(), &target.info)) fail(::GetLastError());
      break;
    }
    target = openTarget(request.path);
    if (!target.exists) {
      saveNewFile(request, target, progress);
      return;
    }
  }
  // The file as it stands once the lock is ours: a header save may have changed it meanwhile.
  if (request.afterLock) {
    FileIdentity locked;
    if (!identityOfHandle(target.handle.get(), locked)) fail(::GetLastError());
    request.afterLock(locked);
  }
  MadeFile beside = fileBeside(target, request.totalSize);
  if (beside) {
    replaceIntoPlace(request, target, std::move(beside), progress);
  } else {
    writeInPlace(request, target, progress);
  }
}

}  // namespace qh::os
