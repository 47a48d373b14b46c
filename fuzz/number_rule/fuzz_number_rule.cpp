// The number rule on arbitrary text, against a plain model built from the
// standard library's own conversions.
#include "fuzz/fuzz_check.h"
#include "header/conversions.h"
#include "platform/os/errors.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isDec(char c) { return c >= '0' && c <= '9'; }

std::optional<std::int32_t> model(const std::string& s) {
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string::npos) return std::nullopt;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  std::string rest = s.substr(i);
  bool hex = false;
  // At most one prefix is taken: the break makes $x1F fail on its x. A prefix with nothing after
  // it is not stripped, so a lone $ fails the digit check below. The sign comes before the prefix,
  // as in -$10, which is -16.
  for (const char* prefix : {"0x", "0X", "$", "x", "X"}) {
    std::string p(prefix);
    if (rest.compare(0, p.size(), p) == 0 && rest.size() > p.size()) {
      hex = true;
      rest = rest.substr(p.size());
      break;
    }
  }
  if (rest.empty()) return std::nullopt;
  for (char c : rest)
    if (!(hex ? isHex(c) : isDec(c))) return std::nullopt;
  // Leading zeros do not count towards the length limits. For all zeros the search gives npos, min
  // turns that into the size, and the empty digits then mean 0.
  std::string digits = rest.substr(std::min(rest.find_first_not_of('0'), rest.size()));
  if (hex) {
    if (digits.size() > 8) return std::nullopt;
    std::uint32_t v = digits.empty() ? 0 : static_cast<std::uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
    // Hex covers all 32 bits and wraps: $FFFFFFFF is -1 and -$FFFFFFFF is 1. Negating while
    // unsigned avoids signed overflow for 80000000.
    return static_cast<std::int32_t>(negative ? 0u - v : v);
  }
  if (digits.size() > 10) return std::nullopt;
  long long v = digits.empty() ? 0 : std::strtoll(digits.c_str(), nullptr, 10);
  // Ten digits always fit a long long. Negating before the range check lets -2147483648 through
  // while 2147483648 is refused.
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<std::int32_t> expected = model(text);
  std::int32_t value = 0;
  bool ok = qh::header::tryParseInt32(text, &value);
  FUZZ_CHECK(ok == expected.has_value());
  if (ok) {
    FUZZ_CHECK(value == *expected);
    FUZZ_CHECK(qh::header::parseInt32(std::to_string(value)) == value);
  } else {
    try {
      qh::header::parseInt32(text);
      // Reached only when parseInt32 returns instead of throwing.
      FUZZ_CHECK(false);
    } catch (const qh::header::ConvertError& e) {
      FUZZ_CHECK(e.text() == text);
      // what() is a C string: it ends at the first zero byte of the text.
      const std::string message = "'" + text + "' is not a valid integer value";
      FUZZ_CHECK(std::string(e.what()) == message.substr(0, message.find('\0')));
    }
  }
  return 0;
}
