// On Windows the system's error codes are those of the error table (2 file not
// found, 3 path not found, 5 access denied, 32 sharing violation, ...): they pass
// through unchanged.
#include "platform/os/header_file.h"
#include "platform/os/win32/wide_text.h"

namespace qh::os {

int ioCodeFromSystemError(int systemError) { return systemError; }

std::string systemTextOf(int systemCode) { return systemMessage(static_cast<unsigned long>(systemCode)); }

}  // namespace qh::os
