/*
 * Moves text and raw bytes between the program and the Windows clipboard. The public functions
 * open it through a scope object, which closes it on whichever path they return. Writing copies
 * the data into global blocks that pass to the system; reading copies it out of a locked block
 * before the clipboard closes.
 */
#include "faces/win32/clipboard.h"

#include <cstdint>
#include <cstring>

namespace qh::ui::win32 {
namespace {

// Registering the same name again yields the same number, so another running instance can read
// this format too.
UINT rawBytesFormat() {
  static const UINT format = RegisterClipboardFormatW(L"Quillhaven.RawBytes");
  return format;
}

// Holds the clipboard open for its lifetime.
class OpenClipboardScope {
 public:
  explicit OpenClipboardScope(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
  ~OpenClipboardScope() {
    if (open_) CloseClipboard();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
  explicit operator bool() const { return open_; }

 private:
  bool open_;
};

// A movable global block holding `size` bytes from `data`; the clipboard owns it once set.
HGLOBAL globalCopy(const void* data, std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return nullptr;
  void* target = GlobalLock(block);
  if (!target) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(target, data, size);
  GlobalUnlock(block);
  return block;
}

bool put(UINT format, const void* data, std::size_t size) {
  HGLOBAL block = globalCopy(data, size);
  if (!block) return false;
  // On failure the block is still ours and has to be freed here; after success it must not be
  // touched.
  if (!SetClipboardData(format, block)) {
    GlobalFree(block);
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::wstring> clipboardText(HWND owner) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return std::nullopt;
  OpenClipboardScope open(owner);
  if (!open) return std::nullopt;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) return std::nullopt;
  const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
  if (!text) return std::nullopt;
  // Up to the first zero, within the block.
  const std::size_t units = GlobalSize(data) / sizeof(wchar_t);
  std::wstring result(text, wcsnlen(text, units));
  GlobalUnlock(data);
  return result;
}

bool setClipboard(HWND owner, const std::wstring& text, const std::string* bytes) {
  OpenClipboardScope open(owner);
  if (!open) return false;
  // Clears the other formats as well, so raw bytes from an earlier copy cannot stay beside new
  // text.
  EmptyClipboard();
  // The size counts the closing zero: two characters take (2 + 1) * 2 = 6 bytes. Empty text stores
  // nothing and counts as done.
  bool done = text.empty() || put(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  if (bytes) {
    // The length first: a global block may be larger than asked for.
    std::string block(sizeof(std::uint64_t), '\0');
    const std::uint64_t length = bytes->size();
    std::memcpy(block.data(), &length, sizeof length);
    block += *bytes;
    // put() stands before && so that the bytes are still stored when the text failed.
    done = put(rawBytesFormat(), block.data(), block.size()) && done;
  }
  return done;
}

std::optional<std::string> clipboardBytes(HWND owner) {
  if (!IsClipboardFormatAvailable(rawBytesFormat())) return std::nullopt;
  OpenClipboardScope open(owner);
  if (!open) return std::nullopt;
  HANDLE data = GetClipboardData(rawBytesFormat());
  if (!data) return std::nullopt;
  const std::size_t size = GlobalSize(data);
  const auto* block = static_cast<const char*>(GlobalLock(data));
  if (!block) return std::nullopt;
  std::optional<std::string> result;
  std::uint64_t length = 0;
  if (size >= sizeof length) {
    std::memcpy(&length, block, sizeof length);
    // Subtracting from size, known to be at least 8, cannot wrap, while adding to length could. In
    // a 16-byte block a length of 3 yields bytes 8 to 10, and a length of 9 yields nullopt.
    if (length <= size - sizeof length) result.emplace(block + sizeof length, static_cast<std::size_t>(length));
  }
  GlobalUnlock(data);
  return result;
}

}  // namespace qh::ui::win32
