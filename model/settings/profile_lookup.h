#pragma once
// Finding one value in the bytes of a settings file, as the Windows profile
// reader gives it back.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qh::profile {

// The longest value the reader gives back, in bytes (the Windows reader's 2048-byte
// buffer less its terminating zero).
inline constexpr std::size_t kMaxValueBytes = 2047;

// The value of `key` in `section` of the file `fileBytes` (GBK), or nullopt when
// the section or the key is missing. Blanks around the value and one pair of
// enclosing quotes (double or single) are removed; a longer value is cut to
// kMaxValueBytes without splitting a double-byte character.
std::optional<std::string> lookUpValue(const std::string& fileBytes, std::string_view section, std::string_view key);

}  // namespace qh::profile
