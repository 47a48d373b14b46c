// The whole-file save: replaced through a new file renamed over it where that
// keeps everything the file had, written in place (after a safe copy) where not.
#include "platform/os/file_save.h"
#include "platform/os/errors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "platform/os/posix/save_parts_posix.h"
#include "platform/os/posix/state_folder_posix.h"
#include "platform/os/save_journal.h"

namespace qh::os {

namespace {

using save::ContentWriter;
using save::Descriptor;
using save::fail;
using save::MadeFile;
using save::Progress;

// How long a save waits for another writer's lock before it gives up (as long as
// a header write waits): our own writers hold it briefly; a longer holder is
// another program.
constexpr int kLockWaitSteps = 500;
constexpr useconds_t kLockWaitStep = 20 * 1000;

// The file the save is about, opened for writing when it exists.
struct Target {
  std::string path;    // links resolved
  std::string folder;  // with its trailing slash; empty for the current folder
  std::string name;
  Descriptor fd;
  struct stat st {};
  bool exists = false;
};

std::string resolveLink(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return path;  // a dangling link is replaced like a missing file
  std::string out(resolved);
  std::free(resolved);
  return out;
}

// The system's reason why something other than a regular file is refused, the
// same as the header file's open gives.
int notAFileReason(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return EISDIR;
  return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ? ESPIPE : ENODEV;
}

Target openTarget(const std::string& requested) {
  Target target;
  target.path = resolveLink(requested);
  const std::size_t slash = target.path.rfind('/');
  target.folder = slash == std::string::npos ? std::string() : target.path.substr(0, slash + 1);
  target.name = slash == std::string::npos ? target.path : target.path.substr(slash + 1);
  // A pipe, socket or device is not a file whose content can be replaced; told
  // before the open, which could have effects of its own on them.
  struct stat before;
  if (::stat(target.path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) fail(notAFileReason(before));
  // Opening for writing is also the check that the user may write the file: a
  // writable folder alone must not let a read-only file be replaced. Never
  // blocks, whatever the file is.
  const int fd = ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return target;  // made new (or the folder is missing, which the creation reports)
    fail(errno);
  }
  target.fd = Descriptor(fd);
  if (::fstat(fd, &target.st) != 0) fail(errno);
  if (!S_ISREG(target.st.st_mode)) fail(notAFileReason(target.st));
  target.exists = true;
  return target;
}

// Waits a little for another writer (a header save, the command line) to finish.
void lockForWriting(int fd, Progress& progress) {
  for (int step = 0;; ++step) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
    if (errno == EINTR) continue;
    // File systems without locks: nothing to wait for.
    if (errno != EWOULDBLOCK) return;
    if (step == kLockWaitSteps) fail(EWOULDBLOCK);
    progress.report();  // the user may give up waiting
    ::usleep(kLockWaitStep);
  }
}

// A name replaced again and again while the save waits is given up on after this
// many fresh starts; the last file opened is then saved as it is.
constexpr int kReopenAttempts = 100;

// Whether the target's path still leads to the file held open (same device and inode).
bool pathStillNames(const Target& target) {
  struct stat named;
  if (::stat(target.path.c_str(), &named) != 0) return errno != ENOENT && errno != ENOTDIR;
  return named.st_dev == target.st.st_dev && named.st_ino == target.st.st_ino;
}

std::string randomSuffix() {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static thread_local std::mt19937_64 random(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
  std::string suffix;
  for (int i = 0; i < 6; ++i) suffix += kChars[random() % (sizeof kChars - 1)];
  return suffix;
}

constexpr std::size_t kSuffixLength = 6;

// ".<name>.quillhaven-save-XXXXXX" beside the target; an empty MadeFile with
// errno set when it cannot be made.
MadeFile createBeside(const Target& target, mode_t mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = target.folder + "." + target.name + kSaveTempMarker + randomSuffix();
    const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0) return MadeFile(Descriptor(fd), std::move(candidate));
    if (errno != EEXIST) return {};
  }
  errno = EEXIST;
  return {};
}

