// glibc's memmem. A 4-byte pattern near the end of 1 GiB, through the byte
// model: 1.7 s with std::boyer_moore_horspool_searcher, 1.0 s with memmem
// (bench/hex/bench_find, on a loaded machine; memmem alone over pread: 0.4-1.1 s).
#include "platform/os/find_bytes.h"

#include <string.h>

namespace qh::os {

const unsigned char* findBytes(const unsigned char* haystack, std::size_t haystackSize, const unsigned char* needle,
                               std::size_t needleSize) {
  return static_cast<const unsigned char*>(::memmem(haystack, haystackSize, needle, needleSize));
}

}  // namespace qh::os
