#pragma once
// Inflating a gzip entry, bounded: never past the size its trailer states, never
// past 256 MiB, so a decompression bomb stops early instead of filling memory or disk.

#include "package/byte_source.h"
#include "package/package_problem.h"
#include "package/package_reader.h"

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qh::package {

struct InflateOutcome {
  bool ok = false;
  std::uint64_t inflated = 0;      // bytes handed to the sink
  std::optional<Problem> problem;  // when not ok (its entry left for the caller to set)
};

// Holds zlib's state and the buffers. A caller inflating many entries keeps one
// for all of them: zlib's set-up (some 40 KiB) is then reset, not redone.
class EntryInflater {
 public:
  EntryInflater() = default;
  ~EntryInflater();
  EntryInflater(const EntryInflater&) = delete;
  EntryInflater& operator=(const EntryInflater&) = delete;

  // Hands the inflated bytes to `sink` piece by piece. Checks that the stream ends
  // inside the entry's data and that its CRC and size match its trailer (zlib does
  // both at the stream's end).
  InflateOutcome inflate(ByteSource& source, const Entry& entry,
                         const std::function<void(const char*, std::size_t)>& sink);

 private:
  bool startStream();

  z_stream stream_{};
  bool started_ = false;
  std::vector<char> input_, output_;
};

}  // namespace qh::package