std::string folderToOpen(const Target& target) { return target.folder.empty() ? "." : target.folder; }

bool nameHasRoomForTemporaryName(const Target& target) {
  long nameMax = ::pathconf(folderToOpen(target).c_str(), _PC_NAME_MAX);
  if (nameMax <= 0) nameMax = NAME_MAX;
  const std::size_t tempLength = 1 + target.name.size() + std::strlen(kSaveTempMarker) + kSuffixLength;
  return tempLength <= static_cast<std::size_t>(nameMax);
}

// In a sticky folder (such as /tmp) only the file's owner, the folder's owner and
// a privileged user may take a name away from a file.
bool folderLetsTheFileBeReplaced(const Target& target) {
  struct stat folder;
  if (::stat(folderToOpen(target).c_str(), &folder) != 0) return false;
  if (!(folder.st_mode & S_ISVTX)) return true;
  const uid_t me = ::geteuid();
  return me == 0 || me == target.st.st_uid || me == folder.st_uid;
}

// Room for a second copy beside the first, where the file system tells.
bool roomForSecondCopy(const Target& target, std::uint64_t size) {
  struct statvfs fs;
  if (::fstatvfs(target.fd.get(), &fs) != 0) return true;
  const std::uint64_t block = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
  if (block == 0) return true;
  const std::uint64_t blocksNeeded = (size + block - 1) / block + 1;  // and one for the file's own records
  return static_cast<std::uint64_t>(fs.f_bavail) >= blocksNeeded;
}

// Saves of this file killed before their rename left their new file beside it
// (nothing runs after SIGKILL). Each such save held the lock this save holds
// now, so ours that are older than this moment belong to saves that are over:
// they go. Only our own (owner, exact form of the name), never followed.
void removeStaleTemporaryFiles(const Target& target) {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const int folder = ::open(folderToOpen(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  DIR* listing = ::fdopendir(folder);
  if (!listing) {
    ::close(folder);
    return;
  }
  const std::string prefix = "." + target.name + kSaveTempMarker;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + kSuffixLength || name.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const bool older = st.st_mtim.tv_sec < now.tv_sec ||
                       (st.st_mtim.tv_sec == now.tv_sec && st.st_mtim.tv_nsec < now.tv_nsec);
    if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && older) ::unlinkat(folder, name.c_str(), 0);
  }
  ::closedir(listing);
}

// The new file beside the target, already carrying the target's owner, group,
// attributes and mode; empty when any of that cannot be had, and the target is
// then written in place.
MadeFile fileBeside(const Target& target, std::uint64_t size) {
  if (target.st.st_nlink != 1) return {};  // the other names must see the new bytes
  if (!nameHasRoomForTemporaryName(target)) return {};
  if (!folderLetsTheFileBeReplaced(target)) return {};
  if (!roomForSecondCopy(target, size)) return {};
  // Private until it carries the target's own permissions.
  MadeFile temp = createBeside(target, 0600);
  if (!temp) return {};  // a read-only folder, among others
  if (!save::carryOverOwnerAndAttributes(target.fd.get(), target.st, temp.fd())) return {};
  // After the ACL, whose mask follows the group bits. Set-id bits are then dropped
  // by the content's writes exactly as a write in place would drop them.
  if (::fchmod(temp.fd(), target.st.st_mode & 07777) != 0) return {};
  return temp;
}

// One place in the output to write in place; the rest already holds its bytes.
struct Range {
  std::uint64_t start;
  std::uint64_t end;
};

