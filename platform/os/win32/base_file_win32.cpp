// The loaded file on Windows. The handle sits behind a C runtime descriptor,
// so descriptor() is an int on every system; the save takes the handle back
// from it (_get_osfhandle). Opened so that other programs may still read,
// write, rename and delete the file (the identity check sees what they did),
// and so that our own save can replace it while it is open.
#include "platform/os/base_file.h"
#include "platform/os/errors.h"

#include <fcntl.h>
#include <io.h>

#include "platform/os/win32/file_identity_win32.h"
#include "platform/os/win32/handle.h"
#include "platform/os/win32/wide_text.h"

namespace qh::os {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The reasons a read is refused, in the words of every system: the file was
// written since it was loaded, or it ends sooner.
using iocode::kChangedSinceLoad;
using iocode::kShorterThanLoaded;

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

std::wstring widePath(const std::string& path, BaseFileError::Stage stage) {
  std::optional<std::wstring> wide = wideFromUtf8(path);
  if (!wide || path.find('\0') != std::string::npos) throw BaseFileError(stage, ERROR_INVALID_NAME);
  return *wide;
}

Handle openShared(const std::wstring& path, DWORD access, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  return Handle(::CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr));
}

}  // namespace

BaseFileError::BaseFileError(Stage stage, int code)
    : std::runtime_error(systemErrorText(code)), stage_(stage), code_(code) {}

BaseFile::BaseFile(const std::string& path) : path_(path) {
  using Stage = BaseFileError::Stage;
  const std::wstring wide = widePath(path, Stage::Open);
  // A folder is refused by the open itself (access denied, as POSIX's EISDIR maps).
  Handle file = openShared(wide, GENERIC_READ);
  if (!file) throw BaseFileError(Stage::Open, static_cast<int>(::GetLastError()));
  // A device (NUL, CON, COM1) or a pipe cannot be read by position.
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) throw BaseFileError(Stage::Open, ERROR_NOT_SUPPORTED);
  if (!identityOfHandle(file.get(), identity_)) throw BaseFileError(Stage::Open, static_cast<int>(::GetLastError()));
  Handle probe = openShared(wide, GENERIC_WRITE);
  FileIdentity probed;
  writable_ = probe && identityOfHandle(probe.get(), probed) && probed.sameFile(identity_);
  fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(file.get()), _O_RDONLY | _O_BINARY);
  if (fd_ < 0) throw BaseFileError(Stage::Open, ERROR_TOO_MANY_OPEN_FILES);
  file.release();  // the descriptor owns it now
}

BaseFile::~BaseFile() {
  if (fd_ >= 0) ::_close(fd_);
}

namespace {

// The file behind an open handle never leaves its volume; wine reports the
// volume as 0 once the file has been renamed, so the loaded one is kept.
bool identityThroughHandle(int fd, const FileIdentity& loaded, FileIdentity& now) {
  if (!identityOfHandle(handleOf(fd), now)) return false;
  now.device = loaded.device;
  return true;
}

}  // namespace

bool BaseFile::unchangedSinceLoad() const {
  FileIdentity now;
  return identityThroughHandle(fd_, identity_, now) && sameVersion(now);
}

void BaseFile::readAt(std::uint64_t offset, unsigned char* out, std::size_t count) const {
  using Stage = BaseFileError::Stage;
  if (count == 0) return;
  FileIdentity now;
  if (!identityThroughHandle(fd_, identity_, now)) {
    throw BaseFileError(Stage::Read, static_cast<int>(::GetLastError()));
  }
  if (!sameVersion(now)) {
    throw BaseFileError(Stage::Read, now.size < identity_.size ? kShorterThanLoaded : kChangedSinceLoad);
  }
  if (offset > identity_.size || count > identity_.size - offset) throw BaseFileError(Stage::Read, kShorterThanLoaded);
  std::size_t done = 0;
  while (done < count) {
    OVERLAPPED where{};
    const std::uint64_t at = offset + done;
    where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    const std::size_t left = count - done;
    const DWORD part = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
    DWORD n = 0;
    if (!::ReadFile(handleOf(fd_), out + done, part, &n, &where)) {
      const DWORD e = ::GetLastError();
      throw BaseFileError(Stage::Read, e == ERROR_HANDLE_EOF ? kShorterThanLoaded : static_cast<int>(e));
    }
    if (n == 0) throw BaseFileError(Stage::Read, kShorterThanLoaded);  // shortened between the check and the read
    done += n;
  }
}

FileChange BaseFile::changeAt(const std::string& path) const {
  FileIdentity there;
  if (!identityOf(path, there)) return FileChange::Removed;
  if (!there.sameFile(identity_)) return FileChange::Replaced;
  if (there == identity_ || (path != path_ && sameVersion(there))) return FileChange::None;
  return there.size < identity_.size ? FileChange::Shortened : FileChange::Changed;
}

// On failure the system's last error says why.
bool identityOf(const std::string& path, FileIdentity& out) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  const std::optional<std::wstring> wide = wideFromUtf8(path);
  if (!wide) return false;
  // Attributes only: no right to read the content is needed, and folders answer too.
  Handle file = openShared(*wide, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
  return file && identityOfHandle(file.get(), out);
}

}  // namespace qh::os
