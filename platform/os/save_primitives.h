#pragma once
// What a save asks of the system, one call for each thing it does to a file or
// a folder. The save's plan (save_plan.cpp) and the journal's rules
// (save_journal.cpp) are written once over these; each system gives its own
// (posix/save_primitives_posix.cpp), and a test can give a set that fails or
// stops at any call.
//
// A primitive that fails throws FileSaveError with the system's code; the few
// outcomes the plan decides on (a name taken, a file missing, a link found) are
// returned instead.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/base_file.h"
#include "platform/os/file_save.h"
#include "platform/os/save_journal.h"

namespace qh::os::save {

// A file the system holds open for us: a descriptor, or a handle on Windows.
using NativeFile = std::intptr_t;
inline constexpr NativeFile kNoFile = -1;

// What parts the names of a path.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// What the plan needs to know of a file.
struct FileFacts {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::uint64_t links = 1;
  bool regular = false;
  bool link = false;            // a symbolic link, looked at without following it
  bool ours = false;            // owned by the user the program runs as
  std::int64_t modified = 0;    // nanoseconds since 1970
};

// The calls of the system a save is made of, grouped by the kind a test counts.
enum class CallKind { Open, Read, Write, Flush, Rename, Remove, Size, Lock };

// Codes the plan reports itself, in the system's numbering.
enum class Problem { NoSuchFile, ShortFile, NoRoom, Busy, NameTaken, NotOurs };

// How opening a journal's file without following a link went.
enum class NoFollowOpen { Opened, IsLink, Missing, Failed };

class Primitives {
 public:
  virtual ~Primitives() = default;

  virtual int code(Problem problem) const = 0;
  virtual std::string textOf(int code) const = 0;

  // Any file held open.
  virtual void close(NativeFile file) noexcept = 0;
  // The file behind a request's base descriptor (a C runtime descriptor).
  virtual NativeFile baseFile(int descriptor) = 0;
  // Up to `size` bytes at `offset`; 0 at the end of the file.
  virtual std::size_t read(NativeFile file, unsigned char* into, std::size_t size, std::uint64_t offset) = 0;
  // At least one byte of `size` at `offset`; returns how many went.
  virtual std::size_t write(NativeFile file, const unsigned char* data, std::size_t size, std::uint64_t offset) = 0;
  // Lets the system copy up to `size` bytes from one file to another; 0 when it
  // offers no such copy for these files (the plan then reads and writes).
  virtual std::uint64_t copy(NativeFile from, std::uint64_t fromOffset, NativeFile to, std::uint64_t toOffset,
                             std::uint64_t size) = 0;
  // Asks the system to start writing back what was written (a hint).
  virtual void startWriteback(NativeFile file, std::uint64_t offset, std::uint64_t size) noexcept = 0;
  // The file's bytes and size on the disk.
  virtual void flush(NativeFile file) = 0;
  // Its bytes only, where its size has not changed (less for the disk to do).
  virtual void flushData(NativeFile file) = 0;
  virtual void setSize(NativeFile file, std::uint64_t size) = 0;
  // Room for the file to grow from `size` to `newSize`, taken before it is
  // needed; throws only when there is none (where the system cannot tell, nothing).
  virtual void reserve(NativeFile file, std::uint64_t size, std::uint64_t newSize) = 0;
  virtual FileFacts facts(NativeFile file) = 0;
  virtual FileIdentity identity(NativeFile file) = 0;
  // Whether flushes of files on this file system reach the disk in their order,
  // with the names a flushed file was given.
  virtual bool flushesInOrder(NativeFile file) = 0;