// Writes the whole content through `writer`. With `changed`, also notes the
// ranges that differ from the file `sameFile` (the target, when it is also the
// base): a base stretch at its own offset there needs no writing.
void writeContent(const SaveRequest& request, ContentWriter& writer, std::vector<Range>* changed, bool sameFile) {
  if (!request.source) {
    writer.flush();
    return;
  }
  for (;;) {
    const ContentPiece piece = request.source();
    if (piece.size == 0) break;
    const std::uint64_t at = writer.position();
    if (piece.data) {
      writer.bytes(piece.data, piece.size);
    } else {
      writer.stretch(request.baseDescriptor, piece.baseOffset, piece.size);
    }
    if (!changed) continue;
    if (sameFile && !piece.data && piece.baseOffset == at) continue;
    if (!changed->empty() && changed->back().end == at) {
      changed->back().end = at + piece.size;
    } else {
      changed->push_back({at, at + piece.size});
    }
  }
  writer.flush();
}

void step(const SaveRequest& request, const char* name) {
  if (request.onStep) request.onStep(name);
}

std::string absolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::string here(PATH_MAX, '\0');
  if (!::getcwd(here.data(), here.size())) return path;
  here.resize(std::strlen(here.c_str()));
  return here + "/" + path;
}

JournalRecord recordFor(const Target& target, std::uint64_t size) {
  JournalRecord record;
  record.pid = static_cast<std::uint64_t>(::getpid());
  record.target = absolutePath(target.path);
  record.device = static_cast<std::uint64_t>(target.st.st_dev);
  record.inode = static_cast<std::uint64_t>(target.st.st_ino);
  record.size = size;
  return record;
}

