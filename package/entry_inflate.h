#pragma once
// Inflating a gzip entry, bounded: never past the size its trailer states, never
// past 256 MiB, so a decompression bomb stops early instead of filling memory or disk.

#include "package/byte_source.h"
#include "package/package_reader.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qh::package {

struct InflateOutcome {
  bool ok = false;
  std::uint64_t inflated = 0;  // bytes handed to the sink
  std::string problem;         // a plain sentence when not ok
};

// Hands the inflated bytes to `sink` piece by piece. Checks that the stream ends
// inside the entry's data and that its CRC and size match its trailer (zlib does
// both at the stream's end).
InflateOutcome inflateEntry(ByteSource& source, const Entry& entry,
                            const std::function<void(const char*, std::size_t)>& sink);

}  // namespace qh::package
