// What the new file must carry before it takes the target's name. ReplaceFileW
// itself keeps the target's security descriptor (ACL), short name, object
// identifier and named streams; the attributes and the creation time are given
// to the new file here, so that they are right even where the system's
// replace leaves them out.
#include "platform/os/win32/save_parts_win32.h"

namespace qh::os::save {

namespace {

// What a file can be given; the rest (compressed, encrypted, sparse, reparse
// point...) comes through other calls or not at all.
constexpr DWORD kSettable = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                            FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;

}  // namespace

bool carryOverAttributes(const FILE_BASIC_INFO& from, HANDLE to) {
  FILE_BASIC_INFO info{};  // times left at zero stay as they are
  info.CreationTime = from.CreationTime;
  info.FileAttributes = from.FileAttributes & kSettable;
  if (info.FileAttributes == 0) info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  return ::SetFileInformationByHandle(to, FileBasicInfo, &info, sizeof info) != 0;
}

}  // namespace qh::os::save
