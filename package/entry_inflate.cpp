#include "package/entry_inflate.h"

#include "package/package_crc.h"
#include "package/package_layout.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace qh::package {

namespace {
constexpr std::size_t kChunk = 256 << 10;
}  // namespace

EntryInflater::~EntryInflater() {
  if (started_) inflateEnd(&stream_);
}

bool EntryInflater::startStream() {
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

InflateOutcome EntryInflater::inflate(ByteSource& source, const Entry& entry,
                                     const std::function<void(const char*, std::size_t)>& sink) {
  InflateOutcome outcome;
  auto fail = [&](ProblemCode code, std::int64_t first = 0, std::string detail = {}) {
    outcome.problem = Problem{code, std::nullopt, first, 0, std::move(detail)};
    return outcome;
  };
  if (!entry.gzip || !entry.trailerSize) return fail(ProblemCode::notGzip);
  const std::uint64_t limit = std::min<std::uint64_t>(*entry.trailerSize, kMaxInflatedSize);
  if (!startStream()) return fail(ProblemCode::inflaterFailedToStart);
  z_stream& zs = stream_;
  std::vector<char>& output = output_;
  // One byte past the limit is room enough to see the limit passed.
  output.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, limit + 1)));

  // Data the source holds in memory (all of a small package's) is inflated where
  // it lies; otherwise it is read in pieces.
  const std::optional<std::string_view> held = source.held(entry.offset, entry.size);
  std::uint64_t consumed = 0;
  const bool heldWhole = held && held->size() == entry.size;
  if (heldWhole) {
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(held->data()));
    zs.avail_in = static_cast<uInt>(entry.size);
    consumed = entry.size;
  }
  // zlib's check of the inflated bytes against the trailer (its CRC-32 and
  // length) is a good part of its time over small entries. For an entry held in
  // memory whose header has no checksum of its own, the check is made here with
  // the fast CRC-32, in zlib's order and words; the inflation itself stays zlib's.
  const bool checkHere = heldWhole && entry.size > 3 && (static_cast<unsigned char>((*held)[3]) & 0x02) == 0;
  inflateValidate(&zs, checkHere ? 0 : 1);
  std::uint32_t crc = 0;
  std::vector<char>& input = input_;
  int status = Z_OK;
  bool outputFull = false;  // zlib may hold more output without needing input
  while (status != Z_STREAM_END) {
    if (zs.avail_in == 0 && !outputFull) {
      if (consumed == entry.size) return fail(ProblemCode::gzipEndsEarly);
      input.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, entry.size)));
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(input.size(), entry.size - consumed));
      const std::size_t got = source.readInto(entry.offset + consumed, input.data(), want);
      if (got != want) return fail(ProblemCode::dataUnreadable);
      consumed += got;
      zs.next_in = reinterpret_cast<Bytef*>(input.data());
      zs.avail_in = static_cast<uInt>(got);
    }
    zs.next_out = reinterpret_cast<Bytef*>(output.data());
    zs.avail_out = static_cast<uInt>(output.size());
    status = ::inflate(&zs, Z_NO_FLUSH);
    const std::size_t produced = output.size() - zs.avail_out;
    outputFull = zs.avail_out == 0;
    if (outcome.inflated + produced > limit) {
      return limit == *entry.trailerSize ? fail(ProblemCode::inflatesPastTrailer, static_cast<std::int64_t>(limit))
                                         : fail(ProblemCode::inflatesPastLimit);
    }
    // No progress without input is only a want of input, met above or reported as an early end.
    const bool wantsInput = status == Z_BUF_ERROR && zs.avail_in == 0;
    if (status != Z_OK && status != Z_STREAM_END && !wantsInput) {
      return fail(ProblemCode::doesNotInflate, status, zs.msg ? zs.msg : "zlib error " + std::to_string(status));
    }
    if (checkHere && produced > 0) crc = crc32Continued(crc, std::string_view(output.data(), produced));
    if (checkHere && status == Z_STREAM_END) {
      // zlib has read exactly through the trailer; what it would refuse is refused
      // before the last piece goes out, as zlib's own error would stop it.
      const std::string_view trailer = held->substr(static_cast<std::size_t>(entry.size) - zs.avail_in - 8, 8);
      if (le32(trailer) != crc) return fail(ProblemCode::doesNotInflate, Z_DATA_ERROR, "incorrect data check");
      if (le32(trailer, 4) != static_cast<std::uint32_t>(outcome.inflated + produced)) {
        return fail(ProblemCode::doesNotInflate, Z_DATA_ERROR, "incorrect length check");
      }
    }
    if (produced > 0) sink(output.data(), produced);
    outcome.inflated += produced;
  }
  outcome.ok = true;
  return outcome;
}

}  // namespace qh::package
