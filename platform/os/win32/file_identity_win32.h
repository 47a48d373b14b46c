#pragma once
// A file's identity on Windows: volume serial number and file index (what
// device and inode are on POSIX), size, last write time and change time.

#include <windows.h>

#include "platform/os/base_file.h"

namespace qh::os {

// False when the system cannot tell (the last error says why).
bool identityOfHandle(HANDLE file, FileIdentity& out);

// The identity from what GetFileInformationByHandle and FileBasicInfo gave.
FileIdentity identityFrom(const BY_HANDLE_FILE_INFORMATION& info, const FILE_BASIC_INFO& basic);

// Whether `a` and `b` are one file.
bool sameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b);

}  // namespace qh::os
