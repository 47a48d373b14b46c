// The parts of a rename that are the same on every system; the system's own are
// in posix/rename_posix.cpp and win32/rename_win32.cpp.
#include "platform/os/rename.h"

#include "platform/os/errors.h"
#include "platform/os/paths.h"
#include "platform/os/portable_name.h"

#include <cerrno>

namespace qh::os {

RenameError::RenameError(const std::string& from, const std::string& to, int code, const std::string& reason)
    : qh::os::MrpError("Cannot rename " + from + " to " + to + ": " + reason), code_(code) {}

std::string renameInFolder(const std::string& path, const std::string& newName) {
  const std::string to = std::string(folderPart(path)) + newName;
  if (!isPlainFileName(newName)) {
    throw RenameError(path, to, 0, "the new name is not a plain file name");
  }
  if (!isPortableFileName(newName)) {
    throw RenameError(path, to, qh::os::iocode::kInvalidFilename, qh::os::IoError::messageFor(qh::os::iocode::kInvalidFilename));
  }
  const std::string variant = caseVariantInFolder(std::string(folderPart(path)), newName, namePart(path));
  if (!variant.empty()) {
    throw RenameError(path, to, EEXIST, "File exists (" + variant + ")");
  }
  renameNoReplace(path, to);
  return to;
}

}  // namespace qh::os
