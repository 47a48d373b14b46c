#pragma once
// Opening the settings file safely. The file sits at a fixed place in the user's
// folders and is written at every start, so what is found there is not trusted:
//  - only a regular file is read or written (a FIFO, a device such as /dev/zero,
//    a folder are refused without blocking: opens use O_NONBLOCK);
//  - a file over kMaxSettingsFileBytes is neither read nor rewritten;
//  - a symbolic link to a regular file is followed (people keep their settings in
//    managed folders), unless the folder holding it can be written by other users
//    or is owned by someone else: then nothing there is followed (O_NOFOLLOW), since
//    another user could have planted the link;
//  - a file this program creates gets mode 0600 whatever the umask.
// No Qt; the profile layer (model/settings) builds the INI semantics on top.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/os/errors.h"

namespace qh::os {

inline constexpr std::size_t kMaxSettingsFileBytes = 1024 * 1024;

// The settings place could not be opened, read or written. reason() is empty for
// an ordinary refusal by the system (no right to write, a missing folder, a full
// disk); otherwise it says, in words a user can act on, why the place was refused.
class SettingsFileError : public qh::os::MrpError {
 public:
  SettingsFileError(const std::string& path, std::string reason);
  const std::string& reason() const noexcept { return reason_; }

 private:
  std::string reason_;
};

// The file's bytes, or nullopt when there is nothing that may be read there
// (missing, unreadable, or refused for one of the reasons above). Never blocks.
std::optional<std::string> readSettingsFile(const std::string& path);

// The settings file opened for one rewrite in place (no temporary file, so the
// file keeps its owner, mode and links). Owns its descriptor.
class SettingsFileWriter {
 public:
  // Opens the file for reading and writing and reads it whole, creating it (0600)
  // when it is missing. Throws SettingsFileError.
  explicit SettingsFileWriter(const std::string& path);
  ~SettingsFileWriter();
  SettingsFileWriter(const SettingsFileWriter&) = delete;
  SettingsFileWriter& operator=(const SettingsFileWriter&) = delete;

  // The bytes the file held when it was opened.
  const std::string& bytes() const noexcept { return bytes_; }

  // Makes the file hold `updated`, writing only from the first changed byte on.
  // Throws SettingsFileError.
  void rewrite(const std::string& updated);

  // Closes the file; a failed close throws SettingsFileError.
  void close();

 private:
  std::string path_;
  int fd_ = -1;
  std::string bytes_;
};

}  // namespace qh::os
