// The parts of a rename that are the same on every system; the system's own are
// in posix/rename_posix.cpp and win32/rename_win32.cpp.
#include "platform/os/rename.h"

#include "platform/os/errors.h"
#include "platform/os/paths.h"
#include "platform/os/portable_name.h"

#include <cerrno>

namespace qh::os {

const char* const kNotPortableName = "文件名无效（Windows 和手机存储卡不接受这个名称）";

RenameError::RenameError(const std::string& from, const std::string& to, int code, const std::string& reason)
    : qh::os::MrpError("无法将 " + from + " 重命名为 " + to + "：" + reason), code_(code) {}

std::string renameInFolder(const std::string& path, const std::string& newName) {
  const std::string to = std::string(folderPart(path)) + newName;
  if (!isPlainFileName(newName)) {
    throw RenameError(path, to, 0, "新名称不是单纯的文件名");
  }
  if (!isPortableFileName(newName)) {
    throw RenameError(path, to, qh::os::iocode::kInvalidFilename, kNotPortableName);
  }
  const std::string variant = caseVariantInFolder(std::string(folderPart(path)), newName, namePart(path));
  if (!variant.empty()) {
    throw RenameError(path, to, EEXIST, "文件夹中已有只差大小写的文件 " + variant);
  }
  renameNoReplace(path, to);
  return to;
}

}  // namespace qh::os
