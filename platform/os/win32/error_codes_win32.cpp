// On Windows the system's error codes are those of the error table (2 file not
// found, 3 path not found, 5 access denied, 32 sharing violation, ...): they pass
// through unchanged.
#include "platform/os/header_file.h"

namespace qh::os {

int ioCodeFromSystemError(int systemError) { return systemError; }

}  // namespace qh::os
