/*
 * Tries for the lock without blocking and sleeps between tries, so that the callback can run, and
 * throw, while another holder has it.
 */
#include "platform/os/win32/file_lock_win32.h"
#include <cstdint>

namespace qh::os {

namespace {

constexpr std::uint64_t kLockByte = 0x7FFFFFFF00000000ull;
constexpr DWORD kLockWaitMillis = 10000;
constexpr DWORD kLockPollMillis = 2;

}  // namespace

DWORD lockAgainstOtherWriters(HANDLE file, bool exclusive, const std::function<void()>& whileWaiting) {
  const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  for (DWORD waited = 0;; waited += kLockPollMillis) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(kLockByte & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(kLockByte >> 32);
    if (::LockFileEx(file, flags, 0, 1, 0, &where)) return 0;
    const DWORD e = ::GetLastError();
    if (e != ERROR_LOCK_VIOLATION) return 0;
    // Only the sleeps are counted: 10000 / 2 = 5000 of them, so the real wait can be longer.
    if (waited >= kLockWaitMillis) return e;
    if (whileWaiting) whileWaiting();
    ::Sleep(kLockPollMillis);
  }
}

}  // namespace qh::os
