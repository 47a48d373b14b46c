// The one plan every save follows, on every system, over its primitives:
// decide, make the new content durable, record it in the journal, the point of
// no return, write, finish.
//
// Its invariant: at every moment the name holds the old content whole, or the
// new content whole, or a journal of ours names a whole copy of ours (or the
// old and new bytes of every range written) from which either can be made.
//
// - Same length, over the file it was loaded from, on a file system that
//   flushes in order: the old and new bytes of the changed ranges go into a
//   flushed journal, then the new bytes into the file; flushed, the journal goes.
// - Otherwise, where a new file beside the target can carry all the target
//   has: the content goes there, is flushed, and the new file takes the name.
// - Otherwise: a whole copy of the content in the state folder, flushed, a
//   journal naming it, then the file is written in place from the copy.
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/os/file_save.h"
#include "platform/os/save_parts.h"
#include "platform/os/save_primitives.h"
#include "platform/os/save_state_folder.h"

namespace qh::os {
namespace save {

namespace {

// How long a save waits for another writer's lock before it gives up (as long
// as a header write waits): our own writers hold it briefly; a longer holder
// is another program.
constexpr int kLockWaitSteps = 500;
// A name replaced again and again while the save waits is given up on after this
// many fresh starts; the last file opened is then saved as it is.
constexpr int kReopenAttempts = 100;
constexpr std::size_t kSuffixLength = 6;
// The same-length save keeps its changes in memory, so it takes edits up to
// this much; beyond it the whole-file path does the save.
constexpr std::uint64_t kMostChangedBytes = 64 * 1024 * 1024;

// The file the save is about, opened for writing when it exists.
struct Target {
  std::string path;  // links resolved
  File file;
  FileFacts facts;
  bool exists() const { return static_cast<bool>(file); }
};

Target openTarget(Primitives& os, const std::string& requested) {
  Target target;
  target.path = requested;
  const NativeFile file = os.openTarget(target.path);
  if (file == kNoFile) return target;
  target.file = File(os, file);
  target.facts = os.facts(file);
  return target;
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string besidePrefix(const std::string& path) { return "." + nameOf(path) + kSaveTempMarker; }

bool nameHasRoomForTemporaryName(Primitives& os, const std::string& path) {
  return besidePrefix(path).size() + kSuffixLength <= os.longestName(path);
}

// ".<name>.quillhaven-save-XXXXXX" beside the target.
MadeFile createBeside(Primitives& os, const std::string& path, bool privateFile) {
  const std::string stem = folderOf(path) + besidePrefix(path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = randomName(os, stem, kSuffixLength);
    const NativeFile made = os.createExclusive(candidate, privateFile);
    if (made != kNoFile) return MadeFile(os, File(os, made), std::move(candidate));
  }
  fail(os, Problem::NameTaken);
}

// Saves of this file killed before their new file took the name left it beside
// (nothing runs after a kill). Each such save held the lock this save holds
// now, so ours older than this moment belong to saves that are over: they go.
// Only our own (owner, exact form of the name), never followed.
void removeStaleTemporaryFiles(Primitives& os, const std::string& path) {
  const std::int64_t now = os.now();
  const std::string prefix = besidePrefix(path);
  for (const std::string& name : os.namesBeside(path, prefix)) {
    if (name.size() != prefix.size() + kSuffixLength) continue;
    const std::string leftover = folderOf(path) + name;
    const std::optional<FileFacts> facts = os.factsAt(leftover, false);
    if (facts && facts->regular && facts->ours && facts->modified < now) os.remove(leftover);
  }
}

// Waits a little for another writer (a header save, the command line) to finish.
void lockForWriting(Primitives& os, NativeFile file, Progress& progress) {
  for (int step = 0;; ++step) {
    if (os.tryLock(file)) return;
    if (step == kLockWaitSteps) fail(os, Problem::Busy);
    progress.report();  // the user may give up waiting
    os.pause();
  }
}

// The new file beside the target, already carrying all the target has; empty
// when any of that cannot be had, and the target is then written in place.
MadeFile fileBeside(Primitives& os, const Target& target, std::uint64_t size) {
  if (target.facts.links != 1) return {};  // the other names must see the new bytes
  if (!nameHasRoomForTemporaryName(os, target.path)) return {};
  if (!os.folderLetsItBeReplaced(target.path, target.file.get(), size)) return {};
  MadeFile temp;
  try {
    temp = createBeside(os, target.path, true);
  } catch (const FileSaveError&) {
    return {};  // a read-only folder, among others
  }
  if (!os.carryOver(target.file.get(), temp.get())) return {};
  return temp;
}

// One place in the output to write in place; the rest already holds its bytes.
struct Range {
  std::uint64_t start;
  std::uint64_t end;
};

void step(const SaveRequest& request, const char* name) {
  if (request.onStep) request.onStep(name);
}

NativeFile baseOf(Primitives& os, const SaveRequest& request) { return os.baseFile(request.baseDescriptor); }

// Writes the whole content through `writer`. With `changed`, also notes the
// ranges that differ from the target, when the target is also the base: a base
// stretch at its own offset there needs no writing.
void writeContent(Primitives& os, const SaveRequest& request, ContentWriter& writer, std::vector<Range>* changed, bool sameFile) {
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
      writer.stretch(baseOf(os, request), piece.baseOffset, piece.size);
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

bool baseIsTarget(Primitives& os, const SaveRequest& request, const Target& target) {
  if (request.baseDescriptor < 0) return false;
  const FileFacts base = os.facts(baseOf(os, request));
  return base.device == target.facts.device && base.inode == target.facts.inode;
}

JournalRecord recordFor(Primitives& os, const Target& target, std::uint64_t size) {
  JournalRecord record;
  record.pid = os.processId();
  record.target = os.absolute(target.path);
  record.device = target.facts.device;
  record.inode = target.facts.inode;
  record.size = size;
  return record;
}

// Writes the new content, whole in `copy` (`size` bytes), into the target where
// `changed` says; everywhere else the target already holds the right bytes.
void writeCopyInPlace(Primitives& os, const SaveRequest& request, const Target& target, const StateFolder& folder,
                      MadeFile& copy, const std::vector<Range>& changed, std::uint64_t size, Progress& progress) {
  // Room for the growth, taken before the first write, so that a full disk
  // refuses with the file untouched.
  const std::uint64_t oldSize = target.facts.size;
  if (size > oldSize) os.reserve(target.file.get(), oldSize, size);

  progress.setTotal(progress.done() + size);
  progress.report();  // the last moment to cancel
  // From the first write on, a kill leaves the file mixed: the journal tells the
  // next start where the whole new content is.
  JournalRecord record = recordFor(os, target, size);
  record.copy = copy.path();
  for (const Range& range : changed) record.ranges.push_back({range.start, range.end - range.start});
  if (size < oldSize) record.ranges.push_back({size, 0});
  record.ranges.erase(std::remove_if(record.ranges.begin(), record.ranges.end(),
                                     [](const SavedRange& r) { return r.length == 0; }),
                      record.ranges.end());
  WrittenJournal journal(os, folder, record);
  step(request, "recorded");
  progress.pointOfNoReturn();
  try {
    ContentWriter toTarget(os, target.file.get(), progress);
    for (const Range& range : changed) {
      toTarget.skip(range.start - toTarget.position());
      toTarget.stretch(copy.get(), range.start, range.end - range.start);
    }
    toTarget.skip(size - toTarget.position());
    toTarget.flush();
    step(request, "written");
    os.setSize(target.file.get(), size);
    os.flush(target.file.get());
    step(request, "flushed");
  } catch (const FileSaveError& e) {
    const std::string kept = copy.path();
    copy.keep();
    journal.keep();
    fail(e.code(), kept);
  }
  // The journal first: a copy no journal names is a leftover the next start
  // removes, a journal whose copy is gone would ask about a file that is whole.
  // A journal that stays keeps its copy.
  if (!journal.finish()) copy.keep();
  copy = MadeFile();
  step(request, "finished");
}

void writeInPlace(Primitives& os, const SaveRequest& request, const Target& target, Progress& progress) {
  // The whole new content first goes elsewhere: base stretches are read from the
  // file before any byte of it is overwritten, and whatever happens to the write
  // below, the content survives in the copy.
  const StateFolder folder = StateFolder::open(os);
  MadeFile copy = folder.create(os, kCopyPrefix);
  progress.setTotal(2 * request.totalSize);
  std::vector<Range> changed;
  ContentWriter toCopy(os, copy.get(), progress);
  writeContent(os, request, toCopy, &changed, baseIsTarget(os, request, target));
  const std::uint64_t size = toCopy.position();
  os.flush(copy.get());
  step(request, "content durable");
  writeCopyInPlace(os, request, target, folder, copy, changed, size, progress);
}

void renameIntoPlace(Primitives& os, const SaveRequest& request, const Target& target, MadeFile temp,
                     Progress& progress) {
  // Noted, so that a start after a kill before the rename removes the new file.
  const BesideNote note(os, temp.path(), os.facts(temp.get()));
  ContentWriter writer(os, temp.get(), progress);
  writeContent(os, request, writer, nullptr, false);
  const std::uint64_t size = writer.position();
  os.flush(temp.get());
  step(request, "content durable");
  progress.report();  // the last moment to cancel
  progress.pointOfNoReturn();
  temp.closeFile();  // the system's replace may open it itself
  const int code = os.replace(temp.path(), target.path);
  if (code != 0) {
    // The new file is a whole, durable copy: it serves as the copy a write in place needs.
    if (!target.exists() || !os.refusedForTheName(code)) fail(code);
    progress.setTotal(progress.done());
    NativeFile opened = kNoFile;
    int openCode = 0;
    if (os.openNoFollow(temp.path(), false, opened, openCode) != NoFollowOpen::Opened) fail(openCode);
    const File newFile(os, opened);
    // The journal names copies in the state folder only: the new file is copied there first.
    const StateFolder folder = StateFolder::open(os);
    MadeFile copy = folder.create(os, kCopyPrefix);
    ContentWriter toCopy(os, copy.get(), progress);
    toCopy.stretch(newFile.get(), 0, size);
    toCopy.flush();
    os.flush(copy.get());
    temp = MadeFile();
    writeCopyInPlace(os, request, target, folder, copy, {{0, size}}, size, progress);
    return;
  }
  temp.keep();
  step(request, "renamed");
  os.flushFolderOf(target.path);
  step(request, "finished");
}

// A file that did not exist: made beside and renamed in, so that it appears
// whole; made directly where its name leaves no room for the temporary one.
void saveNewFile(Primitives& os, const SaveRequest& request, const Target& target, Progress& progress) {
  if (nameHasRoomForTemporaryName(os, target.path)) {
    MadeFile temp = createBeside(os, target.path, false);  // the umask decides, as for any new file
    renameIntoPlace(os, request, target, std::move(temp), progress);
    return;
  }
  const NativeFile made = os.createExclusive(target.path, false);
  if (made == kNoFile) fail(os, Problem::NameTaken);
  MadeFile file(os, File(os, made), target.path);
  ContentWriter writer(os, file.get(), progress);
  writeContent(os, request, writer, nullptr, false);
  os.flush(file.get());
  file.keep();
}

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

Changes gatherChanges(Primitives& os, const SaveRequest& request) {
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
        readExactly(os, baseOf(os, request), reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(),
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
void writeRanges(Primitives& os, NativeFile file, const std::vector<ChangedBytes>& ranges, std::size_t count,
                 const std::vector<std::string>* instead, const SaveRequest& request, std::size_t& touched) {
  touched = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& bytes = instead ? (*instead)[i] : ranges[i].bytes;
    for (std::size_t done = 0; done < bytes.size();) {
      done += os.write(file, reinterpret_cast<const unsigned char*>(bytes.data()) + done, bytes.size() - done,
                       ranges[i].start + done);
      touched = i + 1;
    }
    step(request, "range written");
  }
}

// Writes the changed ranges in place. Returns false, with `replay` set, when
// the save is to take the whole-file path instead.
bool saveChangedRanges(Primitives& os, const SaveRequest& request, const Target& target, Progress& progress,
                       ContentSource& replay) {
  auto changes = std::make_shared<Changes>(gatherChanges(os, request));
  if (changes->heldBack) {
    replay = replayOf(changes, request.source);
    return false;
  }
  step(request, "decided");
  if (changes->ranges.empty()) return true;  // nothing differs from the file

  JournalRecord record = recordFor(os, target, request.totalSize);
  std::vector<std::string> oldBytes;
  std::string newBytes;
  for (const ChangedBytes& range : changes->ranges) {
    record.ranges.push_back({range.start, range.bytes.size()});
    std::string old(range.bytes.size(), '\0');
    // Through the base, which is this very file open for reading.
    readExactly(os, baseOf(os, request), reinterpret_cast<unsigned char*>(old.data()), old.size(), range.start);
    record.bytes += old;
    newBytes += range.bytes;
    oldBytes.push_back(std::move(old));
  }
  record.bytes += newBytes;
  progress.report();  // the last moment to cancel
  // Without a state folder of our own there is no journal: the whole-file way,
  // whose rename needs none, takes the save where it can.
  StateFolder folder;
  try {
    folder = StateFolder::open(os);
  } catch (const FileSaveError&) {
    replay = replayOf(changes, request.source);
    return false;
  }
  WrittenJournal journal(os, folder, record);
  step(request, "recorded");
  progress.pointOfNoReturn();
  std::size_t touched = 0;
  try {
    writeRanges(os, target.file.get(), changes->ranges, changes->ranges.size(), nullptr, request, touched);
    os.flushData(target.file.get());
  } catch (const FileSaveError&) {
    // The old bytes go back where new ones may have gone, so that a failed save
    // leaves the file as it was; where even that fails, the journal stays for
    // the next start.
    try {
      std::size_t restored = 0;
      writeRanges(os, target.file.get(), changes->ranges, touched, &oldBytes, request, restored);
      if (touched > 0) os.flushData(target.file.get());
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

void saveWholeFile(Primitives& os, const SaveRequest& request, const Target& target, Progress& progress) {
  MadeFile beside = fileBeside(os, target, request.totalSize);
  if (beside) {
    renameIntoPlace(os, request, target, std::move(beside), progress);
  } else {
    writeInPlace(os, request, target, progress);
  }
}

}  // namespace

void saveFileWith(Primitives& os, const SaveRequest& request) {
  if (request.path.empty()) fail(os, Problem::NoSuchFile);
  Target target = openTarget(os, request.path);
  Progress progress(request.progress, request.totalSize);
  if (!target.exists()) {
    saveNewFile(os, request, target, progress);
    return;
  }
  // Another writer may have put a new file under the name while this save waited
  // for the lock: then the save starts again on the file the name now gives, so
  // that no write goes into a file no name leads to.
  for (int attempt = 0;; ++attempt) {
    lockForWriting(os, target.file.get(), progress);
    if (attempt == kReopenAttempts || os.stillNames(target.path, target.facts)) {
      // The holder before us may have written into it (a header save): its size now counts.
      target.facts = os.facts(target.file.get());
      break;
    }
    target = openTarget(os, request.path);
    if (!target.exists()) {
      saveNewFile(os, request, target, progress);
      return;
    }
  }
  // The file as it stands once the lock is ours: a header save may have changed it meanwhile.
  if (request.afterLock) request.afterLock(os.identity(target.file.get()));
  removeStaleTemporaryFiles(os, target.path);
  // Same length, same file: only what changed is written, where it lies.
  if (request.source && baseIsTarget(os, request, target) && target.facts.size == request.totalSize &&
      os.flushesInOrder(target.file.get())) {
    ContentSource replay;
    if (saveChangedRanges(os, request, target, progress, replay)) return;
    SaveRequest whole = request;
    whole.source = std::move(replay);
    saveWholeFile(os, whole, target, progress);
    return;
  }
  saveWholeFile(os, request, target, progress);
}

}  // namespace save

void saveFile(const SaveRequest& request) { save::saveFileWith(save::systemPrimitives(), request); }

}  // namespace qh::os
