#pragma once
// The lock our writers take on Windows, where POSIX takes flock: one byte far
// beyond any data, so it keeps our own writers (header saves, hex saves, the
// command line) apart without stopping anyone's reads or writes (Windows
// byte-range locks are mandatory where they lie).

#include <windows.h>

#include <functional>

namespace qh::os {

// Takes the lock on `file`, waiting up to ten seconds for another holder and
// calling `whileWaiting` (may be empty; may throw to give up) between tries.
// Returns 0 once it is held, or when the file system has no locks (nothing to
// wait for then); ERROR_LOCK_VIOLATION when another holder kept it all along.
DWORD lockAgainstOtherWriters(HANDLE file, bool exclusive, const std::function<void()>& whileWaiting = {});

}  // namespace qh::os
