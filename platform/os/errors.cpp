/*
 * Turns numeric codes into the text users see: IoError builds its message from a fixed table when
 * constructed, while systemErrorText answers for the program's own two codes itself and hands
 * every other code to systemTextOf.
 */
#include "platform/os/errors.h"

namespace qh::os {

std::string IoError::messageFor(int code) {
  switch (code) {
    case iocode::kFileNotFound: return "File not found";
    case iocode::kInvalidFilename: return "Invalid filename";
    case iocode::kTooManyOpenFiles: return "Too many open files";
    case iocode::kAccessDenied: return "File access denied";
    case iocode::kReadBeyondEnd: return "Read beyond end of file";
    case iocode::kDiskFull: return "Disk full";
    case iocode::kInvalidNumericInput: return "Invalid numeric input";
    // A code without a row keeps its number: 32 gives "I/O error 32".
    default: return "I/O error " + std::to_string(code);
  }
}

std::string systemErrorText(int code) {
  // The words Linux has for the two: the same on Windows.
  switch (code) {
    case iocode::kChangedSinceLoad: return "Stale file handle";
    case iocode::kShorterThanLoaded: return "No data available";
    default: return systemTextOf(code);
  }
}

IoError::IoError(int code) : MrpError(messageFor(code)), code_(code) {}

}  // namespace qh::os
