#pragma once
// The journal of saves that write into the file itself. Before the first byte
// of the file is overwritten, a journal of ours records the file (path and
// identity), the content's size, the ranges the save writes, and how the file
// can be made whole again: the old and the new bytes of those ranges (a save of
// the same length), or the name of a whole copy of the new content (any other
// save in place). A save that ends removes its journal; one found later is a
// save that was killed or failed part-way, and the program asks once: 恢复
// (finish the save) or 保留当前文件.
//
// The journal touches only its own files. Journals and copies live in the
// user's state folder ($XDG_STATE_HOME or ~/.local/state, then
// "Morwenfeld/Quillhaven/saves"), made 0700 and used only while it is ours and
// nobody else's; they are created there exclusively, never through a link.
// Restoring reads only a copy that is ours (owner, regular file, no link, in
// that folder, our name form, the recorded size) and writes only into the file
// whose identity is the journal's, opened without following a link and checked
// after the open. Anything else is reported in `problem` and nothing is touched.

#include <cstdint>
#include <string>
#include <string_view>
#include <optional>
#include <stdexcept>
#include <vector>

namespace qh::os {

// A stretch of the file a save writes.
struct SavedRange {
  std::uint64_t start = 0;
  std::uint64_t length = 0;
};

// What a journal records (its text form: save_journal_text.cpp).
struct JournalRecord {
  std::uint64_t pid = 0;     // the saving process
  std::string target;        // exact bytes
  std::uint64_t device = 0;  // the target's identity when the save began
  std::uint64_t inode = 0;
  std::uint64_t size = 0;    // the content's size, and so the file's after the save
  std::string copy;          // a whole copy of the new content; empty for a save of the same length
  std::vector<SavedRange> ranges;  // sorted, apart, inside `size`
  // For a save of the same length: the old bytes of every range in order, then
  // the new bytes of every range in order.
  std::string bytes;
  // False when the bytes or the last line are missing: the journal was cut short.
  bool complete = true;
};

std::string journalText(const JournalRecord& record);
// Nullopt for anything whose lines are not those of a journal of ours; a
// journal whose lines are right but whose bytes are cut short has `complete` false.
std::optional<JournalRecord> parseJournal(std::string_view text);

// A save written into the file that was not seen to its end.
struct PendingSave {
  std::string journal;  // the journal file itself
  std::string target;   // the file written into (exact bytes)
  std::string copy;     // the whole new content; empty for a save of the same length
  std::uint64_t size = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::vector<SavedRange> ranges;  // where the file may hold a mix of old and new bytes
  // Empty when 恢复 can finish the save; otherwise what was found (in the
  // window's language) that keeps it from touching anything.
  std::string problem;
};

// The folder journals and copies go to, for this process's environment.
std::string saveJournalFolder();

// Every journal in the folder that still has work in it. On the way, leftovers
// of saves whose process is gone (half-written journals, copies no journal
// names) are removed, ours only; a same-length save whose file already holds
// all its new bytes is over and its journal goes.
std::vector<PendingSave> pendingSaves();

// The pending saves of the file at `path`: the same path, or the same file
// (device and inode) under another name.
std::vector<PendingSave> pendingSavesFor(const std::string& path);

// Finishes the save: the new content written into the journal's file, then the
// journal and the copy go. Throws PendingSaveRefused (nothing touched) when the
// journal's files are not as it recorded, FileSaveError when a write fails (the
// journal and the copy then stay).
void restorePendingSave(const PendingSave& save);

// Keeps the file as it is: the journal goes, and the copy when it is ours.
void discardPendingSave(const PendingSave& save);

// Why a pending save was not restored; nothing was touched.
class PendingSaveRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace qh::os
