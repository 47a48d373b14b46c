#pragma once
// Inflating a gzip entry, bounded: never past the size its trailer states, never
// past 256 MiB, so a decompression bomb stops early instead of filling memory or disk.

#include "package/byte_source.h"
#include "platform/os/page_buffer.h"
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

// Holds the inflaters' state and the buffers. A caller inflating many entries
// keeps one for all of them: zlib's set-up (some 40 KiB) is then reset, not redone.
//
// An entry whose trailer states a size that fits in memory is inflated whole by
// libdeflate where the build has it (about three times zlib's speed); whatever
// libdeflate refuses, and what it does not check (a gzip header's own CRC), goes
// through zlib, whose findings and words the reports give.
class EntryInflater {
 public:
  EntryInflater() = default;
  ~EntryInflater();
  EntryInflater(const EntryInflater&) = delete;
  EntryInflater& operator=(const EntryInflater&) = delete;

  // Hands the inflated bytes to `sink` piece by piece (or whole). Checks that the stream ends
  // inside the entry's data and that its CRC and size match its trailer (zlib does
  // both at the stream's end).
  InflateOutcome inflate(ByteSource& source, const Entry& entry,
                         const std::function<void(const char*, std::size_t)>& sink);

 private:
  bool startStream();
  // The whole entry through libdeflate: true when it inflated and checked out.
  bool inflateWhole(ByteSource& source, const Entry& entry, const std::function<void(const char*, std::size_t)>& sink,
                    InflateOutcome& outcome);

  z_stream stream_{};
  bool started_ = false;
  std::vector<char> input_, output_;
  qh::os::PageBuffer wholeInput_, wholeOutput_;
  void* whole_ = nullptr;  // libdeflate's decompressor, made at its first use
};

}  // namespace qh::package
