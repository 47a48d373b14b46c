#pragma once
// The user's own folder for journals and copies of saves, and the files a save
// makes there. Used only while it is ours and closed to everyone else; every
// file in it is made exclusively, never through a link, and locked by the
// saving process while it lives, so that an unlocked one belongs to a save that
// is over.

#include <cstdint>
#include <string>

#include "platform/os/posix/save_parts_posix.h"
#include "platform/os/save_journal.h"

namespace qh::os::save {

// Our name forms: "copy-XXXXXXXXXXXX", "save-XXXXXXXXXXXX.journal" and, while a
// journal is written, "new-XXXXXXXXXXXX".
inline constexpr const char* kCopyPrefix = "copy-";
inline constexpr const char* kJournalPrefix = "save-";
inline constexpr const char* kJournalSuffix = ".journal";
inline constexpr const char* kNewJournalPrefix = "new-";
inline constexpr std::size_t kNameSuffixLength = 12;

bool hasNameForm(const std::string& name, const char* prefix, const char* suffix = "");

class StateFolder {
 public:
  StateFolder() = default;
  // Makes the folder (0700) where it is missing. Throws FileSaveError naming
  // the folder when it cannot be made or is not ours alone.
  static StateFolder open();
  // The folder when it exists and is ours alone; empty otherwise (errno set).
  static StateFolder openExisting();

  explicit operator bool() const { return static_cast<bool>(fd_); }
  int fd() const { return fd_.get(); }
  const std::string& path() const { return path_; }

  // A new copy, readable and writable by the user only, locked.
  MadeFile createCopy() const;

 private:
  Descriptor fd_;
  std::string path_;
};

// A journal written, durable, before the first byte of the file is overwritten;
// removed by finish() or, if the save never got to write, by the destructor.
class WrittenJournal {
 public:
  // Throws FileSaveError when it cannot be made whole.
  WrittenJournal(const StateFolder& folder, const JournalRecord& record);
  ~WrittenJournal();
  WrittenJournal(const WrittenJournal&) = delete;
  WrittenJournal& operator=(const WrittenJournal&) = delete;

  // The file is whole again: the journal goes.
  void finish();
  // The file may be mixed: the journal stays for the next start.
  void keep() { name_.clear(); }

 private:
  const StateFolder& folder_;
  Descriptor fd_;  // locked while the save goes on
  std::string name_;
};

}  // namespace qh::os::save
