// errno to the codes of the error table, in one place.
#include "platform/os/errors.h"
#include "platform/os/header_file.h"

#include <cerrno>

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

}  // namespace qh::os
