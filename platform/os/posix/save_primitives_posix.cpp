// The calls of a save on POSIX systems.
#include "platform/os/save_primitives.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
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

#include "platform/os/errors.h"
#include "platform/os/posix/save_attributes_posix.h"

namespace qh::os {

namespace {

[[noreturn]] void failWith(int code) { throw FileSaveError(code); }

int fd(save::NativeFile file) { return static_cast<int>(file); }

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

save::FileFacts factsOf(const struct stat& st) {
  save::FileFacts facts;
  facts.device = static_cast<std::uint64_t>(st.st_dev);
  facts.inode = static_cast<std::uint64_t>(st.st_ino);
  facts.size = static_cast<std::uint64_t>(st.st_size);
  facts.links = static_cast<std::uint64_t>(st.st_nlink);
  facts.regular = S_ISREG(st.st_mode);
  facts.link = S_ISLNK(st.st_mode);
  facts.ours = st.st_uid == ::geteuid();
  facts.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return facts;
}

// The system's reason why something other than a regular file is refused, the
// same as the header file's open gives.
int notAFileReason(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return EISDIR;
  return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ? ESPIPE : ENODEV;
}

std::string folderToOpen(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash + 1);
}

std::string resolveLink(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return path;  // a dangling link is replaced like a missing file
  std::string out(resolved);
  std::free(resolved);
  return out;
}

class PosixPrimitives final : public save::Primitives {
 public:
  int code(save::Problem problem) const override {
    switch (problem) {
      case save::Problem::NoSuchFile: return ENOENT;
      case save::Problem::ShortFile: return EIO;
      case save::Problem::NoRoom: return ENOSPC;
      case save::Problem::Busy: return EWOULDBLOCK;
      case save::Problem::NameTaken: return EEXIST;
      case save::Problem::NotOurs: return EACCES;
    }
    return EIO;
  }
  std::string textOf(int code) const override { return std::strerror(code); }

  void close(save::NativeFile file) noexcept override { ::close(fd(file)); }
  save::NativeFile baseFile(int descriptor) override { return descriptor; }

