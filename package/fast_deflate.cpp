#include "package/fast_deflate.h"

#include <zlib.h>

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

std::optional<std::size_t> inflateWholeGzip(std::string_view input, char* output, std::size_t capacity) {
  // One per thread, kept: it holds no stream state between calls.
  thread_local const std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
      libdeflate_alloc_decompressor());
  if (!decompressor) return std::nullopt;
  std::size_t consumed = 0, produced = 0;
  // The _ex form stops at the end of the first stream, as zlib does, whatever follows it.
  if (libdeflate_gzip_decompress_ex(decompressor.get(), input.data(), input.size(), output, capacity, &consumed,
                                    &produced) != LIBDEFLATE_SUCCESS) {
    return std::nullopt;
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
