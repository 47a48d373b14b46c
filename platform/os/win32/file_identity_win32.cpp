#include "platform/os/win32/file_identity_win32.h"

namespace qh::os {

namespace {

// Windows counts time in 100-nanosecond steps since 1601; kept here as seconds
// and nanoseconds since 1970, as POSIX gives them.
constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600LL;

void splitTime(std::int64_t ticks, std::int64_t& seconds, std::int64_t& nanoseconds) {
  seconds = ticks / kTicksPerSecond - kSecondsFrom1601To1970;
  nanoseconds = (ticks % kTicksPerSecond) * 100;
}

std::uint64_t joined(DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; }

}  // namespace

FileIdentity identityFrom(const BY_HANDLE_FILE_INFORMATION& info, const FILE_BASIC_INFO& basic) {
  FileIdentity id;
  id.device = info.dwVolumeSerialNumber;
  id.inode = joined(info.nFileIndexHigh, info.nFileIndexLow);
  id.size = joined(info.nFileSizeHigh, info.nFileSizeLow);
  splitTime(static_cast<std::int64_t>(joined(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)),
            id.mtimeSeconds, id.mtimeNanoseconds);
  // The last write time can be set back by any program that writes; the change
  // time cannot, so a change hidden behind a restored write time still shows.
  splitTime(basic.ChangeTime.QuadPart, id.ctimeSeconds, id.ctimeNanoseconds);
  return id;
}

bool identityOfHandle(HANDLE file, FileIdentity& out) {
  BY_HANDLE_FILE_INFORMATION info{};
  FILE_BASIC_INFO basic{};
  if (!::GetFileInformationByHandle(file, &info)) return false;
  if (!::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) return false;
  out = identityFrom(info, basic);
  return true;
}

bool sameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace qh::os
