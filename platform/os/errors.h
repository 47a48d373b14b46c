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
}  // namespace iocode

}  // namespace qh::os
