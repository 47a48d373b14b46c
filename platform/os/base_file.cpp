// The parts of the loaded file that are the same on every system; the system's
// own are in posix/base_file_posix.cpp and win32/base_file_win32.cpp.
#include "platform/os/base_file.h"

namespace qh::os {

bool BaseFile::sameVersion(const FileIdentity& now) const {
  if (now == identity_) return true;
  const bool onlyChangeTimeMoved = now.sameFile(identity_) && now.size == identity_.size &&
                                   now.mtimeSeconds == identity_.mtimeSeconds &&
                                   now.mtimeNanoseconds == identity_.mtimeNanoseconds;
  if (!onlyChangeTimeMoved) return false;
  // Renamed away, removed, or replaced under its name: what moved the change time
  // was the name, not the bytes.
  FileIdentity named;
  return !identityOf(path_, named) || !named.sameFile(identity_);
}

}  // namespace qh::os
