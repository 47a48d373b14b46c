#pragma once
// Reading a whole file into memory in one allocation, and learning on the way
// whether the file could also have been opened for writing.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace qh::os {

struct LoadedFile {
  std::unique_ptr<unsigned char[]> bytes;  // exactly `size` bytes (null when empty)
  std::uint64_t size = 0;
  bool writable = false;  // the file could be opened for reading and writing
};

// Why a load failed: the file could not be opened for reading at all, or it
// was opened but reading it failed. code() is the system's error number.
class FileLoadError : public std::runtime_error {
 public:
  enum class Stage { Open, Read };
  FileLoadError(Stage stage, int code);
  Stage stage() const noexcept { return stage_; }
  int code() const noexcept { return code_; }

 private:
  Stage stage_;
  int code_;
};

// Opens `path` (exact bytes) for reading, tries a separate open for reading and
// writing to learn whether the file is writable, then reads it through the first
// handle in large pieces. A folder counts as a file that cannot be opened.
LoadedFile loadWholeFile(const std::string& path);

// The system's text for an error number, as the user should read it.
std::string systemErrorText(int code);

}  // namespace qh::os
