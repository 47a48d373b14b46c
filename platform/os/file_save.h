#pragma once
// Saving a whole new content over a file. The content comes as pieces: bytes in
// memory, or stretches of the file as it was loaded (the base), so unchanged
// stretches of a large file never pass through memory.
//
// The saved file keeps what it had besides its bytes: owner, group, mode bits,
// ACL, extended attributes, hard links; a symbolic link is followed and stays.
//
// Every save follows one plan (save_plan.cpp, over each system's primitives)
// and keeps one rule: at every moment the name holds the old content whole, or
// the new content whole, or a journal of ours (save_journal.h) names what makes
// the file whole again. Three ways keep it:
// - Same length, saved over the file it was loaded from: only the changed
//   ranges are written, in place, once a journal of their old and new bytes is
//   on the disk; the file keeps its inode, attributes, links and holes. Taken
//   where the file system flushes in order (ext4, xfs, btrfs, f2fs, tmpfs; NTFS
//   and ReFS) and the changes fit in memory.
// - Otherwise, where all the file has can be carried over to a new file (one
//   link, owner and group restorable, every attribute copied, a writable folder
//   that lets the file be replaced, room for the temporary name and a second
//   copy), the content goes to a new file beside the target, which then takes
//   its name (rename; ReplaceFileW on Windows). The new file is noted in the
//   state folder while the save lives, so that a start after a kill removes it.
// - Otherwise the file is written in place, once a whole copy of the new content
//   is on the disk in the user's state folder and a journal names it.
// A file the user may not write is refused either way. The lock our writers
// share is held on the target while it is written; another writer's lock is
// waited for a few seconds.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/os/base_file.h"

namespace qh::os {

// `size` bytes at `data`; or, when data is null, `size` bytes of the base at
// `baseOffset`. A piece of size 0 ends the content.
struct ContentPiece {
  const unsigned char* data = nullptr;
  std::uint64_t baseOffset = 0;
  std::uint64_t size = 0;
};

// Hands out the content in order; a piece's bytes stay valid until the next call.
using ContentSource = std::function<ContentPiece()>;

// Told how far the save has come; returning false asks it to stop, leaving the
// file as it was. Judge it by done / total: a save in place copies the content
// twice, so there total starts at twice the content's size and is set to the
// work really left once the copy is made. From the point of no return on (the
// rename, or the first write in place) the answer is ignored and the save ends.
using SaveProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

struct SaveRequest {
  std::string path;             // exact bytes
  int baseDescriptor = -1;      // open for reading; where base pieces come from (-1: no base pieces)
  std::uint64_t totalSize = 0;  // the content's size, for progress
  ContentSource source;         // may be empty: no content
  SaveProgress progress;  // may be empty
  // Told, once an existing target is locked and before anything is written,
  // which file the lock is on; throwing there stops the save with nothing
  // written. A check made before the lock can be outdated by a writer that
  // held it. May be empty.
  std::function<void(const FileIdentity& locked)> afterLock;
  // Told the name of each step as the save reaches it ("decided", "content
  // durable", "recorded", "range written", "written", "flushed", "finished"),
  // so that a test can stop the save there. May be empty.
  std::function<void(const char* step)> onStep;
};

// A save that did not take place. code() is the system's error number.
class FileSaveError : public std::runtime_error {
 public:
  explicit FileSaveError(int code, std::string keptCopy = {}, std::string place = {});
  int code() const noexcept { return code_; }
  // What failed when it is not the file itself (the temporary folder for the
  // copy, say); empty for the file. what() then starts with it.
  const std::string& place() const noexcept { return place_; }
  // Where a full copy of the new content was left when the file itself could not
  // be written whole; empty when the file is as it was.
  const std::string& keptCopy() const noexcept { return keptCopy_; }

 private:
  int code_;
  std::string keptCopy_;
  std::string place_;
};

// The save was cancelled through the progress callback; the file is as it was.
class SaveCancelled : public std::runtime_error {
 public:
  SaveCancelled() : std::runtime_error("cancelled") {}
};

// Throws FileSaveError, SaveCancelled, or what `source` throws; in each case no
// temporary file is left behind, except the copy named by keptCopy().
void saveFile(const SaveRequest& request);

// The new file of a save that replaces the target: ".<name>.quillhaven-save-XXXXXX"
// beside it (hidden; recognisable as a leftover after a crash).
inline constexpr const char* kSaveTempMarker = ".quillhaven-save-";
// Earlier versions' copies before a write in place ("<name>.quillhaven-copy-XXXXXX"
// in the temporary folder); copies now go to the state folder.
inline constexpr const char* kSaveCopyMarker = ".quillhaven-copy-";
// Windows: ".<name>.quillhaven-old-XXXXXX" beside the target holds the old file
// while ReplaceFileW puts the new one in its place; removed once it has.
inline constexpr const char* kSaveOldMarker = ".quillhaven-old-";

}  // namespace qh::os
