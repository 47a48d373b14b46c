// What a paste into the hex view puts in, on arbitrary clipboard text: hex
// pairs against a plain model, any other text as GBK bytes that decode back to
// it, and what a copy puts out pasted back byte for byte.
#include "fuzz/fuzz_check.h"
#include "fuzz/hex_pairs_model.h"
#include "platform/codepage/gbk.h"
#include "model/hex/hex_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// At least one pair of hex digits; white space only between pairs.
std::optional<std::string> pairsModel(std::string_view s) {
  return qh::fuzz::hexPairsModel(s, isSpace);
}

// Every character of the text has a GBK form (surrogate pairs taken as one).
bool gbkHoldsAll(const std::u16string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (!qh::gbk::canEncode(cp)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> pasted = qh::hex::bytesFromClipboardText(text);

  if (const std::optional<std::string> pairs = pairsModel(text)) {
    FUZZ_CHECK(pasted == pairs);
  } else {
    const std::optional<std::u16string> typed = qh::gbk::fromUtf8(text);
    // Text that is not UTF-8, or that GBK cannot hold, pastes nothing; any other
    // text pastes its GBK bytes.
    FUZZ_CHECK(pasted.has_value() == (typed.has_value() && gbkHoldsAll(*typed)));
    if (pasted) {
      FUZZ_CHECK(pasted->empty() == text.empty());
      bool raw = false;
      for (const char16_t c : *typed) raw = raw || qh::gbk::isRawByteCodePoint(c);
      // Raw bytes kept as code points may pair with what follows; other text comes back whole.
      if (!raw) FUZZ_CHECK(qh::gbk::decode(*pasted) == *typed);
    }
  }

  // A copy of any bytes, pasted back, gives the same bytes.
  if (size > 0) {
    const std::string copied = qh::hex::hexPairsText(text);
    FUZZ_CHECK(copied.size() == 3 * size - 1);
    FUZZ_CHECK(qh::hex::bytesFromClipboardText(copied) == text);
  }
  return 0;
}
