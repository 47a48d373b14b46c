#pragma once
// The program's errors: the common base and the input/output error with the
// codes of the error table. Each carries the exact text the user sees.

#include <stdexcept>
#include <string>

namespace qh::os {

class MrpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An input/output failure with its numeric code: the system's code for a failed
// open, seek, read or write, 100 for a short read, 101 for a short write, 1 for a failed close.
class IoError : public MrpError {
 public:
  explicit IoError(int code);
  int code() const noexcept { return code_; }
  static std::string messageFor(int code);

 private:
  int code_;
};

// The file could not be opened at all, so nothing was read or written.
class OpenError : public IoError {
 public:
  using IoError::IoError;
};

namespace iocode {
inline constexpr int kCloseFailed = 1;
inline constexpr int kFileNotFound = 2;
inline constexpr int kInvalidFilename = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kReadBeyondEnd = 100;
inline constexpr int kDiskFull = 101;
inline constexpr int kInvalidNumericInput = 106;
// Our own codes for what the systems name differently or not at all: the
// loaded file was written since it was loaded, or now ends before what is read.
// They carry the bit Windows leaves to applications, so no errno value and no
// system code ever equals them; their texts are the same on every system.
inline constexpr int kChangedSinceLoad = 0x20000001;
inline constexpr int kShorterThanLoaded = 0x20000002;
}  // namespace iocode

// The text for the code a file operation failed with (an errno value, a
// Windows code, or one of our own above), with no trailing period or line break.
std::string systemErrorText(int code);
// The system's own text for its code (posix/error_codes_posix.cpp, win32/error_codes_win32.cpp).
std::string systemTextOf(int systemCode);

}  // namespace qh::os
