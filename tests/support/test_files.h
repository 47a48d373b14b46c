#pragma once
// Fixture files for tests: a temporary folder removed at the end, and whole-file helpers.

#include <string>
#include <vector>

#include <sys/types.h>

namespace qh::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(const std::string& name) const;

 private:
  std::string path_;
};

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

inline bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
bool fileExists(const std::string& path);

// The names in a folder, sorted (none when it cannot be read).
std::vector<std::string> namesIn(const std::string& folder);

#ifndef _WIN32
// A Unix socket bound at `path`; the descriptor to close when done (-1 on failure).
int bindUnixSocket(const std::string& path);

// Something that is no regular file, for opens that must refuse it at once.
enum class SpecialFileKind { Fifo, Socket, DevZero, Folder };
const char* specialFileKindName(SpecialFileKind kind);
class SpecialFile {
 public:
  // Made in `folder` (a FIFO or a bound socket named *.mrp), or /dev/zero, or the folder itself.
  SpecialFile(SpecialFileKind kind, const std::string& folder);
  ~SpecialFile();
  SpecialFile(const SpecialFile&) = delete;
  SpecialFile& operator=(const SpecialFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int socket_ = -1;
};
#endif

// The permission bits of a file (0 when it cannot be looked at).
mode_t modeOf(const std::string& path);

// True when the process cannot write through permission bits (not root), so a
// file without write bits really is read-only for it.
bool permissionBitsBind();

}  // namespace qh::test
