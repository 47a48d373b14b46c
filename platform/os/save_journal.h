#pragma once
// The journal of saves written in place. Before a save writes a file in place
// (after the full copy of the new content is safe), it records the target, the
// copy, the content's size and the target's identity in a small file in the
// user's state folder; a save that ends (done, or failed with the file as it
// was) removes its journal. A journal found later is a save that was killed or
// failed part-way: the file may hold a mix of old and new bytes, and the copy
// holds the whole new content. The program then asks once: restore from the
// copy, or keep the file as it is.
//
// POSIX: save_journal_posix.cpp; the state folder is $XDG_STATE_HOME (absolute)
// or ~/.local/state, then "Morwenfeld/Quillhaven/saves", made 0700.
// Windows (save_journal_win32.cpp): no journals yet, so nothing is ever pending.

#include <cstdint>
#include <string>
#include <vector>

namespace qh::os {

// A save written in place that was not seen to its end.
struct PendingSave {
  std::string journal;  // the journal file itself
  std::string target;   // the file written in place (exact bytes)
  std::string copy;     // the whole new content
  std::uint64_t size = 0;
  std::uint64_t device = 0;  // the target's identity when the save began
  std::uint64_t inode = 0;
};

// The folder journals go to, for this process's environment.
std::string saveJournalFolder();

// A journal written for one save in place; removed by finish() or, if the save
// never got to write, by the destructor. Left in place when the process dies or
// the write in place fails part-way (keep()).
class SaveJournal {
 public:
  // Records the save. A journal that cannot be written (no state folder can be
  // made) leaves the object empty: the save goes on, as it did before journals.
  explicit SaveJournal(const PendingSave& save);
  ~SaveJournal();
  SaveJournal(const SaveJournal&) = delete;
  SaveJournal& operator=(const SaveJournal&) = delete;

  // The file is whole again: the journal goes.
  void finish();
  // The file may be mixed: the journal stays for the next start.
  void keep() { path_.clear(); }

 private:
  std::string path_;
  int lock_ = -1;  // the journal's own descriptor, locked while the save goes on
};

// Every journal found in the folder that still has work in it. Journals whose
// copy is gone, or whose target already holds exactly the copy's content (killed
// after the write was done), are removed on the way, with that copy.
std::vector<PendingSave> pendingSaves();

// The pending save of the file at `path`, if any: the same path, or the same
// file (device and inode) under another name.
std::vector<PendingSave> pendingSavesFor(const std::string& path);

// Writes the copy's content over the target (as a whole-file save does), then
// discards the journal and the copy. Throws FileSaveError; the journal and the
// copy then stay.
void restorePendingSave(const PendingSave& save);

// Keeps the file as it is: removes the journal and the copy.
void discardPendingSave(const PendingSave& save);

}  // namespace qh::os
