#pragma once
// The CRC-32 and whole-buffer gzip inflation of libdeflate where the build has it
// (Debian's libdeflate-dev): several times faster than zlib on the small entries
// most packages hold, and the checksum many times faster. Where it is missing
// (the Windows build), zlib does both. Results are the same either way: the fast
// inflation only confirms good entries, and anything it refuses goes to zlib's
// streaming inflation, which words the problem.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qh::package {

// zlib's CRC-32, continued from `crc` (0 to start).
std::uint32_t crc32Of(std::uint32_t crc, std::string_view bytes);

// Inflates the whole gzip stream at the start of `input` into `output`, and checks
// its trailer's CRC and size. Returns how many bytes came out, or nullopt when the
// stream does not inflate whole and good inside `input` (broken, cut short, or more
// output than `capacity`), and also when no fast inflater is built in: the caller
// then inflates it the slow way.
std::optional<std::size_t> inflateWholeGzip(std::string_view input, char* output, std::size_t capacity);

}  // namespace qh::package
