// The calls of a save on Windows. Files are opened sharing read, write and
// removal, so that our own reads and the plan's renames never trip over a
// handle we hold; the lock our writers share is a byte-range lock far beyond
// the data, which the system drops with the process that held it.
#include "platform/os/save_primitives.h"

#include <windows.h>
#include <aclapi.h>
#include <io.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <memory>
#include <vector>

#include "platform/os/errors.h"
#include "platform/os/win32/file_identity_win32.h"
#include "platform/os/win32/file_lock_win32.h"
#include "platform/os/win32/handle.h"
#include "platform/os/win32/wide_text.h"

namespace qh::os {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Room a new file needs on the disk besides its bytes: its records, a cluster's rounding.
constexpr std::uint64_t kRecordRoom = 64 * 1024;
constexpr DWORD kMaxCall = 0x40000000u;
constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600LL;

[[noreturn]] void failWith(DWORD code) { throw FileSaveError(static_cast<int>(code)); }

HANDLE handleOf(save::NativeFile file) { return reinterpret_cast<HANDLE>(file); }
save::NativeFile fileOf(HANDLE handle) { return reinterpret_cast<save::NativeFile>(handle); }

std::wstring widePath(const std::string& path) {
  const std::optional<std::wstring> wide = wideFromUtf8(path);
  if (!wide || path.find('\0') != std::string::npos) failWith(ERROR_INVALID_NAME);
  return *wide;
}

std::uint64_t joined(DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; }

OVERLAPPED at(std::uint64_t offset) {
  OVERLAPPED where{};
  where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  where.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return where;
}

// The user the process runs as, and the owner its new files get (an
// administrator's files may belong to the Administrators group).
struct OurSids {
  std::vector<unsigned char> user, owner;
};

const OurSids& ourSids() {
  static const OurSids sids = [] {
    OurSids out;
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return out;
    const Handle held(token);
    for (const TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
      DWORD size = 0;
      ::GetTokenInformation(token, kind, nullptr, 0, &size);
      std::vector<unsigned char> buffer(size);
      if (size == 0 || !::GetTokenInformation(token, kind, buffer.data(), size, &size)) continue;
      const PSID sid = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid
                                         : reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
      std::vector<unsigned char>& into = kind == TokenUser ? out.user : out.owner;
      into.assign(static_cast<unsigned char*>(sid), static_cast<unsigned char*>(sid) + ::GetLengthSid(sid));
    }
    return out;
  }();
  return sids;
}

bool ownedByUs(HANDLE file) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  const OurSids& ours = ourSids();
  const bool match = owner != nullptr &&
                     ((!ours.user.empty() && ::EqualSid(owner, const_cast<unsigned char*>(ours.user.data()))) ||
                      (!ours.owner.empty() && ::EqualSid(owner, const_cast<unsigned char*>(ours.owner.data()))));
  ::LocalFree(descriptor);
  return match;
}

save::FileFacts factsOfHandle(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file, &info)) failWith(::GetLastError());
  save::FileFacts facts;
  facts.device = info.dwVolumeSerialNumber;
  facts.inode = joined(info.nFileIndexHigh, info.nFileIndexLow);
  facts.size = joined(info.nFileSizeHigh, info.nFileSizeLow);
  facts.links = info.nNumberOfLinks;
  facts.link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  facts.regular = !facts.link && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                  ::GetFileType(file) == FILE_TYPE_DISK;
  facts.ours = ownedByUs(file);
  const std::int64_t ticks =
      static_cast<std::int64_t>(joined(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime));
  facts.modified = (ticks / kTicksPerSecond - kSecondsFrom1601To1970) * 1000000000 + (ticks % kTicksPerSecond) * 100;
  return facts;
}

// Looked at, never opened for reading or writing; a link is followed or not.
Handle lookAt(const std::wstring& path, bool followLinks) {
  return Handle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr));
}

// The path of the file a handle holds, as the system names it.
std::wstring finalPath(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                                FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) failWith(::GetLastError());
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(n);
  }
}

std::wstring folderOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/:");
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

// The state folder's path, from the handle the plan holds.
std::wstring inFolder(save::NativeFile folder, const std::string& name) {
  return finalPath(handleOf(folder)) + L"\\" + widePath(name);
}

