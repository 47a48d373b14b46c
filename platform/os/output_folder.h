#pragma once
// A folder that new files are written into, and only into: each name must be a
// plain file name, the bytes go to a hidden temporary file first, and the file
// appears under its name only when complete. A symbolic link (or junction) in
// the folder is replaced (with replace), never followed.

#include "platform/os/errors.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace qh::os {

// What failed, the file or folder it names (exact bytes, for the caller to show
// safely) and why: what() is "<action> <subject>: <reason>".
class OutputFolderError : public qh::os::MrpError {
 public:
  OutputFolderError(std::string action, std::string subject, std::string reason)
      : MrpError(action + " " + subject + ": " + reason),
        action_(std::move(action)),
        subject_(std::move(subject)),
        reason_(std::move(reason)) {}
  const std::string& action() const noexcept { return action_; }
  const std::string& subject() const noexcept { return subject_; }
  const std::string& reason() const noexcept { return reason_; }

 private:
  std::string action_, subject_, reason_;
};

class OutputFolder {
 public:
  // Opens the folder, creating it (not its parents) when missing. A symbolic link
  // as the folder is followed only where no other user could have put it there:
  // not when the folder holding it is writable by others (a shared or sticky
  // folder), where it is refused, naming the link. Throws OutputFolderError.
  explicit OutputFolder(const std::string& path);
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  using Writer = std::function<void(const char*, std::size_t)>;
  enum class Result { written, exists, abandoned };

  // Whether something of that name is in the folder (a link counts, not followed).
  bool contains(const std::string& name) const;

  // Writes `name` from `produce`, which gets a writer and returns false to abandon
  // the file (nothing is left behind then). An existing name is kept unless
  // `replace`. Throws OutputFolderError for a name that is not plain or a failed
  // system call.
  Result write(const std::string& name, bool replace, const std::function<bool(const Writer&)>& produce);

 private:
  std::string path_;
#ifdef _WIN32
  void* handle_ = nullptr;  // the folder's own handle
#else
  int fd_ = -1;
#endif
};

}  // namespace qh::os
