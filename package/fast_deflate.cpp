#include "package/fast_deflate.h"

#include <zlib.h>

#include <cstring>
#include <memory>

#ifdef QH_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace qh::package {

#ifdef QH_HAVE_LIBDEFLATE

std::uint32_t crc32Of(std::uint32_t crc, std::string_view bytes) {
  return libdeflate_crc32(crc, bytes.data(), bytes.size());
}

namespace {
struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};
}  // namespace

// libdeflate decodes in its fast loop only while at least this much input lies
// ahead (it reads ahead, never using what lies past the stream); a small stream
// is copied in front of zeros so that all of it is decoded there.
constexpr std::size_t kInputSlack = 64;
constexpr std::size_t kMaxPadded = 256 << 10;

std::optional<std::size_t> inflateWholeGzip(std::string_view input, char* output, std::size_t capacity) {
  // One per thread, kept: it holds no stream state between calls.
  thread_local const std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
      libdeflate_alloc_decompressor());
  thread_local const std::unique_ptr<char[]> padded(new char[kMaxPadded + kInputSlack]);
  if (!decompressor) return std::nullopt;
  std::string_view from = input;
  if (input.size() <= kMaxPadded) {
    input.copy(padded.get(), input.size());
    std::memset(padded.get() + input.size(), 0, kInputSlack);
    from = std::string_view(padded.get(), input.size() + kInputSlack);
  }
  std::size_t consumed = 0, produced = 0;
  // The _ex form stops at the end of the first stream, as zlib does, whatever follows it.
  if (libdeflate_gzip_decompress_ex(decompressor.get(), from.data(), from.size(), output, capacity, &consumed,
                                    &produced) != LIBDEFLATE_SUCCESS ||
      consumed > input.size()) {
    return std::nullopt;  // broken, or a stream that needs bytes past the input
  }
  return produced;
}

#else

std::uint32_t crc32Of(std::uint32_t crc, std::string_view bytes) {
  return static_cast<std::uint32_t>(crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

std::optional<std::size_t> inflateWholeGzip(std::string_view, char*, std::size_t) { return std::nullopt; }

#endif

}  // namespace qh::package