  std::size_t read(save::NativeFile file, unsigned char* into, std::size_t size, std::uint64_t offset) override {
    for (;;) {
      const ssize_t n = ::pread(fd(file), into, size, static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failWith(errno);
      return static_cast<std::size_t>(n);
    }
  }

  std::size_t write(save::NativeFile file, const unsigned char* data, std::size_t size, std::uint64_t offset) override {
    for (;;) {
      const ssize_t n = ::pwrite(fd(file), data, size, static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failWith(errno);
      if (n == 0) failWith(ENOSPC);
      return static_cast<std::size_t>(n);
    }
  }

  std::uint64_t copy(save::NativeFile from, std::uint64_t fromOffset, save::NativeFile to, std::uint64_t toOffset,
                     std::uint64_t size) override {
    for (;;) {
      loff_t in = static_cast<loff_t>(fromOffset);
      loff_t out = static_cast<loff_t>(toOffset);
      const ssize_t n = ::copy_file_range(fd(from), &in, fd(to), &out, static_cast<std::size_t>(size), 0);
      if (n > 0) return static_cast<std::uint64_t>(n);
      if (n == 0) failWith(EIO);  // the file is shorter than the content says
      if (errno == EINTR) continue;
      // Not offered for this pair of files (another file system, an old kernel,
      // a special file system): the same bytes through user space.
      if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF ||
          errno == ETXTBSY || errno == EPERM) {
        return 0;
      }
      failWith(errno);
    }
  }

  void startWriteback(save::NativeFile file, std::uint64_t offset, std::uint64_t size) noexcept override {
    ::sync_file_range(fd(file), static_cast<off_t>(offset), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
  }

  void flush(save::NativeFile file) override {
    if (::fsync(fd(file)) != 0) failWith(errno);
  }

  void flushData(save::NativeFile file) override {
    if (::fdatasync(fd(file)) != 0) failWith(errno);
  }

  void setSize(save::NativeFile file, std::uint64_t size) override {
    if (::ftruncate(fd(file), static_cast<off_t>(size)) != 0) failWith(errno);
  }

  void reserve(save::NativeFile file, std::uint64_t size, std::uint64_t newSize) override {
    if (::fallocate(fd(file), FALLOC_FL_KEEP_SIZE, static_cast<off_t>(size), static_cast<off_t>(newSize - size)) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
      const int code = errno;
      ::ftruncate(fd(file), static_cast<off_t>(size));  // gives back what was taken
      failWith(code);
    }
  }

  save::FileFacts facts(save::NativeFile file) override {
    struct stat st {};
    if (::fstat(fd(file), &st) != 0) failWith(errno);
    return factsOf(st);
  }

  FileIdentity identity(save::NativeFile file) override {
    FileIdentity identity;
    if (!identityOfOpen(fd(file), identity)) failWith(errno);
    return identity;
  }

  // File systems whose flush of one file is done before the flush of the next
  // begins, and whose flush of a file makes the names given to it durable too,
  // so that the journal, name and all, is on the disk before any byte it covers
  // is written. Elsewhere (network and user-space file systems among them) the
  // whole-file path, whose order rests on a rename, does the save.
  bool flushesInOrder(save::NativeFile file) override {
    struct statfs fs {};
    if (::fstatfs(fd(file), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
      case 0xEF53:      // ext2, ext3, ext4
      case 0x58465342:  // xfs
      case 0x9123683E:  // btrfs
      case 0xF2F52010:  // f2fs
      case 0x01021994:  // tmpfs (nothing is durable there; the order holds)
        return true;
      default:
        return false;
    }
  }

  save::NativeFile openTarget(std::string& path) override {
    path = resolveLink(path);
    // A pipe, socket or device is not a file whose content can be replaced; told
    // before the open, which could have effects of its own on them.
    struct stat before;
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) failWith(notAFileReason(before));
    // Opening for writing is also the check that the user may write the file: a
    // writable folder alone must not let a read-only file be replaced. Never
    // blocks, whatever the file is.
    const int opened = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (opened < 0) {
      if (errno == ENOENT) return save::kNoFile;  // made new (or the folder is missing, which the creation reports)
      failWith(errno);
    }
    struct stat st {};
    if (::fstat(opened, &st) != 0 || !S_ISREG(st.st_mode)) {
      const int code = S_ISREG(st.st_mode) ? errno : notAFileReason(st);
      ::close(opened);
      failWith(code);
    }
    return opened;
  }

  bool tryLock(save::NativeFile file) override {
    for (;;) {
      if (::flock(fd(file), LOCK_EX | LOCK_NB) == 0) return true;
      if (errno == EINTR) continue;
      // File systems without locks: nothing to wait for.
      return errno != EWOULDBLOCK;
    }
  }

  void lock(save::NativeFile file) override {
    while (::flock(fd(file), LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      if (errno == ENOLCK || errno == EOPNOTSUPP) return;
      failWith(errno);
    }
  }

  bool stillNames(const std::string& path, const save::FileFacts& facts) override {
    struct stat named;
    if (::stat(path.c_str(), &named) != 0) return errno != ENOENT && errno != ENOTDIR;
    return static_cast<std::uint64_t>(named.st_dev) == facts.device && static_cast<std::uint64_t>(named.st_ino) == facts.inode;
  }

  std::string absolute(const std::string& path) override {
    if (!path.empty() && path[0] == '/') return path;
    std::string here(PATH_MAX, '\0');
    if (!::getcwd(here.data(), here.size())) return path;
    here.resize(std::strlen(here.c_str()));
    return here + "/" + path;
  }

  std::size_t longestName(const std::string& path) override {
    const long most = ::pathconf(folderToOpen(path).c_str(), _PC_NAME_MAX);
    return most > 0 ? static_cast<std::size_t>(most) : NAME_MAX;
  }

  bool folderLetsItBeReplaced(const std::string& path, save::NativeFile target, std::uint64_t size) override {
    struct stat st {};
    if (::fstat(fd(target), &st) != 0) return false;
    // In a sticky folder (such as /tmp) only the file's owner, the folder's
    // owner and a privileged user may take a name away from a file.
    struct stat folder;
    if (::stat(folderToOpen(path).c_str(), &folder) != 0) return false;
    if (folder.st_mode & S_ISVTX) {
      const uid_t me = ::geteuid();
      if (me != 0 && me != st.st_uid && me != folder.st_uid) return false;
    }
    // Room for a second copy beside the first, where the file system tells.
    struct statvfs fs;
    if (::fstatvfs(fd(target), &fs) != 0) return true;
    const std::uint64_t block = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    if (block == 0) return true;
    const std::uint64_t blocksNeeded = (size + block - 1) / block + 1;  // and one for the file's own records
    return static_cast<std::uint64_t>(fs.f_bavail) >= blocksNeeded;
  }

  save::NativeFile createExclusive(const std::string& path, bool privateFile) override {
    const int made = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                            privateFile ? 0600 : 0666);
    if (made >= 0) return made;
    if (errno == EEXIST) return save::kNoFile;
    failWith(errno);
  }

  bool carryOver(save::NativeFile from, save::NativeFile to) override {
    struct stat st {};
    if (::fstat(fd(from), &st) != 0) return false;
    if (!save::carryOverOwnerAndAttributes(fd(from), st, fd(to))) return false;
    // After the ACL, whose mask follows the group bits. Set-id bits are then dropped
    // by the content's writes exactly as a write in place would drop them.
    return ::fchmod(fd(to), st.st_mode & 07777) == 0;
  }

  int replace(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  // The name is held in place (a file mounted over it) or the system refuses to take it away.
  bool refusedForTheName(int code) override { return code == EBUSY || code == EPERM || code == EACCES; }

  void flushFolderOf(const std::string& path) noexcept override {
    // Makes the rename itself durable; a folder that cannot be flushed does not
    // undo a save that has already taken place.
    const int folder = ::open(folderToOpen(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    ::fsync(folder);
    ::close(folder);
  }

  bool remove(const std::string& path) noexcept override { return ::unlink(path.c_str()) == 0; }

  std::vector<std::string> namesBeside(const std::string& path, const std::string& prefix) override {
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folderToOpen(path).c_str()), ::closedir);
    if (!listing) return names;
    while (const dirent* entry = ::readdir(listing.get())) {
      if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) names.emplace_back(entry->d_name);
    }
    return names;
  }

  std::optional<save::FileFacts> factsAt(const std::string& path, bool followLinks) override {
    struct stat st {};
    if ((followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) return std::nullopt;
    return factsOf(st);
  }

  save::NoFollowOpen openNoFollow(const std::string& path, bool forWriting, save::NativeFile& file, int& code) override {
    const int opened = ::open(path.c_str(), (forWriting ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (opened < 0) {
      code = errno;
      if (errno == ELOOP) return save::NoFollowOpen::IsLink;
      if (errno == ENOENT || errno == ENOTDIR) return save::NoFollowOpen::Missing;
      return save::NoFollowOpen::Failed;
    }
    file = opened;
    return save::NoFollowOpen::Opened;
  }

  save::NativeFile openStateFolder(const std::string& path, bool make, int& code) override {
    if (make) {
      // One level at a time, each the user's alone when made here.
      for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0700);
      }
      ::mkdir(path.c_str(), 0700);
    }
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
      code = errno;
      return save::kNoFile;
    }
    // Ours alone: owned by us, a folder, no link, closed to group and others.
    struct stat st {};
    if (::fstat(folder, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
      ::close(folder);
      code = EACCES;  // another user's, or open to others: nothing of ours goes there
      return save::kNoFile;
    }
    return folder;
  }

  save::NativeFile createIn(save::NativeFile folder, const std::string& name) override {
    const int made = ::openat(fd(folder), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (made < 0) {
      if (errno == EEXIST) return save::kNoFile;
      failWith(errno);
    }
    ::flock(made, LOCK_EX | LOCK_NB);  // ours alone: nobody else can hold it
    return made;
  }

  save::NativeFile openIn(save::NativeFile folder, const std::string& name) override {
    const int opened = ::openat(fd(folder), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    return opened < 0 ? save::kNoFile : opened;
  }

  std::optional<save::FileFacts> factsIn(save::NativeFile folder, const std::string& name) override {
    struct stat st {};
    if (::fstatat(fd(folder), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return factsOf(st);
  }

  bool linkIn(save::NativeFile folder, const std::string& from, const std::string& to) override {
    if (::linkat(fd(folder), from.c_str(), fd(folder), to.c_str(), 0) == 0) return true;
    if (errno == EEXIST) return false;
    failWith(errno);
  }

  bool removeIn(save::NativeFile folder, const std::string& name) noexcept override {
    return ::unlinkat(fd(folder), name.c_str(), 0) == 0;
  }

  std::vector<std::string> namesIn(save::NativeFile folder) override {
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(::dup(fd(folder))), ::closedir);
    if (!dir) return names;
    ::rewinddir(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) names.emplace_back(entry->d_name);
    return names;
  }

  void flushFolder(save::NativeFile folder) override {
    if (::fsync(fd(folder)) != 0) failWith(errno);
  }

  bool lockedByALiveSave(save::NativeFile file) override {
    if (::flock(fd(file), LOCK_SH | LOCK_NB) == 0) {
      ::flock(fd(file), LOCK_UN);
      return false;
    }
    return errno == EWOULDBLOCK;
  }

  std::uint64_t processId() override { return static_cast<std::uint64_t>(::getpid()); }
  std::int64_t now() override {
    struct timespec at {};
    ::clock_gettime(CLOCK_REALTIME, &at);
    return static_cast<std::int64_t>(at.tv_sec) * 1000000000 + at.tv_nsec;
  }
  void pause() override { ::usleep(20 * 1000); }
};

}  // namespace

save::Primitives& save::systemPrimitives() {
  static PosixPrimitives primitives;
  return primitives;
}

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

}  // namespace qh::os