  // The file a save is about, links followed, opened for writing without
  // blocking; `path` is set to where the links lead. kNoFile when no file is
  // there. Throws when it is no regular file or may not be written.
  virtual NativeFile openTarget(std::string& path) = 0;
  // The lock writers take; false while another holds it.
  virtual bool tryLock(NativeFile file) = 0;
  // Waits for the lock, however long.
  virtual void lock(NativeFile file) = 0;
  // Whether `path` still leads to the file with these facts.
  virtual bool stillNames(const std::string& path, const FileFacts& facts) = 0;
  virtual std::string absolute(const std::string& path) = 0;
  // The longest name the folder of `path` takes.
  virtual std::size_t longestName(const std::string& path) = 0;
  // Whether a new file beside `path` could take its name and carry all it has
  // (the folder lets its name be taken; room for another `size` bytes).
  virtual bool folderLetsItBeReplaced(const std::string& path, NativeFile target, std::uint64_t size) = 0;
  // A new file at `path`, made here and nowhere else (never through a link);
  // kNoFile when the name is taken. `privateFile`: readable by its owner only
  // (until carryOver gives it the target's permissions); else as any new file.
  virtual NativeFile createExclusive(const std::string& path, bool privateFile) = 0;
  // Gives `to` everything `from` has besides its bytes; false when any of it
  // cannot be given.
  virtual bool carryOver(NativeFile from, NativeFile to) = 0;
  // `from` takes the name `to` (replacing what is there). 0, or the system's code.
  virtual int replace(const std::string& from, const std::string& to) = 0;
  // Whether a refused replace leaves the name to a write in place.
  virtual bool refusedForTheName(int code) = 0;
  virtual void flushFolderOf(const std::string& path) noexcept = 0;
  virtual bool remove(const std::string& path) noexcept = 0;
  // The names in the folder of `path` that start with `prefix`.
  virtual std::vector<std::string> namesBeside(const std::string& path, const std::string& prefix) = 0;
  // The facts of what is at `path`, a link followed or not; nullopt when nothing is there.
  virtual std::optional<FileFacts> factsAt(const std::string& path, bool followLinks) = 0;

  // Opens a journal's file without following a link, checked after the open.
  virtual NoFollowOpen openNoFollow(const std::string& path, bool forWriting, NativeFile& file, int& code) = 0;

  // The user's state folder, ours alone (0700, no link, our owner); made where
  // missing when `make`. kNoFile when it is not ours or cannot be had (code set).
  virtual NativeFile openStateFolder(const std::string& path, bool make, int& code) = 0;
  // A new file in the folder, made exclusively, never through a link, locked;
  // kNoFile when the name is taken.
  virtual NativeFile createIn(NativeFile folder, const std::string& name) = 0;
  // Opens a file of the folder for reading, never through a link; kNoFile when
  // missing or a link.
  virtual NativeFile openIn(NativeFile folder, const std::string& name) = 0;
  // What is there, never following a link; nullopt when nothing is.
  virtual std::optional<FileFacts> factsIn(NativeFile folder, const std::string& name) = 0;
  // A second name for a file of the folder; false when `to` is taken.
  virtual bool linkIn(NativeFile folder, const std::string& from, const std::string& to) = 0;
  virtual bool removeIn(NativeFile folder, const std::string& name) noexcept = 0;
  virtual std::vector<std::string> namesIn(NativeFile folder) = 0;
  virtual void flushFolder(NativeFile folder) = 0;
  // Whether a living process holds the lock of a file we made.
  virtual bool lockedByALiveSave(NativeFile file) = 0;

  virtual std::uint64_t processId() = 0;
  virtual std::int64_t now() = 0;  // nanoseconds since 1970
  // A short wait for another writer.
  virtual void pause() = 0;
};

// The system's own.
Primitives& systemPrimitives();

// The whole-file save and the journal's work, over the given primitives.
void saveFileWith(Primitives& os, const SaveRequest& request);
std::vector<PendingSave> pendingSavesWith(Primitives& os);
void restorePendingSaveWith(Primitives& os, const PendingSave& save);
void discardPendingSaveWith(Primitives& os, const PendingSave& save);

}  // namespace qh::os::save
