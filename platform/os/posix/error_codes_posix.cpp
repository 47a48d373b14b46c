// errno to the codes of the error table and to its text, in one place.
#include "platform/os/errors.h"
#include "platform/os/header_file.h"

#include <cerrno>
#include <cstring>

namespace qh::os {

int ioCodeFromSystemError(int e) {
  switch (e) {
    case ENOENT: return iocode::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP: return iocode::kInvalidFilename;
    case EMFILE:
    case ENFILE: return iocode::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:   // a folder cannot be opened as a file: access denied, as on the target platform
    case ETXTBSY: return iocode::kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return iocode::kDiskFull;
    default: return e;
  }
}

std::string systemTextOf(int e) { return std::strerror(e); }

}  // namespace qh::os
