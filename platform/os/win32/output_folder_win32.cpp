// Writing new files into one folder on Windows, relative to the folder's own
// handle so that the folder cannot be swapped underneath: the folder is reached
// part by part, each part opened relative to the one before without following a
// link (a symbolic link or junction); the temporary file is created, renamed
// and removed relative to the folder's handle.
#include "platform/os/output_folder.h"

#include "platform/os/rename.h"
#include "platform/os/win32/handle.h"
#include "platform/os/win32/wide_text.h"

#include <windows.h>
#include <winternl.h>
#include <winioctl.h>
#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace qh::os {

namespace {

[[noreturn]] void fail(const std::string& action, const std::string& subject, DWORD e) {
  throw OutputFolderError(action, subject, systemMessage(e));
}

std::wstring wide(const std::string& path) {
  std::optional<std::wstring> w = wideFromUtf8(path);
  if (!w) fail("cannot use", path, ERROR_INVALID_NAME);
  return *w;
}

// The room a temporary name leaves for the entry's own name: ".<name>" and the
// suffix must fit the longest name a folder takes (255 UTF-16 units), or a
// 255-character name could not be written at all.
constexpr std::size_t kLongestName = 255;
constexpr std::size_t kSuffixRoom = 40;  // ".part-<pid>-<counter>"

std::string cutToFit(const std::string& name) {
  std::wstring w = wide(name);
  const std::size_t room = kLongestName - 1 - kSuffixRoom;
  if (w.size() <= room) return name;
  w.resize(room);
  if (w.back() >= 0xD800 && w.back() <= 0xDBFF) w.pop_back();  // never half a character
  return utf8FromWide(w);
}

// Opens `name` relative to the folder `root` through the system's own call,
// which takes a folder handle to start from. Sets the last error on failure.
HANDLE openRelative(HANDLE root, const std::wstring& name, ACCESS_MASK access, ULONG disposition, ULONG options,
                    ULONG attributes = 0) {
  UNICODE_STRING text;
  text.Buffer = const_cast<wchar_t*>(name.c_str());
  text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  text.MaximumLength = text.Length;
  OBJECT_ATTRIBUTES object;
  InitializeObjectAttributes(&object, &text, OBJ_CASE_INSENSITIVE, root, nullptr);
  IO_STATUS_BLOCK status{};
  HANDLE h = INVALID_HANDLE_VALUE;
  const NTSTATUS result = ::NtCreateFile(&h, access | SYNCHRONIZE, &object, &status, nullptr, attributes,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, disposition,
                                         options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  if (result < 0) {
    ::SetLastError(::RtlNtStatusToDosError(result));
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

// A name or a link's target as the parts to walk.
std::deque<std::wstring> partsOf(const std::wstring& path) {
  std::deque<std::wstring> parts;
  for (std::size_t at = 0; at < path.size();) {
    const std::size_t slash = path.find_first_of(L"\\/", at);
    const std::size_t end = slash == std::wstring::npos ? path.size() : slash;
    if (end > at) parts.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

// The root of a full path ("C:\", "\\server\share\") and the parts after it.
bool splitRoot(const std::wstring& full, std::wstring& root, std::deque<std::wstring>& parts) {
  std::wstring rest = full;
  if (rest.rfind(L"\\\\?\\UNC\\", 0) == 0) rest = L"\\\\" + rest.substr(8);
  else if (rest.rfind(L"\\\\?\\", 0) == 0) rest = rest.substr(4);
  if (rest.size() >= 3 && rest[1] == L':' && (rest[2] == L'\\' || rest[2] == L'/')) {
    root = rest.substr(0, 3);
    parts = partsOf(rest.substr(3));
    return true;
  }
  if (rest.rfind(L"\\\\", 0) == 0) {
    std::deque<std::wstring> all = partsOf(rest.substr(2));
    if (all.size() < 2) return false;
    root = L"\\\\" + all[0] + L"\\" + all[1] + L"\\";
    all.pop_front();
    all.pop_front();
    parts = all;
    return true;
  }
  return false;
}

// The full form of `path` as the system reads it ("." and ".." taken out by name).
std::wstring fullPath(const std::wstring& path) {
  std::vector<wchar_t> buffer(32768);
  const DWORD n = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
  if (n == 0 || n >= buffer.size()) return {};
  return std::wstring(buffer.data(), n);
}

bool sameSid(PSID a, const wchar_t* text) {
  PSID other = nullptr;
  if (!::ConvertStringSidToSidW(text, &other)) return false;
  const bool same = ::EqualSid(a, other);
  ::LocalFree(other);
  return same;
}

// Who may change a folder without being this user: this user, the system and the administrators.
bool trustedSid(PSID sid, PSID self) {
  if (self && ::EqualSid(sid, self)) return true;
  for (const wchar_t* trusted : {L"S-1-5-18", L"S-1-5-32-544",
                                 L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"}) {  // TrustedInstaller
    if (sameSid(sid, trusted)) return true;
  }
  return false;
}

// This process's user.
std::vector<char> currentUser() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<char> user(size);
  const bool ok = size > 0 && ::GetTokenInformation(token, TokenUser, user.data(), size, &size);
  ::CloseHandle(token);
  if (!ok) return {};
  return user;
}

// Another user could change what the folder holds: it belongs to someone else,
// or its access list lets someone else add, remove or rename what is in it
// (no access list at all lets everyone). The rule for following a link in it.
bool othersCanWriteFolder(HANDLE folder) {
  PSID owner = nullptr;
  PACL acl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetSecurityInfo(folder, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                        &acl, nullptr, &descriptor) != ERROR_SUCCESS) {
    return true;  // unknown: taken as shared
  }
  const std::vector<char> user = currentUser();
  PSID self = user.empty() ? nullptr : reinterpret_cast<TOKEN_USER*>(const_cast<char*>(user.data()))->User.Sid;
  bool others = owner == nullptr || !trustedSid(owner, self) || acl == nullptr;
  constexpr ACCESS_MASK kChanges = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD | DELETE | WRITE_DAC |
                                   WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL | MAXIMUM_ALLOWED;
  for (DWORD i = 0; !others && i < acl->AceCount; ++i) {
    void* entry = nullptr;
    if (!::GetAce(acl, i, &entry)) continue;
    const auto* header = static_cast<ACE_HEADER*>(entry);
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) continue;
    const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    PSID sid = const_cast<DWORD*>(&allowed->SidStart);
    if ((allowed->Mask & kChanges) != 0 && !trustedSid(sid, self)) others = true;
  }
  ::LocalFree(descriptor);
  return others;
}

bool isLink(HANDLE h, bool& link) {
  FILE_ATTRIBUTE_TAG_INFO info{};
  if (!::GetFileInformationByHandleEx(h, FileAttributeTagInfo, &info, sizeof info)) return false;
  link = (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(info.ReparseTag);
  return true;
}

// What FSCTL_GET_REPARSE_POINT gives for a symbolic link or a junction (the
// system's REPARSE_DATA_BUFFER, which the user-mode headers do not declare).
struct LinkData {
  ULONG tag;
  USHORT dataLength;
  USHORT reserved;
  USHORT substituteOffset, substituteLength, printOffset, printLength;
  // A symbolic link has its flags here before the names; a junction has none.
  ULONG flags;
};
constexpr std::size_t kNamesOfJunction = offsetof(LinkData, flags);
constexpr std::size_t kNamesOfSymbolicLink = sizeof(LinkData);

// The text of a symbolic link or junction held open without following it;
// `relative`: a symbolic link's target that starts from the folder holding it.
bool linkTarget(HANDLE link, std::wstring& target, bool& relative) {
  std::vector<char> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD got = 0;
  if (!::DeviceIoControl(link, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(), static_cast<DWORD>(buffer.size()),
                         &got, nullptr)) {
    return false;
  }
  if (got < kNamesOfJunction) return false;
  LinkData data{};
  std::memcpy(&data, buffer.data(), std::min<std::size_t>(got, sizeof data));
  std::size_t names = 0;
  relative = false;
  if (data.tag == IO_REPARSE_TAG_SYMLINK) {
    names = kNamesOfSymbolicLink;
    relative = (data.flags & 1) != 0;  // SYMLINK_FLAG_RELATIVE
  } else if (data.tag == IO_REPARSE_TAG_MOUNT_POINT) {
    names = kNamesOfJunction;
  } else {
    return false;
  }
  const std::size_t start = names + data.substituteOffset, end = start + data.substituteLength;
  if (end > got || data.substituteLength % sizeof(wchar_t) != 0) return false;
  target.resize(data.substituteLength / sizeof(wchar_t));
  std::memcpy(target.data(), buffer.data() + start, data.substituteLength);
  // "\??\C:\..." is the system's form of "C:\...".
  if (target.rfind(L"\\??\\", 0) == 0) target = L"\\\\?\\" + target.substr(4);
  return !target.empty();
}

constexpr int kMostLinks = 40;  // as the system's own walk allows
constexpr int kFileRenameInformation = 10;  // the system's number for a rename by handle
constexpr ACCESS_MASK kFolderAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | READ_CONTROL;

// Closes the temporary file and removes it unless it was kept.
class TemporaryFile {
 public:
  TemporaryFile(HANDLE folder, const std::string& name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
      // The process and a counter keep it unique; the name, cut where needed, only
      // tells a leftover's origin.
      name_ = "." + cutToFit(name) + ".part-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(counter++);
      handle_.reset();
      handle_ = Handle(openRelative(folder, wide(name_), GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES, FILE_CREATE,
                                    FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT,
                                    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NORMAL));
      if (handle_ || ::GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    if (!handle_) fail("cannot create a temporary file for", name, ::GetLastError());
  }
  ~TemporaryFile() {
    if (!kept_ && handle_) {
      FILE_DISPOSITION_INFO gone{TRUE};
      ::SetFileInformationByHandle(handle_.get(), FileDispositionInfo, &gone, sizeof gone);
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  void write(const char* bytes, std::size_t n) {
    while (n > 0) {
      DWORD done = 0;
      const DWORD chunk = n > 0x40000000u ? 0x40000000u : static_cast<DWORD>(n);
      if (!::WriteFile(handle_.get(), bytes, chunk, &done, nullptr)) fail("cannot write", name_, ::GetLastError());
      bytes += done;
      n -= done;
    }
  }
  void flush() {
    if (!::FlushFileBuffers(handle_.get())) fail("cannot write", name_, ::GetLastError());
  }
  // Gives the file `name` in `folder`; false when the name is taken and not to be
  // replaced. The system's own call: its name is read relative to the folder's handle.
  bool moveTo(HANDLE folder, const std::string& name, bool replace) {
    const std::wstring target = wide(name);
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = replace ? TRUE : FALSE;
    rename->RootDirectory = folder;
    rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    target.copy(rename->FileName, target.size());
    IO_STATUS_BLOCK status{};
    const NTSTATUS result = ::NtSetInformationFile(handle_.get(), &status, rename, static_cast<ULONG>(buffer.size()),
                                                   static_cast<FILE_INFORMATION_CLASS>(kFileRenameInformation));
    if (result < 0) {
      const DWORD e = ::RtlNtStatusToDosError(result);
      if (!replace && (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS)) return false;
      fail("cannot write", name, e);
    }
    // Visible under its own name now; it need not stay hidden.
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    ::SetFileInformationByHandle(handle_.get(), FileBasicInfo, &basic, sizeof basic);
    kept_ = true;
    return true;
  }

 private:
  Handle handle_;
  std::string name_;
  bool kept_ = false;
};

}  // namespace

OutputFolder::OutputFolder(const std::string& path) : path_(path) {
  const std::wstring given = wide(path);
  const std::wstring full = given.empty() ? std::wstring() : fullPath(given);
  std::wstring root;
  std::deque<std::wstring> parts;
  if (full.empty() || !splitRoot(full, root, parts)) fail("cannot open the folder", path, ERROR_INVALID_NAME);
  Handle folder(::CreateFileW(root.c_str(), kFolderAccess, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!folder) fail("cannot open the folder", path, ::GetLastError());
  // Which parts came from the path given (not from a link's text), for messages.
  std::deque<bool> fromGiven(parts.size(), true);
  std::wstring walked = root;
  int links = 0;
  while (!parts.empty()) {
    const std::wstring part = parts.front();
    const bool partGiven = fromGiven.front();
    parts.pop_front();
    fromGiven.pop_front();
    const std::wstring here = walked.back() == L'\\' ? walked + part : walked + L"\\" + part;
    const bool lastGiven = parts.empty() && partGiven;
    const ULONG options = FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT;
    Handle next(openRelative(folder.get(), part, kFolderAccess, FILE_OPEN, options));
    if (!next && lastGiven && ::GetLastError() == ERROR_FILE_NOT_FOUND) {
      // Only the folder itself is made, never its parents, and never at the end of a link.
      next = Handle(openRelative(folder.get(), part, kFolderAccess, FILE_CREATE, options));
      if (!next && ::GetLastError() == ERROR_ALREADY_EXISTS) next = Handle(openRelative(folder.get(), part, kFolderAccess, FILE_OPEN, options));
      if (!next) fail("cannot create the folder", path, ::GetLastError());
    }
    if (!next) fail("cannot open the folder", path, ::GetLastError());
    bool link = false;
    if (!isLink(next.get(), link)) fail("cannot open the folder", path, ::GetLastError());
    if (!link) {
      folder = std::move(next);
      walked = here;
      continue;
    }
    const std::string shown = utf8FromWide(here);
    if (othersCanWriteFolder(folder.get())) {
      if (lastGiven) {
        throw OutputFolderError("will not write into", path,
                                "it is a symbolic link in a folder other users can write, so it is not followed; "
                                "give a folder that is not a link (-o)");
      }
      throw OutputFolderError("will not write into", path,
                              shown + " is a symbolic link in a folder other users can write, so it is not "
                                      "followed; give a folder without such a link on its way (-o)");
    }
    if (++links > kMostLinks) fail("cannot open the folder", path, ERROR_CANT_RESOLVE_FILENAME);
    std::wstring target;
    bool relative = false;
    if (!linkTarget(next.get(), target, relative)) fail("cannot open the folder", path, ERROR_CANT_RESOLVE_FILENAME);
    // The link's text is walked the same way, from its root (a relative one read
    // from the folder holding the link, as the system reads it).
    const std::wstring targetFull = fullPath(relative ? walked + L"\\" + target : target);
    std::deque<std::wstring> more;
    if (targetFull.empty() || !splitRoot(targetFull, root, more)) fail("cannot open the folder", path, ERROR_INVALID_NAME);
    Handle top(::CreateFileW(root.c_str(), kFolderAccess, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!top) fail("cannot open the folder", path, ::GetLastError());
    folder = std::move(top);
    walked = root;
    for (auto it = more.rbegin(); it != more.rend(); ++it) {
      parts.push_front(*it);
      fromGiven.push_front(false);
    }
  }
  handle_ = folder.release();
}

OutputFolder::~OutputFolder() {
  if (handle_ != nullptr) ::CloseHandle(handle_);
}

bool OutputFolder::contains(const std::string& name) const {
  Handle h(openRelative(handle_, wide(name), FILE_READ_ATTRIBUTES, FILE_OPEN, FILE_OPEN_REPARSE_POINT));
  return static_cast<bool>(h);
}

OutputFolder::Result OutputFolder::write(const std::string& name, bool replace,
                                         const std::function<bool(const Writer&)>& produce) {
  if (!isPlainFileName(name)) throw OutputFolderError("will not write", name, "it is no plain file name");
  if (!replace && contains(name)) return Result::exists;
  TemporaryFile temporary(handle_, name);
  if (!produce([&](const char* bytes, std::size_t n) { temporary.write(bytes, n); })) return Result::abandoned;
  temporary.flush();
  return temporary.moveTo(handle_, name, replace) ? Result::written : Result::exists;
}

}  // namespace qh::os
