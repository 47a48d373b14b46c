#include "platform/os/file_save.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/os/atomic_save.h"

namespace qh::os {

FileSaveError::FileSaveError(int code, std::string keptCopy)
    : std::runtime_error(std::strerror(code)), code_(code), keptCopy_(std::move(keptCopy)) {}

// Interim: base stretches are read into a buffer and written through the
// rename-over save.
void saveFile(const SaveRequest& request) {
  std::vector<unsigned char> buffer;
  std::uint64_t done = 0;
  ByteRangeSource ranges = [&]() -> ByteRange {
    for (;;) {
      ContentPiece piece = request.source();
      if (piece.size == 0) return {};
      if (request.progress && !request.progress(done, request.totalSize)) throw SaveCancelled();
      done += piece.size;
      if (piece.data) return {piece.data, static_cast<std::size_t>(piece.size)};
      buffer.resize(static_cast<std::size_t>(piece.size));
      std::size_t got = 0;
      while (got < buffer.size()) {
        ssize_t n = ::pread(request.baseDescriptor, buffer.data() + got, buffer.size() - got,
                            static_cast<off_t>(piece.baseOffset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileSaveError(errno);
        if (n == 0) throw FileSaveError(EIO);
        got += static_cast<std::size_t>(n);
      }
      return {buffer.data(), buffer.size()};
    }
  };
  try {
    saveFileAtomically(request.path, ranges);
  } catch (const AtomicSaveError& e) {
    throw FileSaveError(e.code());
  }
}

}  // namespace qh::os
