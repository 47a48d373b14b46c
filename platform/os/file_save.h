#pragma once
// Saving a whole new content over a file. The content comes as pieces: bytes in
// memory, or stretches of the file as it was loaded (the base), so unchanged
// stretches of a large file never pass through memory.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace qh::os {

// `size` bytes at `data`; or, when data is null, `size` bytes of the base at
// `baseOffset`. A piece of size 0 ends the content.
struct ContentPiece {
  const unsigned char* data = nullptr;
  std::uint64_t baseOffset = 0;
  std::uint64_t size = 0;
};

// Hands out the content in order; a piece's bytes stay valid until the next call.
using ContentSource = std::function<ContentPiece()>;

// Told how far the save has come; returning false asks it to stop, leaving the
// file as it was.
using SaveProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

struct SaveRequest {
  std::string path;             // exact bytes
  int baseDescriptor = -1;      // open for reading; where base pieces come from (-1: no base pieces)
  std::uint64_t totalSize = 0;  // the content's size, for progress
  ContentSource source;
  SaveProgress progress;  // may be empty
};

// A save that did not take place. code() is the system's error number.
class FileSaveError : public std::runtime_error {
 public:
  explicit FileSaveError(int code, std::string keptCopy = {});
  int code() const noexcept { return code_; }
  // Where a full copy of the new content was left when the file itself could not
  // be written whole; empty when the file is as it was.
  const std::string& keptCopy() const noexcept { return keptCopy_; }

 private:
  int code_;
  std::string keptCopy_;
};

// The save was cancelled through the progress callback; the file is as it was.
class SaveCancelled : public std::runtime_error {
 public:
  SaveCancelled() : std::runtime_error("cancelled") {}
};

void saveFile(const SaveRequest& request);

}  // namespace qh::os
