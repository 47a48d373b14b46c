/*
 * Builds the message texts of file errors and passes the error number along with them, so callers
 * can still read it through code().
 */
#include "model/hex/hex_file_error.h"

#include "platform/os/paths.h"

namespace qh::hex {

namespace {

// The message puts its own period after the system's text.
std::string trimmedSystemText(int code) {
  std::string text = qh::os::systemErrorText(code);
  // Strips from the end until another character is met, so "Not found.\r\n" becomes "Not found"; a
  // text of nothing but these characters ends up empty.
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
  return HexFileError("Cannot open file \"" + fullPath + "\". " + qh::os::systemErrorText(code), code);
}

HexFileError HexFileError::cannotCreate(const std::string& fullPath, int code) {
  return HexFileError("Cannot create file \"" + fullPath + "\". " + qh::os::systemErrorText(code), code);
}

// No system call failed here, so the code is 0 and no system text is added.
HexFileError HexFileError::readOnly(const std::string& path) {
  return HexFileError("Cannot save readonly file " + path + ".", 0);
}

std::string fullPathOf(const std::string& path) { return qh::os::fullPath(path); }

}  // namespace qh::hex
