#include "model/hex/byte_search.h"

#include "platform/os/find_bytes.h"
#include "platform/os/page_buffer.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace qh::hex {

SearchResult findForward(const SearchRequest& request, const BlockRead& read, const SearchProgress& progress) {
  const std::string& pattern = request.pattern;
  if (pattern.empty() || request.blockSize == 0) throw std::invalid_argument("findForward: empty pattern or block");
  const std::uint64_t size = request.contentSize;
  if (request.from >= size || size - request.from < pattern.size()) return {};
  const auto* patternBytes = reinterpret_cast<const unsigned char*>(pattern.data());
  // Each block is read with the pattern's length less one byte of the next, so a
  // match across the boundary is seen whole and no byte is searched twice as a start.
  const std::size_t overlap = pattern.size() - 1;
  // Page-aligned: the file's bytes are read straight into it, and the kernel's
  // copy into a vector's storage (16 bytes past a page) is several times slower.
  qh::os::PageBuffer buffer(request.blockSize + overlap);
  const std::uint64_t total = size - request.from;
  // The last block may end past the content: `start` then passes `size`.
  for (std::uint64_t start = request.from; start < size && size - start >= pattern.size();
       start += request.blockSize) {
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size - start));
    read(start, buffer.bytes(), count);
    if (const unsigned char* match = qh::os::findBytes(buffer.bytes(), count, patternBytes, pattern.size())) {
      return {SearchOutcome::found, start + static_cast<std::uint64_t>(match - buffer.bytes())};
    }
    const std::uint64_t done = std::min<std::uint64_t>(start + request.blockSize, size) - request.from;
    if (progress && done < total && !progress(done, total)) return {SearchOutcome::cancelled, 0};
  }
  return {};
}

}  // namespace qh::hex
