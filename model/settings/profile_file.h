#pragma once
// An INI settings file with the behaviour of the Windows profile functions
// (GetPrivateProfileString / WritePrivateProfileString, as TIniFile uses them).
//
// Sections, keys and values are GBK byte strings. The file keeps the encoding it
// has: GBK bytes, the program's own; UTF-8 with or without the byte order mark
// (without it, when the file is valid UTF-8 and not plain GBK text: what most
// editors on Linux save); UTF-16 with its byte order mark, either byte order.
// Only a regular file of at most 1 MiB is read or written, and never a link in a
// folder other users can write (platform/os/settings_file_access.h).
// Nothing is cached: every read reads the file from disk again, so changes the user
// makes to the file while the program runs are seen at once, and every write
// changes only the line of its key.

#include "platform/os/errors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qh::profile {

// A write the system refused: "Unable to write to <path>". A place refused for
// safety (see platform/os/settings_file_access.h) adds why after a colon, in
// words a user can act on: "Unable to write to <path>: <reason>".
class ProfileWriteError : public qh::os::MrpError {
 public:
  explicit ProfileWriteError(const std::string& path);
  ProfileWriteError(const std::string& path, const std::string& reason);
  const std::string& path() const noexcept { return path_; }
  const std::string& reason() const noexcept { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};

// Why a value in the file could not be used, so that its default stands.
enum class ValueTrouble {
  none,
  notGbk,        // it holds a character GBK has no form for
  notText,       // the file marks itself UTF-16 but is no valid UTF-16 text
};

struct ProfileValue {
  std::optional<std::string> value;  // nullopt: missing, or unusable (trouble says)
  ValueTrouble trouble = ValueTrouble::none;
};

class ProfileFile {
 public:
  // Touches nothing on disk; the file is made by the first write.
  explicit ProfileFile(std::string path);

  const std::string& path() const noexcept { return path_; }

  // The value, or defaultValue when the file, the section or the key is missing.
  // Never fails. See lookUpValue for the trimming and the 2047-byte cut.
  std::string readString(std::string_view section, std::string_view key, std::string_view defaultValue) const;

  // The value as found, or why there is none to use.
  ProfileValue lookUp(std::string_view section, std::string_view key) const;

  // The value read as a number by the number rule (decimal, or hexadecimal after
  // "$", "x", "X", "0x", "0X"); defaultValue when it is missing or not a number.
  std::int32_t readInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;

  // Sets the value as withValue describes, creating the file (not its folder) when
  // it is missing. Throws ProfileWriteError when the file cannot be opened, written
  // or closed.
  void writeString(std::string_view section, std::string_view key, std::string_view value);

 private:
  std::string path_;
};

}  // namespace qh::profile
