#pragma once
// The loaded file kept open as the base of an edit: opened without blocking,
// only ever a regular file, read by position, and able to tell whether it is
// still the file that was opened.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace qh::os {

// What tells one version of a file from another.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t mtimeSeconds = 0;
  std::int64_t mtimeNanoseconds = 0;
  // The change time: any program can set the modification time back (touch -d,
  // cp -p, rsync -t --inplace, tar), none can set this one, which every write
  // moves on. A rename or removal moves it too; see BaseFile for how that is told.
  std::int64_t ctimeSeconds = 0;
  std::int64_t ctimeNanoseconds = 0;

  bool sameFile(const FileIdentity& o) const { return device == o.device && inode == o.inode; }
  bool operator==(const FileIdentity& o) const {
    return sameFile(o) && size == o.size && mtimeSeconds == o.mtimeSeconds && mtimeNanoseconds == o.mtimeNanoseconds &&
           ctimeSeconds == o.ctimeSeconds && ctimeNanoseconds == o.ctimeNanoseconds;
  }
  bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};

// How the file at the loaded path stands against the version that was loaded.
enum class FileChange {
  None,       // the same file, same size, modification and change time
  Changed,    // the same file, written since (size kept or grown)
  Shortened,  // the same file, now shorter
  Replaced,   // another file stands under the name
  Removed,    // nothing stands under the name
};

// Opening the base failed, or reading it did. code() is the system's error number.
class BaseFileError : public std::runtime_error {
 public:
  enum class Stage { Open, Read };
  BaseFileError(Stage stage, int code);
  Stage stage() const noexcept { return stage_; }
  int code() const noexcept { return code_; }

 private:
  Stage stage_;
  int code_;
};

class BaseFile {
 public:
  // Opens `path` (exact bytes) for reading without ever waiting (a FIFO or a
  // device is refused at once, as is a folder), records its identity and
  // learns whether it could also be opened for writing.
  explicit BaseFile(const std::string& path);
  ~BaseFile();
  BaseFile(const BaseFile&) = delete;
  BaseFile& operator=(const BaseFile&) = delete;

  int descriptor() const { return fd_; }
  const FileIdentity& identity() const { return identity_; }
  std::uint64_t size() const { return identity_.size; }
  bool writable() const { return writable_; }

  // Reads exactly `count` bytes at `offset`. Refuses (Read, with the reason)
  // once the open file is no longer the version loaded, so old and new bytes
  // never mix; a file shortened by another program is an error, never a crash.
  void readAt(std::uint64_t offset, unsigned char* out, std::size_t count) const;

  // Whether the open file itself is still the version loaded. Renames and
  // removals of its name do not matter here (the descriptor still reads it):
  // a change time moved on while the loaded path no longer leads to the file,
  // size and modification time as loaded, is taken as the rename or removal that
  // moved it. Any other change of it counts as a write.
  bool unchangedSinceLoad() const;

  // How the file now under `path` stands against the loaded version.
  FileChange changeAt(const std::string& path) const;

 private:
  // Whether the file, as the system now describes it, is the version loaded.
  bool sameVersion(const FileIdentity& now) const;

  int fd_ = -1;
  std::string path_;
  FileIdentity identity_;
  bool writable_ = false;
};

// The identity of the file under `path`; false when there is none (errno set).
bool identityOf(const std::string& path, FileIdentity& out);
// The identity of the file open as `descriptor`; false when it cannot be told (errno set).
bool identityOfOpen(int descriptor, FileIdentity& out);

}  // namespace qh::os
