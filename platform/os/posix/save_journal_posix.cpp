// The journal of saves on POSIX: the state folder, the files a save makes in
// it, and what the next start does with the journals it finds.
#include "platform/os/save_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <set>

#include "platform/os/file_save.h"
#include "platform/os/posix/state_folder_posix.h"

namespace qh::os {

namespace save {

// A copy or a journal being written that nobody holds locked, and untouched this
// long, belongs to a save that is over.
constexpr time_t kLeftoverAge = 10;

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

namespace {

// A journal larger than this is none of ours (the same-length path keeps its
// ranges in memory well below it).
constexpr std::uint64_t kLargestJournal = std::uint64_t{1} << 30;
std::string randomName(const char* prefix, const char* suffix) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static thread_local std::mt19937_64 random(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
  std::string name = prefix;
  for (std::size_t i = 0; i < kNameSuffixLength; ++i) name += kChars[random() % (sizeof kChars - 1)];
  return name + suffix;
}

// Ours alone: owned by us, a folder, no link, closed to group and others.
bool ownFolder(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// Made exclusively in the folder, never through a link; locked at once.
MadeFile createIn(const StateFolder& folder, const char* prefix, const char* suffix) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = randomName(prefix, suffix);
    const int fd = ::openat(folder.fd(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX | LOCK_NB);  // ours alone: nobody else can hold it
      return MadeFile(Descriptor(fd), folder.path() + "/" + name);
    }
    if (errno != EEXIST) fail(errno);
  }
  fail(EEXIST);
}

}  // namespace

bool hasNameForm(const std::string& name, const char* prefix, const char* suffix) {
  const std::size_t prefixLength = std::strlen(prefix), suffixLength = std::strlen(suffix);
  if (name.size() != prefixLength + kNameSuffixLength + suffixLength) return false;
  if (name.compare(0, prefixLength, prefix) != 0) return false;
  if (name.compare(name.size() - suffixLength, suffixLength, suffix) != 0) return false;
  for (std::size_t i = prefixLength; i < prefixLength + kNameSuffixLength; ++i) {
    const char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

StateFolder StateFolder::open() {
  const std::string path = saveJournalFolder();
  // One level at a time, each the user's alone when made here.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0700);
  }
  ::mkdir(path.c_str(), 0700);
  StateFolder folder = openExisting();
  if (!folder) throw FileSaveError(errno, {}, "the state folder " + path);
  return folder;
}

StateFolder StateFolder::openExisting() {
  StateFolder folder;
  folder.path_ = saveJournalFolder();
  Descriptor fd(::open(folder.path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return {};
  if (!ownFolder(fd.get())) {
    errno = EACCES;  // another user's, or open to others: nothing of ours goes there
    return {};
  }
  folder.fd_ = std::move(fd);
  return folder;
}

MadeFile StateFolder::createCopy() const { return createIn(*this, kCopyPrefix, ""); }

WrittenJournal::WrittenJournal(const StateFolder& folder, const JournalRecord& record) : folder_(folder) {
  // Written whole under a name no start takes for a journal, then given its
  // name: a journal found under its name is always whole.
  MadeFile written = createIn(folder, kNewJournalPrefix, "");
  const std::string text = journalText(record);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(written.fd(), text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    if (n == 0) fail(ENOSPC);
    done += static_cast<std::size_t>(n);
  }
  const std::string temporary = written.path().substr(folder.path().size() + 1);
  for (int attempt = 0;; ++attempt) {
    std::string name = randomName(kJournalPrefix, kJournalSuffix);
    if (::linkat(folder.fd(), temporary.c_str(), folder.fd(), name.c_str(), 0) == 0) {
      name_ = std::move(name);
      break;
    }
    if (errno != EEXIST || attempt == 100) fail(errno);
  }
  fd_ = Descriptor(::dup(written.fd()));  // shares the lock, which is the open file's
  written = MadeFile();
  // One flush for the bytes and the name where the file system's flush of a
  // file also makes durable the names given to it; elsewhere the folder too.
  if (::fsync(fd_.get()) != 0 || (!flushesInOrder(folder.fd()) && ::fsync(folder.fd()) != 0)) {
    const int code = errno;
    finish();
    fail(code);
  }
}

WrittenJournal::~WrittenJournal() { finish(); }

void WrittenJournal::finish() {
  if (!name_.empty()) ::unlinkat(folder_.fd(), name_.c_str(), 0);
  name_.clear();
}

}  // namespace save

namespace {

using save::Descriptor;
using save::StateFolder;

// The problems a journal's files can have, as the question says them.
std::string rangesText(const std::vector<SavedRange>& ranges) {
  std::string text;
  std::size_t shown = 0;
  for (const SavedRange& range : ranges) {
    if (shown == 4) {
      text += " 等 " + std::to_string(ranges.size()) + " 处";
      break;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s0x%llX-0x%llX", shown ? "、" : "", static_cast<unsigned long long>(range.start),
                  static_cast<unsigned long long>(range.start + range.length - 1));
    text += buffer;
    ++shown;
  }
  return text.empty() ? "未知" : text;
}

std::string mixedText(const std::vector<SavedRange>& ranges) { return "文件可能混有新旧内容，位置：" + rangesText(ranges) + "。"; }

// What stands in the way of finishing the save from its copy; empty when the
// copy is ours, whole and where it must be. `copy` receives it, opened.
std::string checkCopy(const StateFolder& folder, const PendingSave& save, Descriptor* copy) {
  const std::string prefix = folder.path() + "/";
  const std::string name = save.copy.compare(0, prefix.size(), prefix) == 0 ? save.copy.substr(prefix.size()) : std::string();
  if (!save::hasNameForm(name, save::kCopyPrefix)) return "记录的副本“" + save.copy + "”不在保存记录的文件夹中，不是本程序的副本。";
  struct stat st {};
  if (::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return "新内容的副本已不在。";
  if (S_ISLNK(st.st_mode)) return "新内容的副本是一个链接，不是本程序的副本。";
  if (!S_ISREG(st.st_mode)) return "新内容的副本不是普通文件。";
  if (st.st_uid != ::geteuid()) return "新内容的副本属于另一个用户，不是本程序的副本。";
  if (static_cast<std::uint64_t>(st.st_size) != save.size) return "新内容的副本大小与记录不符。";
  if (copy) {
    Descriptor fd(::openat(folder.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (!fd || ::fstat(fd.get(), &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino ||
        !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid() || static_cast<std::uint64_t>(opened.st_size) != save.size) {
      return "新内容的副本在检查时被换掉了。";
    }
    *copy = std::move(fd);
  }
  return {};
}

// What stands in the way of writing into the journal's file; empty when the
// path leads, without a link, to the very file the journal is about. `target`
// receives it, opened with `flags`.
std::string checkTarget(const PendingSave& save, int flags, Descriptor* target) {
  Descriptor fd(::open(save.target.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd) {
    if (errno == ELOOP) return "文件现在是一个链接，不是中断时的那个文件。";
    if (errno == ENOENT || errno == ENOTDIR) return "文件已不在。";
    return std::string("文件打不开：") + std::strerror(errno) + "。";
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return std::string("文件打不开：") + std::strerror(errno) + "。";
  if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_dev) != save.device ||
      static_cast<std::uint64_t>(st.st_ino) != save.inode) {
    return "这个名字下现在是另一个文件，不是中断时的那个文件。";
  }
  if (target) *target = std::move(fd);
  return {};
}

std::string readAll(int fd) {
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > save::kLargestJournal) return {};
  }
}

bool lockedByALiveSave(int fd) {
  if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
    ::flock(fd, LOCK_UN);
    return false;
  }
  return errno == EWOULDBLOCK;
}

// A journal of ours found in the folder, read.
struct FoundJournal {
  std::string name;
  JournalRecord record;
};

// Ours: owned by us, a regular file, no link.
bool ownFile(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_uid == ::geteuid(); }

std::optional<FoundJournal> readJournal(const StateFolder& folder, const std::string& name) {
  if (!save::hasNameForm(name, save::kJournalPrefix, save::kJournalSuffix)) return std::nullopt;
  Descriptor fd(::openat(folder.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0 || !ownFile(st)) return std::nullopt;
  if (lockedByALiveSave(fd.get())) return std::nullopt;  // a save going on now
  std::optional<JournalRecord> record = parseJournal(readAll(fd.get()));
  if (!record) return std::nullopt;
  return FoundJournal{name, std::move(*record)};
}

PendingSave pendingOf(const StateFolder& folder, const FoundJournal& found) {
  PendingSave save;
  save.journal = folder.path() + "/" + found.name;
  save.target = found.record.target;
  save.copy = found.record.copy;
  save.size = found.record.size;
  save.device = found.record.device;
  save.inode = found.record.inode;
  save.ranges = found.record.ranges;
  return save;
}

// The problem that keeps 恢复 from finishing the save, if any.
std::string problemOf(const StateFolder& folder, const FoundJournal& found, const PendingSave& save) {
  std::string problem;
  if (!found.record.copy.empty()) {
    problem = checkCopy(folder, save, nullptr);
  } else if (!found.record.complete) {
    problem = "记录的旧内容已不全。";
  }
  if (problem.empty()) problem = checkTarget(save, O_RDONLY, nullptr);
  return problem.empty() ? problem : problem + mixedText(save.ranges);
}

// Whether every range of a same-length save already holds its new bytes.
bool newBytesAllThere(const PendingSave& save, const JournalRecord& record) {
  Descriptor target;
  if (!checkTarget(save, O_RDONLY, &target).empty()) return false;
  std::uint64_t newAt = record.bytes.size() / 2;
  std::string now;
  for (const SavedRange& range : record.ranges) {
    now.resize(static_cast<std::size_t>(range.length));
    try {
      save::readExactly(target.get(), reinterpret_cast<unsigned char*>(now.data()), now.size(), range.start);
    } catch (const FileSaveError&) {
      return false;
    }
    if (record.bytes.compare(static_cast<std::size_t>(newAt), now.size(), now) != 0) return false;
    newAt += range.length;
  }
  return true;
}

void removeLeftovers(const StateFolder& folder, const std::set<std::string>& namedCopies) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(::dup(folder.fd())), ::closedir);
  if (!dir) return;
  ::rewinddir(dir.get());
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    const bool copy = save::hasNameForm(name, save::kCopyPrefix) && namedCopies.count(name) == 0;
    if (!copy && !save::hasNameForm(name, save::kNewJournalPrefix)) continue;
    Descriptor fd(::openat(folder.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !ownFile(st)) continue;
    if (now - st.st_mtime < save::kLeftoverAge || lockedByALiveSave(fd.get())) continue;
    ::unlinkat(folder.fd(), name.c_str(), 0);
  }
}

std::vector<FoundJournal> journalsIn(const StateFolder& folder) {
  std::vector<FoundJournal> found;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(::dup(folder.fd())), ::closedir);
  if (!dir) return found;
  ::rewinddir(dir.get());
  while (const dirent* entry = ::readdir(dir.get())) {
    if (std::optional<FoundJournal> journal = readJournal(folder, entry->d_name)) found.push_back(std::move(*journal));
  }
  return found;
}

// The journal a PendingSave names, read again from the folder: what is on the
// disk now counts, never what was seen before the question.
FoundJournal journalAgain(const StateFolder& folder, const PendingSave& save) {
  const std::string prefix = folder.path() + "/";
  if (!folder || save.journal.compare(0, prefix.size(), prefix) != 0) throw PendingSaveRefused("保存记录不在本程序的文件夹中。");
  std::optional<FoundJournal> found = readJournal(folder, save.journal.substr(prefix.size()));
  if (!found) throw PendingSaveRefused("保存记录已不在或已损坏。");
  return std::move(*found);
}

}  // namespace

std::string saveJournalFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  std::string root;
  // A relative XDG_STATE_HOME is invalid by the XDG rules and is ignored.
  if (save::isSet(state) && state[0] == '/') {
    root = state;
  } else {
    const char* home = std::getenv("HOME");
    std::string base;
    if (save::isSet(home)) {
      base = home;
    } else if (const passwd* entry = ::getpwuid(::getuid()); entry && save::isSet(entry->pw_dir)) {
      base = entry->pw_dir;
    }
    while (!base.empty() && base.back() == '/') base.pop_back();
    root = base + "/.local/state";
  }
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root + "/Morwenfeld/Quillhaven/saves";
}

std::vector<PendingSave> pendingSaves() {
  std::vector<PendingSave> pending;
  const StateFolder folder = StateFolder::openExisting();
  if (!folder) return pending;
  std::set<std::string> namedCopies;
  for (const FoundJournal& found : journalsIn(folder)) {
    PendingSave save = pendingOf(folder, found);
    const std::string prefix = folder.path() + "/";
    if (save.copy.compare(0, prefix.size(), prefix) == 0) namedCopies.insert(save.copy.substr(prefix.size()));
    save.problem = problemOf(folder, found, save);
    // Killed after its last write: nothing is left to do.
    if (save.problem.empty() && save.copy.empty() && newBytesAllThere(save, found.record)) {
      ::unlinkat(folder.fd(), found.name.c_str(), 0);
      continue;
    }
    pending.push_back(std::move(save));
  }
  removeLeftovers(folder, namedCopies);
  return pending;
}

std::vector<PendingSave> pendingSavesFor(const std::string& path) {
  struct stat there {};
  const bool exists = ::stat(path.c_str(), &there) == 0;
  std::vector<PendingSave> matching;
  for (PendingSave& save : pendingSaves()) {
    const bool sameFile = exists && static_cast<std::uint64_t>(there.st_dev) == save.device &&
                          static_cast<std::uint64_t>(there.st_ino) == save.inode;
    if (sameFile || save.target == path) matching.push_back(std::move(save));
  }
  return matching;
}

void restorePendingSave(const PendingSave& pending) {
  const StateFolder folder = StateFolder::openExisting();
  const FoundJournal found = journalAgain(folder, pending);
  const PendingSave save = pendingOf(folder, found);
  Descriptor copy;
  std::string problem;
  if (!save.copy.empty()) {
    problem = checkCopy(folder, save, &copy);
  } else if (!found.record.complete) {
    problem = "记录的旧内容已不全。";
  }
  // Checked after the open: the descriptor is the journal's file, whatever the name does next.
  Descriptor target;
  if (problem.empty()) problem = checkTarget(save, O_RDWR, &target);
  if (!problem.empty()) throw PendingSaveRefused(problem + mixedText(save.ranges));
  if (::flock(target.get(), LOCK_EX) != 0 && errno != ENOLCK && errno != EOPNOTSUPP) save::fail(errno);

  const SaveProgress noProgress;
  save::Progress progress(noProgress, save.size);
  save::ContentWriter writer(target.get(), progress);
  if (copy) {
    writer.stretch(copy.get(), 0, save.size);
    writer.flush();
    if (::ftruncate(target.get(), static_cast<off_t>(save.size)) != 0) save::fail(errno);
  } else {
    std::uint64_t newAt = found.record.bytes.size() / 2;
    for (const SavedRange& range : save.ranges) {
      writer.skip(range.start - writer.position());
      writer.bytes(reinterpret_cast<const unsigned char*>(found.record.bytes.data() + newAt), range.length);
      newAt += range.length;
    }
    writer.flush();
  }
  if (::fsync(target.get()) != 0) save::fail(errno);
  discardPendingSave(save);
}

void discardPendingSave(const PendingSave& pending) {
  const StateFolder folder = StateFolder::openExisting();
  const FoundJournal found = journalAgain(folder, pending);
  const PendingSave save = pendingOf(folder, found);
  // The copy goes only when it is ours, where ours are; then the journal.
  if (!save.copy.empty() && checkCopy(folder, save, nullptr).empty()) {
    ::unlinkat(folder.fd(), save.copy.substr(folder.path().size() + 1).c_str(), 0);
  }
  ::unlinkat(folder.fd(), found.name.c_str(), 0);
}

}  // namespace qh::os
