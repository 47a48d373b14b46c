#pragma once
// The first place a short byte string occurs in a block of memory, at the speed
// of the system's C library: its memmem where it has one.

#include <cstddef>

namespace qh::os {

// Where `needle` (not empty) first starts inside `haystack`, or null.
const unsigned char* findBytes(const unsigned char* haystack, std::size_t haystackSize, const unsigned char* needle,
                               std::size_t needleSize);

}  // namespace qh::os
