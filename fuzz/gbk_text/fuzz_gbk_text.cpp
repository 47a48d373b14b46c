// The GBK conversion: any bytes decode and encode back to the same bytes, and
// text made only of characters GBK holds survives encode and decode.
#include "fuzz/fuzz_check.h"
#include "platform/codepage/gbk.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qh::gbk;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  std::u16string text = decode(bytes);
  auto back = encode(text);
  FUZZ_CHECK(back.has_value());
  FUZZ_CHECK(*back == bytes);

  // A cut never ends between the two bytes of a character: the prefix decodes
  // to a prefix of the whole text.
  for (std::size_t limit : {std::size_t{0}, size / 2, size == 0 ? 0 : size - 1}) {
    std::size_t n = fitPrefix(bytes, limit);
    FUZZ_CHECK(n <= limit);
    FUZZ_CHECK(limit - n <= 1);
    std::u16string head = decode(bytes.substr(0, n));
    FUZZ_CHECK(text.compare(0, head.size(), head) == 0);
  }

  // The same input read as UTF-16 units: the characters GBK holds (the raw-byte
  // stand-ins excepted, which nobody types) survive a round trip.
  std::u16string typed;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    char16_t c = static_cast<char16_t>(data[i] | data[i + 1] << 8);
    if (c != 0 && !isRawByteCodePoint(c) && canEncode(c)) typed.push_back(c);
  }
  auto typedBytes = encode(typed);
  FUZZ_CHECK(typedBytes.has_value());
  std::size_t expectedLength = 0;
  for (char16_t c : typed) expectedLength += encodedLength(c);
  FUZZ_CHECK(typedBytes->size() == expectedLength);
  FUZZ_CHECK(decode(*typedBytes) == typed);
  return 0;
}
