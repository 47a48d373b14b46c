// The journal of saves written in place, on POSIX: one small text file per save
// in the user's state folder, locked by the saving process while it lives, so a
// journal that can be locked belongs to a save that is over.
#include "platform/os/save_journal.h"

#include "platform/os/file_save.h"
#include "platform/os/posix/save_parts_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>

namespace qh::os {

namespace {

using save::Descriptor;

constexpr const char* kFirstLine = "quillhaven-save-journal 1";
constexpr const char* kSuffix = ".journal";

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

std::string hexOf(const std::string& bytes) {
  static const char* kDigits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 0xF];
  }
  return out;
}

std::optional<std::string> bytesOfHex(const std::string& hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    auto digit = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    const int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high << 4 | low);
  }
  return out;
}

// 0700 whatever the umask; a folder already there keeps its mode.
void makeOwnFolder(const std::string& folder) { ::mkdir(folder.c_str(), 0700); }

std::string textOf(const PendingSave& save) {
  std::ostringstream text;
  text << kFirstLine << "\ntarget " << hexOf(save.target) << "\ncopy " << hexOf(save.copy) << "\nsize " << save.size
       << "\ndevice " << save.device << "\ninode " << save.inode << "\n";
  return text.str();
}

std::optional<PendingSave> parse(const std::string& text, const std::string& journal) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kFirstLine) return std::nullopt;
  PendingSave save;
  save.journal = journal;
  int seen = 0;
  while (std::getline(lines, line)) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) return std::nullopt;
    const std::string key = line.substr(0, space), value = line.substr(space + 1);
    if (key == "target" || key == "copy") {
      const std::optional<std::string> bytes = bytesOfHex(value);
      if (!bytes || bytes->empty()) return std::nullopt;
      (key == "target" ? save.target : save.copy) = *bytes;
    } else {
      char* end = nullptr;
      errno = 0;
      const unsigned long long number = std::strtoull(value.c_str(), &end, 10);
      if (errno != 0 || end == value.c_str() || *end != '\0') return std::nullopt;
      if (key == "size") save.size = number;
      else if (key == "device") save.device = number;
      else if (key == "inode") save.inode = number;
      else return std::nullopt;
    }
    ++seen;
  }
  if (seen != 5) return std::nullopt;
  return save;
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string readSmall(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > 64 * 1024) return {};  // no journal of ours
  }
}

// Whether the two open files hold the same bytes.
bool sameContent(int a, int b, std::uint64_t size) {
  std::vector<unsigned char> left(1 << 20), right(1 << 20);
  for (std::uint64_t at = 0; at < size;) {
    const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(left.size(), size - at));
    try {
      save::readExactly(a, left.data(), part, at);
      save::readExactly(b, right.data(), part, at);
    } catch (const FileSaveError&) {
      return false;
    }
    if (std::memcmp(left.data(), right.data(), part) != 0) return false;
    at += part;
  }
  return true;
}

// Whether the journal's work is already done or can no longer be done: its copy
// is gone, or the target holds exactly the copy's content.
bool nothingLeftToDo(const PendingSave& save) {
  Descriptor copy(::open(save.copy.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat copyStat {};
  if (!copy || ::fstat(copy.get(), &copyStat) != 0 || !S_ISREG(copyStat.st_mode)) return true;
  Descriptor target(::open(save.target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat targetStat {};
  if (!target || ::fstat(target.get(), &targetStat) != 0 || !S_ISREG(targetStat.st_mode)) return false;
  return static_cast<std::uint64_t>(copyStat.st_size) == save.size &&
         static_cast<std::uint64_t>(targetStat.st_size) == save.size && sameContent(copy.get(), target.get(), save.size);
}

}  // namespace

std::string saveJournalFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  std::string root;
  // A relative XDG_STATE_HOME is invalid by the XDG rules and is ignored.
  if (isSet(state) && state[0] == '/') {
    root = state;
  } else {
    const char* home = std::getenv("HOME");
    std::string base;
    if (isSet(home)) {
      base = home;
    } else if (const passwd* entry = ::getpwuid(::getuid()); entry && isSet(entry->pw_dir)) {
      base = entry->pw_dir;
    }
    while (!base.empty() && base.back() == '/') base.pop_back();
    root = base + "/.local/state";
  }
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root + "/Morwenfeld/Quillhaven/saves";
}

SaveJournal::SaveJournal(const PendingSave& save) {
  const std::string folder = saveJournalFolder();
  // One level at a time, each the user's alone when made here.
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    makeOwnFolder(folder.substr(0, slash));
  }
  makeOwnFolder(folder);
  std::string temporary = folder + "/.new-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return;
  const std::string final = folder + "/save-" + temporary.substr(folder.size() + 6) + kSuffix;
  // Held while this process lives: a journal that can be locked is one of a save that is over.
  const bool written = ::flock(fd, LOCK_EX) == 0 && writeAll(fd, textOf(save)) && ::fsync(fd) == 0 &&
                       ::rename(temporary.c_str(), final.c_str()) == 0;
  if (!written) {
    ::unlink(temporary.c_str());
    ::close(fd);
    return;
  }
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  path_ = final;
  lock_ = fd;
}

SaveJournal::~SaveJournal() {
  if (!path_.empty()) ::unlink(path_.c_str());
  if (lock_ >= 0) ::close(lock_);
}

void SaveJournal::finish() {
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
}

std::vector<PendingSave> pendingSaves() {
  std::vector<PendingSave> found;
  const std::string folder = saveJournalFolder();
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return found;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name.compare(0, 5, "save-") != 0 || name.size() < 5 + std::strlen(kSuffix) ||
        name.compare(name.size() - std::strlen(kSuffix), std::string::npos, kSuffix) != 0) {
      continue;
    }
    const std::string path = folder + "/" + name;
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd) continue;
    // Locked: the save is going on right now, in another window or program.
    if (::flock(fd.get(), LOCK_SH | LOCK_NB) != 0) continue;
    const std::optional<PendingSave> save = parse(readSmall(fd.get()), path);
    if (!save) continue;  // not ours to judge or remove
    if (nothingLeftToDo(*save)) {
      discardPendingSave(*save);
      continue;
    }
    found.push_back(*save);
  }
  return found;
}

std::vector<PendingSave> pendingSavesFor(const std::string& path) {
  struct stat there {};
  const bool exists = ::stat(path.c_str(), &there) == 0;
  std::vector<PendingSave> matching;
  for (const PendingSave& save : pendingSaves()) {
    const bool sameFile = exists && static_cast<std::uint64_t>(there.st_dev) == save.device &&
                          static_cast<std::uint64_t>(there.st_ino) == save.inode;
    if (sameFile || save.target == path) matching.push_back(save);
  }
  return matching;
}

void restorePendingSave(const PendingSave& pending) {
  Descriptor copy(::open(pending.copy.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!copy) save::fail(errno);
  struct stat st {};
  if (::fstat(copy.get(), &st) != 0) save::fail(errno);
  if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) != pending.size) save::fail(EIO);
  SaveRequest request;
  request.path = pending.target;
  request.baseDescriptor = copy.get();
  request.totalSize = pending.size;
  bool given = false;
  request.source = [&]() -> ContentPiece {
    if (given) return {};
    given = true;
    return ContentPiece{nullptr, 0, pending.size};
  };
  saveFile(request);
  discardPendingSave(pending);
}

void discardPendingSave(const PendingSave& save) {
  ::unlink(save.copy.c_str());
  ::unlink(save.journal.c_str());
}

}  // namespace qh::os
