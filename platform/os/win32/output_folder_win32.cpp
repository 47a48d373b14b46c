// Writing new files into one folder on Windows: a hidden temporary file first,
// then MoveFileExW to the name, replacing only when asked.
#include "platform/os/output_folder.h"

#include "platform/os/rename.h"
#include "platform/os/win32/wide_text.h"

#include <windows.h>

#include <atomic>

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

// Closes the temporary file and removes it unless it was kept.
class TemporaryFile {
 public:
  TemporaryFile(const std::string& folder, const std::string& name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
      // The process and a counter keep it unique; the name, cut where needed, only
      // tells a leftover's origin.
      name_ = "." + cutToFit(name) + ".part-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(counter++);
      path_ = wide(folder + "\\" + name_);
      handle_ = ::CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle_ != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (handle_ == INVALID_HANDLE_VALUE) fail("cannot create a temporary file for", name, ::GetLastError());
  }
  ~TemporaryFile() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    if (!kept_) ::DeleteFileW(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  void write(const char* bytes, std::size_t n) {
    while (n > 0) {
      DWORD done = 0;
      const DWORD chunk = n > 0x40000000u ? 0x40000000u : static_cast<DWORD>(n);
      if (!::WriteFile(handle_, bytes, chunk, &done, nullptr)) fail("cannot write", name_, ::GetLastError());
      bytes += done;
      n -= done;
    }
  }
  void close() {
    HANDLE h = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(h)) fail("cannot write", name_, ::GetLastError());
  }
  const std::wstring& path() const { return path_; }
  void keep() { kept_ = true; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::string name_;
  std::wstring path_;
  bool kept_ = false;
};

}  // namespace

OutputFolder::OutputFolder(const std::string& path) : path_(path) {
  const std::wstring folder = wide(path);
  DWORD attributes = ::GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES && ::GetLastError() == ERROR_FILE_NOT_FOUND) {
    if (!::CreateDirectoryW(folder.c_str(), nullptr)) fail("cannot create the folder", path, ::GetLastError());
    attributes = ::GetFileAttributesW(folder.c_str());
  }
  if (attributes == INVALID_FILE_ATTRIBUTES) fail("cannot open the folder", path, ::GetLastError());
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) fail("cannot open the folder", path, ERROR_DIRECTORY);
}

OutputFolder::~OutputFolder() = default;

bool OutputFolder::contains(const std::string& name) const {
  return ::GetFileAttributesW(wide(path_ + "\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

OutputFolder::Result OutputFolder::write(const std::string& name, bool replace,
                                         const std::function<bool(const Writer&)>& produce) {
  if (!isPlainFileName(name)) throw OutputFolderError("will not write", name, "it is no plain file name");
  if (!replace && contains(name)) return Result::exists;
  TemporaryFile temporary(path_, name);
  if (!produce([&](const char* bytes, std::size_t n) { temporary.write(bytes, n); })) return Result::abandoned;
  temporary.close();
  const std::wstring target = wide(path_ + "\\" + name);
  if (!::MoveFileExW(temporary.path().c_str(), target.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0)) {
    const DWORD e = ::GetLastError();
    if (!replace && (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS)) return Result::exists;
    fail("cannot write", name, e);
  }
  // The file is visible under its own name now; it need not stay hidden.
  ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  temporary.keep();
  return Result::written;
}

}  // namespace qh::os
