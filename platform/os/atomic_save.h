#pragma once
// Replacing a file's whole content so that a failure at any point leaves the old
// file as it was: the bytes go to a new file in the same folder, reach the disk,
// and only then take the old file's name.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

namespace qh::os {

// A stretch of bytes to write; size 0 ends the content.
struct ByteRange {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

// Hands out the content piece by piece, so large content is written straight
// from where it lies without first being gathered into one copy. The ranges
// must stay valid until the next call.
using ByteRangeSource = std::function<ByteRange()>;

// A save that did not take place; the old file (if any) is untouched and no
// temporary file is left behind. code() is the system's error number.
class AtomicSaveError : public std::runtime_error {
 public:
  explicit AtomicSaveError(int code);
  int code() const noexcept { return code_; }

 private:
  int code_;
};

// Writes everything `source` yields to `path`. An existing file keeps its
// permission bits (and owner, where the process may set it); a new file gets
// the usual mode for new files. A file the process may not write is refused
// as an in-place write would be, although the folder would allow a rename.
// A symbolic link is followed: the file it names is replaced, the link stays.
// Throws AtomicSaveError; an exception from `source` also removes the
// temporary file and is passed on.
void saveFileAtomically(const std::string& path, const ByteRangeSource& source);

// The name of the temporary file is ".<name>.quillhaven-save-XXXXXX" in the
// target's folder; exposed so callers and checks can recognise leftovers.
inline constexpr const char* kAtomicSaveMarker = ".quillhaven-save-";

}  // namespace qh::os
