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
#include <deque>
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

namespace {

// One name on the way to the folder: from the path given, or from a link's text.
struct PathPart {
  std::string name;
  bool given;
};

void pushParts(std::deque<PathPart>& parts, const std::string& path, bool given) {
  std::deque<PathPart> these;
  for (std::size_t at = 0; at < path.size();) {
    const std::size_t slash = path.find('/', at);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    if (end > at && path.compare(at, end - at, ".") != 0) these.push_back({path.substr(at, end - at), given});
    at = end + 1;
  }
  parts.insert(parts.begin(), these.begin(), these.end());
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

constexpr int kMostLinks = 40;  // as the kernel's own walk allows

}  // namespace

// The folder is reached part by part, each opened relative to the one before and
// never through a link: a link is followed by reading its text and walking that,
// and only where no other user could have put it there. A link planted in a
// shared folder anywhere on the way (work -> /home/victim in share/work/w) would
// otherwise send the files into a folder of the victim's.
OutputFolder::OutputFolder(const std::string& path) : path_(path) {
  if (path.empty()) fail("cannot open the folder", path, ENOENT);
  std::deque<PathPart> parts;
  pushParts(parts, path, true);
  Descriptor folder(::open(path[0] == '/' ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) fail("cannot open the folder", path, errno);
  std::string walked = path[0] == '/' ? "/" : "";  // the parts passed so far, for messages
  int links = 0;
  while (!parts.empty()) {
    const PathPart part = parts.front();
    parts.pop_front();
    const bool lastGiven = parts.empty() && part.given;
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW;
    int next = ::openat(folder.get(), part.name.c_str(), flags);
    if (next < 0 && errno == ENOENT && lastGiven) {
      // Only the folder itself is made, never its parents, and never at the end of a link.
      if (::mkdirat(folder.get(), part.name.c_str(), 0777) != 0 && errno != EEXIST) {
        fail("cannot create the folder", path, errno);
      }
      next = ::openat(folder.get(), part.name.c_str(), flags);
    }
    const std::string here = walked.empty() || walked.back() == '/' ? walked + part.name : walked + "/" + part.name;
    if (next < 0) {
      const int e = errno;
      struct stat place {};
      const bool link = (e == ELOOP || e == ENOTDIR || e == EMLINK) &&
                        ::fstatat(folder.get(), part.name.c_str(), &place, AT_SYMLINK_NOFOLLOW) == 0 &&
                        S_ISLNK(place.st_mode);
      if (!link) fail("cannot open the folder", path, e);
      if (othersCanWriteFolder(folder.get())) {
        if (lastGiven && here == path) {
          throw OutputFolderError("will not write into", path,
                                  "it is a symbolic link in a folder other users can write, so it is not followed; "
                                  "give a folder that is not a link (-o)");
        }
        throw OutputFolderError("will not write into", path,
                                here + " is a symbolic link in a folder other users can write, so it is not "
                                       "followed; give a folder without such a link on its way (-o)");
      }
      if (++links > kMostLinks) fail("cannot open the folder", path, ELOOP);
      std::string target(static_cast<std::size_t>(place.st_size) + 1, '\0');
      const ssize_t length = ::readlinkat(folder.get(), part.name.c_str(), target.data(), target.size());
      if (length < 0) fail("cannot open the folder", path, errno);
      if (static_cast<std::size_t>(length) >= target.size()) fail("cannot open the folder", path, ELOOP);  // changed meanwhile
      target.resize(static_cast<std::size_t>(length));
      if (target.empty()) fail("cannot open the folder", path, ENOENT);
      if (target[0] == '/') {
        folder.reset(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() < 0) fail("cannot open the folder", path, errno);
        walked = "/";
      }
      pushParts(parts, target, false);
      continue;
    }
    folder.reset(next);
    walked = here;
  }
  fd_ = folder.release();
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
