// The Windows C library has no memmem: its memchr finds each candidate start,
// memcmp checks it.
#include "platform/os/find_bytes.h"

#include <cstring>

namespace qh::os {

const unsigned char* findBytes(const unsigned char* haystack, std::size_t haystackSize, const unsigned char* needle,
                               std::size_t needleSize) {
  if (needleSize == 0 || needleSize > haystackSize) return nullptr;
  const unsigned char* const lastStart = haystack + (haystackSize - needleSize);
  for (const unsigned char* at = haystack; at <= lastStart; ++at) {
    at = static_cast<const unsigned char*>(std::memchr(at, needle[0], static_cast<std::size_t>(lastStart - at) + 1));
    if (at == nullptr) return nullptr;
    if (std::memcmp(at + 1, needle + 1, needleSize - 1) == 0) return at;
  }
  return nullptr;
}

}  // namespace qh::os
