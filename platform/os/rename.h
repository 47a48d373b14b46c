#pragma once
// Giving a file a new name in its own folder, never over another file.

#include <string>
#include <string_view>

#include "platform/os/errors.h"

namespace qh::os {

extern const char* const kNotPortableName;

// A rename that did not take place; the file keeps its old name and no other
// file was touched. code() is the system's error number; for a name refused
// before any system call it is 0 (a name that would leave the folder or is no
// name) or qh::os::iocode::kInvalidFilename (3, reason kNotPortableName: a name
// FAT and Windows refuse, see portable_name.h). The message, in the window's
// language, names both paths and the reason: "无法将 <from> 重命名为 <to>：<reason>".
class RenameError : public qh::os::MrpError {
 public:
  RenameError(const std::string& from, const std::string& to, int code, const std::string& reason);
  RenameError(const std::string& from, const std::string& to, int code);  // reason: the system's text for code
  int code() const noexcept { return code_; }

 private:
  int code_;
};

// Whether `name` can only be a name inside a folder: not empty, not "." or "..",
// no folder separator and no zero byte. Whether the file system takes it (length,
// characters it does not allow) only the rename itself tells.
bool isPlainFileName(std::string_view name);

// Renames `from` to `to` unless something of that name already exists. A plain
// rename replaces an existing file silently; this one refuses with EEXIST and both
// files stay as they were. Renaming a file to its own path changes nothing and
// succeeds when the file exists. Throws RenameError.
void renameNoReplace(const std::string& from, const std::string& to);

// The way renameNoReplace takes where the file system lacks RENAME_NOREPLACE: a
// hard link under the new name (refused when the name exists), then removing the
// old name; when that removal fails the new name is taken back.
void renameByLinking(const std::string& from, const std::string& to);

// Another entry of `folder` ("" for the current one) whose name is `name` on FAT
// and Windows (sameNameIgnoringCase) but differs from it and from `own`; empty
// when there is none. Windows' own rename refuses such a name, so there it is
// always empty.
std::string caseVariantInFolder(const std::string& folder, std::string_view name, std::string_view own);

// Renames the file at `path` to `newName` in the same folder and returns the new
// path. A name that is not a plain file name, or not one FAT and Windows take
// (isPortableFileName), is refused before any system call, so the file never
// leaves its folder and never gets a name a memory card cannot hold. So is a name
// that differs only in case from another file's in the folder (EEXIST, "File
// exists"): copied to a card, the two would be one. Throws RenameError.
std::string renameInFolder(const std::string& path, const std::string& newName);

}  // namespace qh::os