bool missing(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

std::vector<std::string> namesMatching(const std::wstring& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(utf8FromWide(found.cFileName));
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

// What a file can be given; the rest (compressed, encrypted, sparse, reparse
// point...) comes through other calls or not at all.
constexpr DWORD kSettable = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                            FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;

class Win32Primitives final : public save::Primitives {
 public:
  int code(save::Problem problem) const override {
    switch (problem) {
      case save::Problem::NoSuchFile: return ERROR_FILE_NOT_FOUND;
      case save::Problem::ShortFile: return ERROR_HANDLE_EOF;
      case save::Problem::NoRoom: return ERROR_DISK_FULL;
      case save::Problem::Busy: return ERROR_SHARING_VIOLATION;
      case save::Problem::NameTaken: return ERROR_FILE_EXISTS;
      case save::Problem::NotOurs: return ERROR_ACCESS_DENIED;
    }
    return ERROR_GEN_FAILURE;
  }
  std::string textOf(int code) const override { return systemErrorText(code); }

  void close(save::NativeFile file) noexcept override { ::CloseHandle(handleOf(file)); }

  save::NativeFile baseFile(int descriptor) override {
    const intptr_t handle = descriptor < 0 ? -1 : ::_get_osfhandle(descriptor);
    if (handle == -1) failWith(ERROR_INVALID_HANDLE);
    return handle;
  }

  std::size_t read(save::NativeFile file, unsigned char* into, std::size_t size, std::uint64_t offset) override {
    OVERLAPPED where = at(offset);
    DWORD n = 0;
    if (!::ReadFile(handleOf(file), into, size > kMaxCall ? kMaxCall : static_cast<DWORD>(size), &n, &where)) {
      const DWORD e = ::GetLastError();
      if (e == ERROR_HANDLE_EOF) return 0;
      failWith(e);
    }
    return n;
  }

  std::size_t write(save::NativeFile file, const unsigned char* data, std::size_t size, std::uint64_t offset) override {
    OVERLAPPED where = at(offset);
    DWORD n = 0;
    if (!::WriteFile(handleOf(file), data, size > kMaxCall ? kMaxCall : static_cast<DWORD>(size), &n, &where)) {
      failWith(::GetLastError());
    }
    if (n == 0) failWith(ERROR_DISK_FULL);
    return n;
  }

  // No copy between two files by offset here: the plan reads and writes.
  std::uint64_t copy(save::NativeFile, std::uint64_t, save::NativeFile, std::uint64_t, std::uint64_t) override { return 0; }
  void startWriteback(save::NativeFile, std::uint64_t, std::uint64_t) noexcept override {}

  void flush(save::NativeFile file) override {
    if (!::FlushFileBuffers(handleOf(file))) failWith(::GetLastError());
  }

  void flushData(save::NativeFile file) override { flush(file); }

  void setSize(save::NativeFile file, std::uint64_t size) override {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    if (!::SetFileInformationByHandle(handleOf(file), FileEndOfFileInfo, &end, sizeof end)) failWith(::GetLastError());
  }

  void reserve(save::NativeFile file, std::uint64_t, std::uint64_t newSize) override {
    FILE_ALLOCATION_INFO room{};
    room.AllocationSize.QuadPart = static_cast<LONGLONG>(newSize);
    if (!::SetFileInformationByHandle(handleOf(file), FileAllocationInfo, &room, sizeof room)) {
      const DWORD e = ::GetLastError();
      if (e == ERROR_DISK_FULL || e == ERROR_HANDLE_DISK_FULL) failWith(e);
    }
  }

  save::FileFacts facts(save::NativeFile file) override { return factsOfHandle(handleOf(file)); }

  FileIdentity identity(save::NativeFile file) override {
    FileIdentity identity;
    if (!identityOfHandle(handleOf(file), identity)) failWith(::GetLastError());
    return identity;
  }

  // Local NTFS and ReFS volumes: a flush returns once the file's bytes and its
  // records (its names among them) are on the disk, one flush after the other.
  bool flushesInOrder(save::NativeFile file) override {
    wchar_t system[MAX_PATH + 1] = {};
    if (!::GetVolumeInformationByHandleW(handleOf(file), nullptr, 0, nullptr, nullptr, nullptr, system, MAX_PATH + 1)) {
      return false;
    }
    const std::wstring name(system);
    return name == L"NTFS" || name == L"ReFS";
  }

  save::NativeFile openTarget(std::string& path) override {
    std::wstring wide = widePath(path);
    {
      // Looked at before it is opened for writing: a device or a pipe is no file
      // whose content can be replaced, and such an open could have effects of its own.
      Handle look(::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
      if (!look) {
        const DWORD e = ::GetLastError();
        if (e != ERROR_FILE_NOT_FOUND) failWith(e);
        return save::kNoFile;  // made new
      }
      if (::GetFileType(look.get()) != FILE_TYPE_DISK) failWith(ERROR_NOT_SUPPORTED);
      BY_HANDLE_FILE_INFORMATION info{};
      if (!::GetFileInformationByHandle(look.get(), &info)) failWith(::GetLastError());
      if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) failWith(ERROR_ACCESS_DENIED);
      // A symbolic link is followed and stays: the file it leads to is replaced.
      const DWORD attributes = ::GetFileAttributesW(wide.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        wide = finalPath(look.get());
        path = utf8FromWide(wide);
      }
    }
    // Opening for writing is also the check that the user may write the file: a
    // writable folder alone must not let a read-only file be replaced.
    Handle file(::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) failWith(::GetLastError());
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) failWith(ERROR_NOT_SUPPORTED);
    return fileOf(file.release());
  }

  bool tryLock(save::NativeFile file) override {
    OVERLAPPED where = at(0x7FFFFFFF00000000ull);
    if (::LockFileEx(handleOf(file), LOCKFILE_FAIL_IMMEDIATELY | LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &where)) return true;
    // File systems without locks: nothing to wait for.
    return ::GetLastError() != ERROR_LOCK_VIOLATION;
  }

  void lock(save::NativeFile file) override {
    while (lockAgainstOtherWriters(handleOf(file), true) != 0) {
    }
  }

  bool stillNames(const std::string& path, const save::FileFacts& facts) override {
    Handle look = lookAt(widePath(path), true);
    BY_HANDLE_FILE_INFORMATION info{};
    return look && ::GetFileInformationByHandle(look.get(), &info) && info.dwVolumeSerialNumber == facts.device &&
           joined(info.nFileIndexHigh, info.nFileIndexLow) == facts.inode;
  }

  std::string absolute(const std::string& path) override {
    const std::wstring wide = widePath(path);
    const DWORD n = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::wstring full(n, L'\0');
    const DWORD got = ::GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
    if (got == 0 || got >= n) return path;
    full.resize(got);
    return utf8FromWide(full);
  }

  std::size_t longestName(const std::string& path) override {
    DWORD longest = 255;
    const std::wstring folder = folderOf(widePath(absolute(path)));
    if (folder.size() >= 3) {
      const std::wstring root = folder.substr(0, 3);
      ::GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, &longest, nullptr, nullptr, 0);
    }
    return longest;
  }

  bool folderLetsItBeReplaced(const std::string& path, save::NativeFile, std::uint64_t size) override {
    const std::wstring folder = folderOf(widePath(path));
    ULARGE_INTEGER available{};
    if (!::GetDiskFreeSpaceExW(folder.empty() ? nullptr : folder.c_str(), &available, nullptr, nullptr)) return true;
    return available.QuadPart >= size + kRecordRoom;
  }

  save::NativeFile createExclusive(const std::string& path, bool) override {
    const HANDLE made = ::CreateFileW(widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (made != INVALID_HANDLE_VALUE) return fileOf(made);
    const DWORD e = ::GetLastError();
    if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS) return save::kNoFile;
    failWith(e);
  }

  // ReplaceFileW itself keeps the target's security descriptor (ACL), short
  // name, object identifier and named streams; the attributes and the creation
  // time are given here, so that they are right even where the replace leaves
  // them out.
  bool carryOver(save::NativeFile from, save::NativeFile to) override {
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(handleOf(from), FileBasicInfo, &basic, sizeof basic)) return false;
    FILE_BASIC_INFO info{};  // times left at zero stay as they are
    info.CreationTime = basic.CreationTime;
    info.FileAttributes = basic.FileAttributes & kSettable;
    if (info.FileAttributes == 0) info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    return ::SetFileInformationByHandle(handleOf(to), FileBasicInfo, &info, sizeof info) != 0;
  }

  // The old file goes to a name of its own first, so that a replace that fails
  // half-way leaves it whole under one of the two names; once the new file has
  // the name, the old one goes.
  int replace(const std::string& from, const std::string& to) override {
    const std::wstring wideFrom = widePath(from), wideTo = widePath(to);
    Handle before = lookAt(wideTo, true);
    if (!before) {
      // Nothing to replace: the new file takes the name, never over one made meanwhile.
      return ::MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_WRITE_THROUGH) ? 0 : static_cast<int>(::GetLastError());
    }
    BY_HANDLE_FILE_INFORMATION old{};
    ::GetFileInformationByHandle(before.get(), &old);
    before.reset();
    std::wstring backup = folderOf(wideTo) + L"." + wideTo.substr(folderOf(wideTo).size()) + *wideFromUtf8(kSaveOldMarker) +
                          std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(::GetTickCount());
    if (::ReplaceFileW(wideTo.c_str(), wideFrom.c_str(), backup.c_str(), 0, nullptr, nullptr)) {
      ::DeleteFileW(backup.c_str());  // the hex view may still read it: gone once closed
      return 0;
    }
    const DWORD code = ::GetLastError();
    Handle now = lookAt(wideTo, true);
    BY_HANDLE_FILE_INFORMATION named{};
    if (now && ::GetFileInformationByHandle(now.get(), &named) && sameFile(named, old)) return static_cast<int>(code);
    now.reset();
    // The old file lost its name half-way (it stands under the backup name):
    // the new file, whole and durable, takes the name; failing that, the old
    // one takes it back.
    if (::MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_WRITE_THROUGH)) {
      ::DeleteFileW(backup.c_str());
      return 0;
    }
    const DWORD moveCode = ::GetLastError();
    ::MoveFileExW(backup.c_str(), wideTo.c_str(), MOVEFILE_WRITE_THROUGH);
    return static_cast<int>(moveCode);
  }

  // Both files keep their names: the name is held (the file is mapped, or open
  // without sharing its removal) or may not be taken away.
  bool refusedForTheName(int code) override {
    const DWORD c = static_cast<DWORD>(code);
    return c == ERROR_UNABLE_TO_REMOVE_REPLACED || c == ERROR_UNABLE_TO_MOVE_REPLACEMENT || c == ERROR_ACCESS_DENIED ||
           c == ERROR_SHARING_VIOLATION || c == ERROR_USER_MAPPED_FILE;
  }

  // MOVEFILE_WRITE_THROUGH and the replace's own records already made it durable.
  void flushFolderOf(const std::string&) noexcept override {}

  bool remove(const std::string& path) noexcept override {
    const std::optional<std::wstring> wide = wideFromUtf8(path);
    return wide && ::DeleteFileW(wide->c_str());
  }

  std::vector<std::string> namesBeside(const std::string& path, const std::string& prefix) override {
    return namesMatching(folderOf(widePath(path)) + widePath(prefix) + L"*");
  }

  std::optional<save::FileFacts> factsAt(const std::string& path, bool followLinks) override {
    const Handle look = lookAt(widePath(path), followLinks);
    if (!look) return std::nullopt;
    return factsOfHandle(look.get());
  }

  save::NoFollowOpen openNoFollow(const std::string& path, bool forWriting, save::NativeFile& file, int& code) override {
    Handle opened(::CreateFileW(widePath(path).c_str(), GENERIC_READ | (forWriting ? GENERIC_WRITE : 0) | READ_CONTROL,
                                kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!opened) {
      code = static_cast<int>(::GetLastError());
      return missing(static_cast<DWORD>(code)) ? save::NoFollowOpen::Missing : save::NoFollowOpen::Failed;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(opened.get(), &info)) {
      code = static_cast<int>(::GetLastError());
      return save::NoFollowOpen::Failed;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return save::NoFollowOpen::IsLink;
    file = fileOf(opened.release());
    return save::NoFollowOpen::Opened;
  }

  save::NativeFile openStateFolder(const std::string& path, bool make, int& code) override {
    const std::wstring wide = widePath(path);
    if (make) {
      // One level at a time; a folder under the user's local application data
      // inherits its ACL, which gives it to the user alone.
      for (std::size_t at = wide.find_first_of(L"\\/", 3); at != std::wstring::npos; at = wide.find_first_of(L"\\/", at + 1)) {
        ::CreateDirectoryW(wide.substr(0, at).c_str(), nullptr);
      }
      ::CreateDirectoryW(wide.c_str(), nullptr);
    }
    Handle folder(::CreateFileW(wide.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL, kShareAll,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!folder) {
      code = static_cast<int>(::GetLastError());
      return save::kNoFile;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(folder.get(), &info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || !ownedByUs(folder.get())) {
      code = ERROR_ACCESS_DENIED;  // another user's, or a link: nothing of ours goes there
      return save::kNoFile;
    }
    return fileOf(folder.release());
  }

  save::NativeFile createIn(save::NativeFile folder, const std::string& name) override {
    const HANDLE made = ::CreateFileW(inFolder(folder, name).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE | READ_CONTROL,
                                      kShareAll, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr);
    if (made == INVALID_HANDLE_VALUE) {
      const DWORD e = ::GetLastError();
      if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS) return save::kNoFile;
      failWith(e);
    }
    lockAgainstOtherWriters(made, true);  // ours alone: nobody else can hold it
    return fileOf(made);
  }

  save::NativeFile openIn(save::NativeFile folder, const std::string& name) override {
    Handle opened(::CreateFileW(inFolder(folder, name).c_str(), GENERIC_READ | READ_CONTROL, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!opened) return save::kNoFile;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(opened.get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      return save::kNoFile;
    }
    return fileOf(opened.release());
  }

  std::optional<save::FileFacts> factsIn(save::NativeFile folder, const std::string& name) override {
    const Handle look = lookAt(inFolder(folder, name), false);
    if (!look) return std::nullopt;
    return factsOfHandle(look.get());
  }

  bool linkIn(save::NativeFile folder, const std::string& from, const std::string& to) override {
    if (::CreateHardLinkW(inFolder(folder, to).c_str(), inFolder(folder, from).c_str(), nullptr)) return true;
    const DWORD e = ::GetLastError();
    if (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS) return false;
    failWith(e);
  }

  bool removeIn(save::NativeFile folder, const std::string& name) noexcept override {
    try {
      return ::DeleteFileW(inFolder(folder, name).c_str()) != 0;
    } catch (const FileSaveError&) {
      return false;
    }
  }

  std::vector<std::string> namesIn(save::NativeFile folder) override { return namesMatching(inFolder(folder, "*")); }

  // A folder's records go with the files' own flushes on these file systems.
  void flushFolder(save::NativeFile) override {}

  bool lockedByALiveSave(save::NativeFile file) override {
    OVERLAPPED where = at(0x7FFFFFFF00000000ull);
    if (::LockFileEx(handleOf(file), LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
      ::UnlockFileEx(handleOf(file), 0, 1, 0, &where);
      return false;
    }
    return ::GetLastError() == ERROR_LOCK_VIOLATION;
  }

  std::uint64_t processId() override { return ::GetCurrentProcessId(); }
  std::int64_t now() override {
    FILETIME at{};
    ::GetSystemTimeAsFileTime(&at);
    const std::int64_t ticks = static_cast<std::int64_t>(joined(at.dwHighDateTime, at.dwLowDateTime));
    return (ticks / kTicksPerSecond - kSecondsFrom1601To1970) * 1000000000 + (ticks % kTicksPerSecond) * 100;
  }
  void pause() override { ::Sleep(20); }
};

}  // namespace

save::Primitives& save::systemPrimitives() {
  static Win32Primitives primitives;
  return primitives;
}

// %LOCALAPPDATA%\Morwenfeld\Quillhaven\saves: the user's own, kept across
// restarts, never roamed to another machine.
std::string saveJournalFolder() {
  std::wstring root(32768, L'\0');
  const DWORD n = ::GetEnvironmentVariableW(L"LOCALAPPDATA", root.data(), static_cast<DWORD>(root.size()));
  std::string base;
  if (n > 0 && n < root.size()) {
    root.resize(n);
    base = utf8FromWide(root);
  }
  if (base.size() < 3 || base[1] != ':') {
    wchar_t* known = nullptr;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known)) && known) base = utf8FromWide(known);
    ::CoTaskMemFree(known);
  }
  while (!base.empty() && (base.back() == '\\' || base.back() == '/')) base.pop_back();
  return base + "\\Morwenfeld\\Quillhaven\\saves";
}

}  // namespace qh::os
