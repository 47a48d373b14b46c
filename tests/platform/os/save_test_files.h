#pragma once
// Helpers for the tests of the whole-file save: content described as pieces,
// what a file has besides its bytes, and which way a save went.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/os/file_save.h"

namespace qh::test {

// `size` bytes of a pattern that differs for each `seed` (and is not periodic in
// short steps, so a misplaced stretch shows).
std::string patternOf(std::size_t size, unsigned seed);

// Points $XDG_STATE_HOME at a folder of the test's own while it lives, so that the
// journals and copies a save in place makes in the state folder can be looked at
// (copiesFolder()).
class TemporaryFolderForCopies {
 public:
  // The folder the journals and copies go to.
  static std::string copiesFolder();
  explicit TemporaryFolderForCopies(const std::string& folder);
  ~TemporaryFolderForCopies();
  TemporaryFolderForCopies(const TemporaryFolderForCopies&) = delete;
  TemporaryFolderForCopies& operator=(const TemporaryFolderForCopies&) = delete;

 private:
  bool had_;
  std::string before_;
};

// A piece of the new content: bytes the test holds, or a stretch of the base.
struct Piece {
  std::string bytes;
  bool fromBase = false;
  std::uint64_t baseOffset = 0;
  std::uint64_t baseSize = 0;
};
Piece bytesPiece(std::string bytes);
Piece basePiece(std::uint64_t offset, std::uint64_t size);

// Hands out the pieces in order (the source keeps them alive).
qh::os::ContentSource sourceOf(std::vector<Piece> pieces);
// What the pieces make, given the base's bytes.
std::string contentOf(const std::vector<Piece>& pieces, const std::string& base);
std::uint64_t sizeOf(const std::vector<Piece>& pieces);

// A request for `pieces` to `path`, base stretches read from `baseFd`.
qh::os::SaveRequest requestFor(const std::string& path, int baseFd, std::vector<Piece> pieces,
                               qh::os::SaveProgress progress = {});
// The same with all the content in memory.
qh::os::SaveRequest requestFor(const std::string& path, const std::string& content,
                               qh::os::SaveProgress progress = {});

// A descriptor open for reading, closed at the end of the scope.
class OpenForReading {
 public:
  explicit OpenForReading(const std::string& path);
  ~OpenForReading();
  OpenForReading(const OpenForReading&) = delete;
  OpenForReading& operator=(const OpenForReading&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// What a file has besides its bytes.
struct FileFacts {
  ino_t inode = 0;
  mode_t mode = 0;  // permission, set-id and sticky bits
  uid_t owner = 0;
  gid_t group = 0;
  nlink_t links = 0;
  std::map<std::string, std::string> attributes;  // every extended attribute this process can read
  bool operator==(const FileFacts& o) const {
    return mode == o.mode && owner == o.owner && group == o.group && links == o.links && attributes == o.attributes;
  }
};
FileFacts factsOf(const std::string& path);
std::string describe(const FileFacts& facts);

// Which way a save went, told by the inode: a new file renamed over the old one,
// or the same file written in place.
enum class Route { Renamed, InPlace };
const char* nameOf(Route route);
inline void PrintTo(Route route, std::ostream* os) { *os << nameOf(route); }
// "Renamed" or "InPlace", for test names.
inline std::string testNameOf(Route route) { return route == Route::Renamed ? "Renamed" : "InPlace"; }

// A POSIX ACL as the kernel keeps it in system.posix_acl_access: the entries
// sorted by kind, then id; perm is rwx as 4/2/1.
struct AclEntry {
  enum Kind : unsigned short { Owner = 0x01, User = 0x02, OwningGroup = 0x04, Group = 0x08, Mask = 0x10, Other = 0x20 };
  Kind kind;
  unsigned short perm;
  unsigned id = 0xFFFFFFFFu;  // the named user or group
};
std::string aclAttribute(const std::vector<AclEntry>& entries);
inline constexpr const char* kAclAccess = "system.posix_acl_access";
inline constexpr const char* kAclDefault = "system.posix_acl_default";

// Runs the save `make` gives in a child that kills itself (SIGKILL) when the
// save reaches `step` for the `nth` time; true when it died there.
bool saveKilledAt(const std::function<qh::os::SaveRequest()>& make, const std::string& step, int nth = 1);

// Whether the current user may open `path` for writing.
bool mayWrite(const std::string& path);

}  // namespace qh::test
