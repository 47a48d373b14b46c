#pragma once
// The errors of the hex view's file operations, with the texts the user sees.

#include <string>

#include "platform/os/errors.h"

namespace qh::hex {

class HexFileError : public qh::os::MrpError {
 public:
  // `code` is the system's error number behind the failure, or one of the
  // codes of our own in platform/os/errors.h (0 when none).
  HexFileError(const std::string& message, int code) : qh::os::MrpError(message), code_(code) {}
  int code() const noexcept { return code_; }

  // "Cannot open %s.\r\n(%s.)": the file is missing or cannot be read.
  static HexFileError cannotOpen(const std::string& path, int code);
  // "Cannot open file "%s". %s": the file went away between the check and the read.
  static HexFileError cannotOpenFile(const std::string& fullPath, int code);
  // "Cannot create file "%s". %s"
  static HexFileError cannotCreate(const std::string& fullPath, int code);
  // "Cannot save readonly file %s."
  static HexFileError readOnly(const std::string& path);

 private:
  int code_;
};

// `path` made absolute against the current folder (no links resolved).
std::string fullPathOf(const std::string& path);

}  // namespace qh::hex
