#pragma once
// The user's own folder for journals, copies and notes of saves, and the files
// a save makes in it. Used only while it is ours and closed to everyone else;
// every file in it is made exclusively, never through a link, and locked by the
// saving process while it lives, so that an unlocked one belongs to a save that
// is over.

#include <cstdint>
#include <string>

#include "platform/os/save_journal.h"
#include "platform/os/save_parts.h"

namespace qh::os::save {

// Our name forms: "copy-XXXXXXXXXXXX", "save-XXXXXXXXXXXX.journal", while a
// journal is written "new-XXXXXXXXXXXX", and "beside-XXXXXXXXXXXX" for the note
// of a new file made beside a target.
inline constexpr const char* kCopyPrefix = "copy-";
inline constexpr const char* kJournalPrefix = "save-";
inline constexpr const char* kJournalSuffix = ".journal";
inline constexpr const char* kNewJournalPrefix = "new-";
inline constexpr const char* kBesidePrefix = "beside-";
inline constexpr std::size_t kNameSuffixLength = 12;
// A file of ours that nobody holds locked, untouched this long, belongs to a
// save that is over.
inline constexpr std::int64_t kLeftoverAge = 10 * std::int64_t{1000000000};

bool hasNameForm(const std::string& name, const char* prefix, const char* suffix = "");
// `prefix`, random letters and digits, `suffix`.
std::string randomName(Primitives& os, const std::string& prefix, std::size_t letters, const std::string& suffix = "");

class StateFolder {
 public:
  StateFolder() = default;
  // Makes the folder (0700) where it is missing. Throws FileSaveError naming
  // the folder when it cannot be made or is not ours alone.
  static StateFolder open(Primitives& os);
  // The folder when it exists and is ours alone; empty otherwise.
  static StateFolder openExisting(Primitives& os);

  explicit operator bool() const { return static_cast<bool>(file_); }
  NativeFile get() const { return file_.get(); }
  const std::string& path() const { return path_; }
  // The name in this folder of a path inside it; empty for any other path.
  std::string nameOf(const std::string& path) const;

  // A new file of the form prefix + letters + suffix, readable and writable by
  // the user only, locked.
  MadeFile create(Primitives& os, const char* prefix, const char* suffix = "") const;

 private:
  File file_;
  std::string path_;
};

// A journal written, durable, before the first byte of the file is overwritten;
// removed by finish() or, if the save never got to write, by the destructor.
class WrittenJournal {
 public:
  // Throws FileSaveError when it cannot be made whole.
  WrittenJournal(Primitives& os, const StateFolder& folder, const JournalRecord& record);
  ~WrittenJournal();
  WrittenJournal(const WrittenJournal&) = delete;
  WrittenJournal& operator=(const WrittenJournal&) = delete;

  // The file is whole again: the journal goes. False when it could not be
  // removed (it then still names what it named).
  bool finish();
  // The file may be mixed: the journal stays for the next start.
  void keep() { name_.clear(); }

 private:
  Primitives& os_;
  const StateFolder& folder_;
  File file_;  // locked while the save goes on
  std::string name_;
};

// The note of a new file made beside a target, kept (locked) while the save
// lives: a save killed before its new file took the name leaves both, and the
// next start removes the file when it is still the one the note names. The
// note is in the journal's text form: the new file as its target, no ranges.
class BesideNote {
 public:
  BesideNote() = default;
  // Best effort: without a state folder there is no note, and the leftover
  // goes at the file's next save instead.
  BesideNote(Primitives& os, const std::string& besidePath, const FileFacts& beside);
  BesideNote(BesideNote&&) = default;
  BesideNote& operator=(BesideNote&&) = default;
  ~BesideNote() = default;  // the note goes with its MadeFile

 private:
  StateFolder folder_;
  MadeFile note_;
};

}  // namespace qh::os::save
