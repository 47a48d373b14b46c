// Writing new files into one folder over POSIX descriptors, relative to the
// folder's own descriptor so that the folder cannot be swapped underneath.
#include "platform/os/output_folder.h"

#include "platform/os/posix/shared_folder_posix.h"
#include "platform/os/rename.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace qh::os {

namespace {

[[noreturn]] void fail(const std::string& action, const std::string& subject, int e) {
  throw OutputFolderError(action, subject, std::strerror(e));
}

// The room a temporary name leaves for the entry's own name: ".<name>" and this
// suffix must fit the longest name a folder takes, or a 255-byte name could not
// be written at all.
constexpr std::size_t kLongestName = 255;
constexpr std::size_t kSuffixRoom = 40;  // ".part-<pid>-<counter>"

// Closes the temporary file and removes it unless it was kept.
class TemporaryFile {
 public:
  TemporaryFile(int folder, const std::string& name) : folder_(folder) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
      // The process and a counter keep it unique; the name, cut where needed, only
      // tells a leftover's origin.
      name_ = "." + name.substr(0, kLongestName - 1 - kSuffixRoom) + ".part-" + std::to_string(::getpid()) + "-" +
              std::to_string(counter++);
      fd_ = ::openat(folder, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
      if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) fail("cannot create a temporary file for", name, errno);
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlinkat(folder_, name_.c_str(), 0);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  void write(const char* bytes, std::size_t n) {
    while (n > 0) {
      const ssize_t done = ::write(fd_, bytes, n);
      if (done < 0) {
        if (errno == EINTR) continue;
        fail("cannot write", name_, errno);
      }
      bytes += done;
      n -= static_cast<std::size_t>(done);
    }
  }
  void close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail("cannot write", name_, errno);
  }
  const std::string& name() const { return name_; }
  void keep() { kept_ = true; }

 private:
  int folder_;
  int fd_ = -1;
  std::string name_;
  bool kept_ = false;
};

}  // namespace

OutputFolder::OutputFolder(const std::string& path) : path_(path) {
  // In a folder others can write, the name may be a link another user planted
  // (to the victim's ~/.ssh, say): the final name is then never followed.
  const bool followLink = !othersCanWriteFolder(parentFolderOf(path));
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
  fd_ = ::open(path.c_str(), flags);
  if (fd_ < 0 && errno == ENOENT) {
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) fail("cannot create the folder", path, errno);
    fd_ = ::open(path.c_str(), flags);
  }
  if (fd_ < 0) {
    const int e = errno;
    struct stat place {};
    if (!followLink && ::lstat(path.c_str(), &place) == 0 && S_ISLNK(place.st_mode)) {
      throw OutputFolderError("will not write into", path,
                              "it is a symbolic link in a folder other users can write, so it is not followed; "
                              "give a folder that is not a link (-o)");
    }
    fail("cannot open the folder", path, e);
  }
}

OutputFolder::~OutputFolder() {
  if (fd_ >= 0) ::close(fd_);
}

bool OutputFolder::contains(const std::string& name) const {
  struct stat st {};
  return ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

OutputFolder::Result OutputFolder::write(const std::string& name, bool replace,
                                         const std::function<bool(const Writer&)>& produce) {
  if (!isPlainFileName(name)) throw OutputFolderError("will not write", name, "it is no plain file name");
  if (!replace && contains(name)) return Result::exists;
  TemporaryFile temporary(fd_, name);
  if (!produce([&](const char* bytes, std::size_t n) { temporary.write(bytes, n); })) return Result::abandoned;
  temporary.close();
  if (replace) {
    if (::renameat(fd_, temporary.name().c_str(), fd_, name.c_str()) != 0) fail("cannot write", name, errno);
  } else if (::renameat2(fd_, temporary.name().c_str(), fd_, name.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) return Result::exists;
    if (errno != EINVAL && errno != ENOSYS) fail("cannot write", name, errno);
    // A file system without the no-replace rename: a hard link refuses an existing name too.
    if (::linkat(fd_, temporary.name().c_str(), fd_, name.c_str(), 0) != 0) {
      if (errno == EEXIST) return Result::exists;
      fail("cannot write", name, errno);
    }
    return Result::written;  // the temporary name goes with the guard
  }
  temporary.keep();
  return Result::written;
}

}  // namespace qh::os
