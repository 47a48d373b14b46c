// What the user types into find and go-to, on arbitrary text: hex pairs and
// offsets against plain models, and text turned into GBK bytes that decode
// back to the same text.
#include "fuzz/fuzz_check.h"
#include "fuzz/hex_pairs_model.h"
#include "platform/codepage/gbk.h"
#include "model/hex/find_query.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using qh::fuzz::hexValue;

// Pairs of hex digits; spaces only between pairs.
std::optional<std::string> hexModel(const std::string& s) {
  return qh::fuzz::hexPairsModel(s, [](char c) { return c == ' '; });
}

// Trimmed of spaces: decimal digits, or "0x"/"0X" and hex digits; within 64 bits.
std::optional<std::uint64_t> offsetModel(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  std::string t = s.substr(first, s.find_last_not_of(' ') - first + 1);
  int base = 10;
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    base = 16;
    t = t.substr(2);
  }
  for (const char c : t) {
    const int v = hexValue(c);
    if (v < 0 || v >= base) return std::nullopt;
  }
  errno = 0;
  const unsigned long long value = std::strtoull(t.c_str(), nullptr, base);
  if (errno == ERANGE) return std::nullopt;
  return static_cast<std::uint64_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(qh::hex::bytesFromHexText(text) == hexModel(text));
  FUZZ_CHECK(qh::hex::offsetFromText(text) == offsetModel(text));

  const std::optional<std::string> gbk = qh::hex::bytesFromText(text);
  const std::optional<std::u16string> typed = qh::gbk::fromUtf8(text);
  FUZZ_CHECK(!gbk || (typed && !typed->empty() && !gbk->empty()));
  bool raw = false;
  if (typed) {
    for (const char16_t c : *typed) raw = raw || qh::gbk::isRawByteCodePoint(c);
  }
  // Raw bytes kept as code points may pair with what follows; other text comes back whole.
  if (gbk && !raw) FUZZ_CHECK(qh::gbk::decode(*gbk) == *typed);
  return 0;
}