void syncFolder(const Target& target) {
  // Makes the rename itself durable; a folder that cannot be synced does not undo
  // a save that has already taken place.
  const int fd = ::open(folderToOpen(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes the new content, whole in `copy` (`size` bytes), into the target where
// `changed` says; everywhere else the target already holds the right bytes.
void writeCopyInPlace(const SaveRequest& request, const Target& target, const save::StateFolder& folder, MadeFile& copy,
                      const std::vector<Range>& changed, std::uint64_t size, Progress& progress) {
  // Room for the growth, taken before the first write, so that a full disk
  // refuses with the file untouched.
  const std::uint64_t oldSize = static_cast<std::uint64_t>(target.st.st_size);
  if (size > oldSize &&
      ::fallocate(target.fd.get(), FALLOC_FL_KEEP_SIZE, static_cast<off_t>(oldSize),
                  static_cast<off_t>(size - oldSize)) != 0 &&
      (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
    const int code = errno;
    ::ftruncate(target.fd.get(), static_cast<off_t>(oldSize));  // gives back what was taken
    fail(code);
  }

  progress.setTotal(progress.done() + size);
  progress.report();  // the last moment to cancel
  // From the first write on, a kill leaves the file mixed: the journal tells the
  // next start where the whole new content is.
  JournalRecord record = recordFor(target, size);
  record.copy = copy.path();
  for (const Range& range : changed) record.ranges.push_back({range.start, range.end - range.start});
  if (size < oldSize) record.ranges.push_back({size, 0});
  record.ranges.erase(std::remove_if(record.ranges.begin(), record.ranges.end(),
                                     [](const SavedRange& r) { return r.length == 0; }),
                      record.ranges.end());
  save::WrittenJournal journal(folder, record);
  step(request, "recorded");
  progress.pointOfNoReturn();
  try {
    ContentWriter toTarget(target.fd.get(), progress);
    for (const Range& range : changed) {
      toTarget.skip(range.start - toTarget.position());
      toTarget.stretch(copy.fd(), range.start, range.end - range.start);
    }
    toTarget.skip(size - toTarget.position());
    toTarget.flush();
    step(request, "written");
    if (::ftruncate(target.fd.get(), static_cast<off_t>(size)) != 0) fail(errno);
    if (::fsync(target.fd.get()) != 0) fail(errno);
    step(request, "flushed");
  } catch (const FileSaveError& e) {
    const std::string kept = copy.path();
    copy.keep();
    journal.keep();
    fail(e.code(), kept);
  }
  // The journal first: a copy no journal names is a leftover the next start
  // removes, a journal whose copy is gone would ask about a file that is whole.
  journal.finish();
  copy = MadeFile();
  step(request, "finished");
}

// Whether a refused rename leaves writing in place: the name is held in place
// (a file mounted over it) or the system refuses to take it away.
bool renameRefusedForTheName(int code) { return code == EBUSY || code == EPERM || code == EACCES; }

void renameIntoPlace(const SaveRequest& request, const Target& target, MadeFile temp, Progress& progress) {
  ContentWriter writer(temp.fd(), progress);
  writeContent(request, writer, nullptr, false);
  const std::uint64_t size = writer.position();
  if (::fsync(temp.fd()) != 0) fail(errno);
  progress.report();  // the last moment to cancel
  progress.pointOfNoReturn();
  if (::rename(temp.path().c_str(), target.path.c_str()) != 0) {
    const int code = errno;
    // The new file is a whole, durable copy: it serves as the copy a write in place needs.
    if (!target.exists || !renameRefusedForTheName(code)) fail(code);
    progress.setTotal(progress.done());
    // The journal names copies in the state folder only: the new file is copied there first.
    const save::StateFolder folder = save::StateFolder::open();
    MadeFile copy = folder.createCopy();
    ContentWriter toCopy(copy.fd(), progress);
    toCopy.stretch(temp.fd(), 0, size);
    toCopy.flush();
    if (::fsync(copy.fd()) != 0) fail(errno);
    temp = MadeFile();
    writeCopyInPlace(request, target, folder, copy, {{0, size}}, size, progress);
    return;
  }
  temp.keep();  // closed at the end; the bytes are already on the disk
  syncFolder(target);
}

// A file that did not exist: made beside and renamed in, so that it appears
// whole; made directly where its name leaves no room for the temporary one.
void saveNewFile(const SaveRequest& request, const Target& target, Progress& progress) {
  if (nameHasRoomForTemporaryName(target)) {
    MadeFile temp = createBeside(target, 0666);  // the umask decides, as for any new file
    if (!temp) fail(errno);
    renameIntoPlace(request, target, std::move(temp), progress);
    return;
  }
  const int fd = ::open(target.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) fail(errno);
  MadeFile file(Descriptor(fd), target.path);
  ContentWriter writer(file.fd(), progress);
  writeContent(request, writer, nullptr, false);
  if (::fsync(file.fd()) != 0) fail(errno);
  file.close();
  file.keep();
}

bool sameFile(int fd, const struct stat& st) {
  struct stat other;
  return fd >= 0 && ::fstat(fd, &other) == 0 && other.st_dev == st.st_dev && other.st_ino == st.st_ino;
}

void writeInPlace(const SaveRequest& request, const Target& target, Progress& progress) {
  // The whole new content first goes elsewhere: base stretches are read from the
  // file before any byte of it is overwritten, and whatever happens to the write
  // below, the content survives in the copy.
  const save::StateFolder folder = save::StateFolder::open();
  MadeFile copy = folder.createCopy();
  progress.setTotal(2 * request.totalSize);
  std::vector<Range> changed;
  const bool baseIsTarget = sameFile(request.baseDescriptor, target.st);
  ContentWriter toCopy(copy.fd(), progress);
  writeContent(request, toCopy, &changed, baseIsTarget);
  const std::uint64_t size = toCopy.position();
  if (::fsync(copy.fd()) != 0) fail(errno);
  step(request, "content durable");

  writeCopyInPlace(request, target, folder, copy, changed, size, progress);
}


// The same-length save: only the changed ranges are written, in place, under a
// journal of their old and new bytes. Kept in memory, so it takes edits up to
// this much; beyond it the whole-file path does the save.
constexpr std::uint64_t kMostChangedBytes = 64 * 1024 * 1024;

struct ChangedBytes {
  std::uint64_t start;
  std::string bytes;
};

// What the content changes in the target, when its length is the target's.
struct Changes {
  std::vector<ChangedBytes> ranges;
  std::uint64_t bytes = 0;
  std::uint64_t consumed = 0;  // where the next piece goes
  // Set when the changes grew too large: the piece read but not taken, which
  // goes on with the rest of the source to the whole-file path.
  std::optional<ContentPiece> heldBack;
};

Changes gatherChanges(const SaveRequest& request) {
  Changes changes;
  for (;;) {
    const ContentPiece piece = request.source();
    if (piece.size == 0) break;
    const std::uint64_t at = changes.consumed;
    if (piece.data || piece.baseOffset != at) {  // else the file holds these bytes already
      if (piece.size > kMostChangedBytes - changes.bytes) {
        changes.heldBack = piece;
        break;
      }
      std::string bytes(static_cast<std::size_t>(piece.size), '\0');
      if (piece.data) {
        bytes.assign(reinterpret_cast<const char*>(piece.data), bytes.size());
      } else {
        save::readExactly(request.baseDescriptor, reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(),
                          piece.baseOffset);
      }
      if (!changes.ranges.empty() && changes.ranges.back().start + changes.ranges.back().bytes.size() == at) {
        changes.ranges.back().bytes += bytes;
      } else {
        changes.ranges.push_back({at, std::move(bytes)});
      }
      changes.bytes += piece.size;
    }
    changes.consumed += piece.size;
  }
  return changes;
}

// The whole content again for the whole-file path, when the changes were too
// many to keep: what was gathered, then the piece held back and the rest.
ContentSource replayOf(std::shared_ptr<Changes> changes, ContentSource rest) {
  auto at = std::make_shared<std::uint64_t>(0);
  auto next = std::make_shared<std::size_t>(0);
  return [changes, rest, at, next]() -> ContentPiece {
    if (*next < changes->ranges.size()) {
      const ChangedBytes& range = changes->ranges[*next];
      if (*at < range.start) {
        const ContentPiece gap{nullptr, *at, range.start - *at};
        *at = range.start;
        return gap;
      }
      ++*next;
      *at += range.bytes.size();
      return {reinterpret_cast<const unsigned char*>(range.bytes.data()), 0, range.bytes.size()};
    }
    if (*at < changes->consumed) {
      const ContentPiece gap{nullptr, *at, changes->consumed - *at};
      *at = changes->consumed;
      return gap;
    }
    if (changes->heldBack) {
      const ContentPiece held = *changes->heldBack;
      changes->heldBack.reset();
      return held;
    }
    return rest();
  };
}

// Writes the first `count` ranges (their new bytes, or `instead`); `touched`
// counts those of which at least one byte was written.
void writeRanges(int fd, const std::vector<ChangedBytes>& ranges, std::size_t count,
                 const std::vector<std::string>* instead, const SaveRequest& request, std::size_t& touched) {
  touched = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& bytes = instead ? (*instead)[i] : ranges[i].bytes;
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(ranges[i].start + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail(errno);
      if (n == 0) fail(ENOSPC);
      if (done == 0) touched = i + 1;
      done += static_cast<std::size_t>(n);
    }
    step(request, "range written");
  }
}

// Writes the changed ranges in place. Returns false, with `replay` set, when
// the save is to take the whole-file path instead.
bool saveChangedRanges(const SaveRequest& request, const Target& target, Progress& progress, ContentSource& replay) {
  auto changes = std::make_shared<Changes>(gatherChanges(request));
  if (changes->heldBack) {
    replay = replayOf(changes, request.source);
    return false;
  }
  step(request, "decided");
  if (changes->ranges.empty()) return true;  // nothing differs from the file

  JournalRecord record = recordFor(target, request.totalSize);
  std::vector<std::string> oldBytes;
  std::string newBytes;
  for (const ChangedBytes& range : changes->ranges) {
    record.ranges.push_back({range.start, range.bytes.size()});
    std::string old(range.bytes.size(), '\0');
    // Through the base, which is this very file open for reading.
    save::readExactly(request.baseDescriptor, reinterpret_cast<unsigned char*>(old.data()), old.size(), range.start);
    record.bytes += old;
    newBytes += range.bytes;
    oldBytes.push_back(std::move(old));
  }
  record.bytes += newBytes;
  progress.report();  // the last moment to cancel
  // Without a state folder of our own there is no journal: the whole-file way,
  // whose rename needs none, takes the save where it can.
  save::StateFolder folder;
  try {
    folder = save::StateFolder::open();
  } catch (const FileSaveError&) {
    replay = replayOf(changes, request.source);
    return false;
  }
  save::WrittenJournal journal(folder, record);
  step(request, "recorded");
  progress.pointOfNoReturn();
  std::size_t touched = 0;
  try {
    writeRanges(target.fd.get(), changes->ranges, changes->ranges.size(), nullptr, request, touched);
    if (::fdatasync(target.fd.get()) != 0) fail(errno);
  } catch (const FileSaveError&) {
    // The old bytes go back where new ones may have gone, so that a failed save
    // leaves the file as it was; where even that fails, the journal stays for
    // the next start.
    try {
      std::size_t restored = 0;
      writeRanges(target.fd.get(), changes->ranges, touched, &oldBytes, request, restored);
      if (touched > 0 && ::fdatasync(target.fd.get()) != 0) fail(errno);
    } catch (const FileSaveError&) {
      journal.keep();
    }
    throw;
  }
  step(request, "flushed");
  journal.finish();
  step(request, "finished");
  progress.advance(request.totalSize);
  progress.report();
  return true;
}

void saveWholeFile(const SaveRequest& request, const Target& target, Progress& progress) {
  MadeFile beside = fileBeside(target, request.totalSize);
  if (beside) {
    renameIntoPlace(request, target, std::move(beside), progress);
  } else {
    writeInPlace(request, target, progress);
  }
}

}  // namespace

void saveFile(const SaveRequest& request) {
  if (request.path.empty()) fail(ENOENT);
  Target target = openTarget(request.path);
  Progress progress(request.progress, request.totalSize);
  if (!target.exists) {
    saveNewFile(request, target, progress);
    return;
  }
  // Another writer may have put a new file under the name while this save waited
  // for the lock: then the save starts again on the file the name now gives, so
  // that no write goes into a file no name leads to.
  for (int attempt = 0;; ++attempt) {
    lockForWriting(target.fd.get(), progress);
    if (attempt == kReopenAttempts || pathStillNames(target)) {
      // The holder before us may have written into it (a header save): its size now counts.
      if (::fstat(target.fd.get(), &target.st) != 0) fail(errno);
      break;
    }
    target = openTarget(request.path);
    if (!target.exists) {
      saveNewFile(request, target, progress);
      return;
    }
  }
  // The file as it stands once the lock is ours: a header save may have changed it meanwhile.
  if (request.afterLock) {
    FileIdentity locked;
    if (!identityOfOpen(target.fd.get(), locked)) fail(errno);
    request.afterLock(locked);
  }
  removeStaleTemporaryFiles(target);
  // Same length, same file: only what changed is written, where it lies.
  if (request.source && sameFile(request.baseDescriptor, target.st) &&
      static_cast<std::uint64_t>(target.st.st_size) == request.totalSize && save::flushesInOrder(target.fd.get())) {
    ContentSource replay;
    if (saveChangedRanges(request, target, progress, replay)) return;
    SaveRequest whole = request;
    whole.source = std::move(replay);
    saveWholeFile(whole, target, progress);
    return;
  }
  saveWholeFile(request, target, progress);
}

}  // namespace qh::os
