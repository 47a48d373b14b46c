#include "cli/files_read_ahead.h"

#include "cli/error_text.h"
#include "platform/os/header_file.h"

#include <algorithm>
#include <exception>

namespace qh::cli {

FilesReadAhead::FilesReadAhead(const FilePaths& files, std::size_t readSize)
    : files_(files), readSize_(readSize), buffer_(new char[kBatch * aligned(readSize)]) {}

const FilesReadAhead::Read& FilesReadAhead::at(std::size_t index) {
  if (index < first_ || index >= first_ + reads_.size()) readBatch(index);
  return reads_[index - first_];
}

void FilesReadAhead::readBatch(std::size_t first) {
  first_ = first;
  reads_.clear();
  const std::size_t count = std::min(kBatch, files_.size() - first);
  // Each file's bytes follow the last one's, so that a batch of small files lies
  // in a few pages instead of a page of its own for each. There is always room:
  // the i-th file starts within i aligned read sizes of the buffer's start.
  char* place = buffer_.get();
  for (std::size_t i = 0; i < count; ++i) {
    Read& read = reads_.emplace_back();
    try {
      qh::os::HeaderFile file(files_[first + i], qh::os::FileAccess::ReadOnly, qh::os::FileLock::Shared);
      const std::size_t got = file.readInto(0, place, readSize_);
      file.close();
      read.bytes = std::string_view(place, got);
      read.whole = got < readSize_;
      place += aligned(got);
    } catch (const std::exception& e) {
      read.failed = true;
      read.error = describe(e);
    }
  }
}

}  // namespace qh::cli
