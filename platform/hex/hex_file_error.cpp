/*
 * Builds the errors for failed opens, creates and saves, and makes relative paths absolute. Each
 * factory joins its message with the error code it was given; the read-only refusal takes no code
 * and stores 0.
 */
#include "platform/hex/hex_file_error.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace qh::hex {

namespace {

// The message puts its own period after the system's text.
std::string trimmedSystemText(int code) {
  std::string text = std::strerror(code);
  // Strips from the end until another character is met, so "Denied.\r\n" becomes "Denied" and the
  // message shows one period.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' ||
                           text.back() == '.')) {
    text.pop_back();
  }
  return text;
}

}  // namespace

HexFileError HexFileError::cannotOpen(const std::string& path, int code) {
  return HexFileError("Cannot open " + path + ".\r\n(" + trimmedSystemText(code) + ".)", code);
}

HexFileError HexFileError::cannotOpenFile(const std::string& fullPath, int code) {
  return HexFileError("Cannot open file \"" + fullPath + "\". " + std::strerror(code), code);
}

HexFileError HexFileError::cannotCreate(const std::string& fullPath, int code) {
  return HexFileError("Cannot create file \"" + fullPath + "\". " + std::strerror(code), code);
}

HexFileError HexFileError::readOnly(const std::string& path) {
  return HexFileError("Cannot save readonly file " + path + ".", 0);
}

std::string fullPathOf(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::error_code ec;
  std::string base = std::filesystem::current_path(ec).string();
  // Without a working directory the path is returned as given, so callers may still get a relative
  // one.
  if (ec) return path;
  if (base.empty() || base.back() != '/') base += '/';
  return base + path;
}

}  // namespace qh::hex
