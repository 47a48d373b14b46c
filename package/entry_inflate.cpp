#include "package/entry_inflate.h"

#include "package/fast_deflate.h"
#include "package/package_layout.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

namespace qh::package {

namespace {
constexpr std::size_t kInputChunk = 256 << 10;
constexpr std::size_t kOutputChunk = 256 << 10;

// The one inflater of a thread. zlib's state and window (some 40 KiB) are kept
// from entry to entry: allocating and freeing them for each small entry cost more
// than inflating it. They are set up only when an entry first needs zlib.
class Inflater {
 public:
  Inflater() = default;
  ~Inflater() {
    if (started_) inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  static Inflater& forThread() {
    thread_local Inflater inflater;
    return inflater;
  }

  // Where the inflated bytes go, piece by piece; kept, so that a small entry
  // costs no allocation.
  char* output() {
    if (!output_) output_.reset(new char[kOutputChunk]);
    return output_.get();
  }

  // zlib ready for a new stream; false when it cannot start.
  bool startStream() {
    if (started_ && inflateReset(&stream_) != Z_OK) {
      inflateEnd(&stream_);
      started_ = false;
    }
    if (!started_) {
      stream_ = z_stream{};
      // 16 + window bits: a gzip stream only, with its header and trailer checked.
      started_ = inflateInit2(&stream_, 16 + MAX_WBITS) == Z_OK;
    }
    // A stream that ended early leaves input behind; the reset keeps it.
    stream_.next_in = Z_NULL;
    stream_.avail_in = 0;
    return started_;
  }
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
  bool started_ = false;
  std::unique_ptr<char[]> output_;
};
}  // namespace

InflateOutcome inflateEntry(ByteSource& source, const Entry& entry,
                            const std::function<void(const char*, std::size_t)>& sink) {
  InflateOutcome outcome;
  if (!entry.gzip || !entry.trailerSize) {
    outcome.problem = "it is not a gzip stream";
    return outcome;
  }
  const std::uint64_t limit = std::min<std::uint64_t>(*entry.trailerSize, kMaxInflatedSize);
  Inflater& inflater = Inflater::forThread();
  // Data the source holds in memory (all of a small package's) is inflated where
  // it lies; otherwise it is read in pieces into an uninitialised buffer no larger
  // than the entry needs.
  const std::optional<std::string_view> held = source.held(entry.offset, entry.size);
  const bool allHeld = held && held->size() == entry.size;
  const std::size_t inputSize = allHeld ? 0 : std::min<std::size_t>(kInputChunk, entry.size);
  std::unique_ptr<char[]> inputBuffer(allHeld ? nullptr : new char[inputSize]);
  struct Span {
    char* p;
    std::size_t n;
    char* data() const { return p; }
    std::size_t size() const { return n; }
  } input{inputBuffer.get(), inputSize},
      output{inflater.output(), static_cast<std::size_t>(std::min<std::uint64_t>(kOutputChunk, limit + 1))};
  if (allHeld && limit < kOutputChunk) {
    // A small entry in memory: inflated whole at once, into the whole buffer (room
    // past the end lets it decode faster). One the fast inflater refuses, or that
    // comes out larger than the limit, is inflated again below, which finds and
    // words the problem.
    const auto produced = inflateWholeGzip(*held, inflater.output(), kOutputChunk);
    if (produced && *produced <= limit) {
      if (*produced > 0) sink(output.data(), *produced);
      outcome.inflated = *produced;
      outcome.ok = true;
      return outcome;
    }
  }
  if (!inflater.startStream()) {
    outcome.problem = "zlib could not start inflating";
    return outcome;
  }
  z_stream& zs = inflater.stream();
  std::uint64_t consumed = 0;
  if (allHeld) {
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(held->data()));
    zs.avail_in = static_cast<uInt>(entry.size);
    consumed = entry.size;
  }
  int status = Z_OK;
  bool outputFull = false;  // zlib may hold more output without needing input
  while (status != Z_STREAM_END) {
    if (zs.avail_in == 0 && !outputFull) {
      if (consumed == entry.size) {
        outcome.problem = "its gzip data ends before the gzip stream does";
        return outcome;
      }
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(input.size(), entry.size - consumed));
      const std::size_t got = source.readInto(entry.offset + consumed, input.data(), want);
      if (got != want) {
        outcome.problem = "its data could not be read to the end";
        return outcome;
      }
      consumed += got;
      zs.next_in = reinterpret_cast<Bytef*>(input.data());
      zs.avail_in = static_cast<uInt>(got);
    }
    zs.next_out = reinterpret_cast<Bytef*>(output.data());
    zs.avail_out = static_cast<uInt>(output.size());
    status = inflate(&zs, Z_NO_FLUSH);
    const std::size_t produced = output.size() - zs.avail_out;
    outputFull = zs.avail_out == 0;
    if (outcome.inflated + produced > limit) {
      outcome.problem = limit == *entry.trailerSize
                            ? "it inflates past the " + std::to_string(limit) + " bytes its gzip trailer states"
                            : "it inflates past 256 MiB";
      return outcome;
    }
    // No progress without input is only a want of input, met above or reported as an early end.
    const bool wantsInput = status == Z_BUF_ERROR && zs.avail_in == 0;
    if (status != Z_OK && status != Z_STREAM_END && !wantsInput) {
      outcome.problem = std::string("its gzip data does not inflate (") + (zs.msg ? zs.msg : "zlib error " + std::to_string(status)) + ")";
      return outcome;
    }
    if (produced > 0) sink(output.data(), produced);
    outcome.inflated += produced;
  }
  outcome.ok = true;
  return outcome;
}

}  // namespace qh::package
