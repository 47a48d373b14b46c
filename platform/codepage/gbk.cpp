// GBK tables built once from the system's code page 936 converter.
#include "platform/codepage/gbk.h"

#include "platform/codepage/system_code_page.h"

#include <array>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace qh::gbk {
namespace {

struct Tables {
  // single[b] for b in 0x80..0xFF: code point or 0 when the byte is no character by itself
  std::array<char16_t, 128> single{};
  // pair[(lead-0x81)*256 + trail]: code point or 0
  std::vector<char16_t> pair = std::vector<char16_t>(126 * 256, 0);
  // code point -> bytes (1 or 2), canonical forms only; 0 for none. A flat table:
  // filling a hash map of 22,000 entries took most of every program start.
  std::vector<std::uint16_t> toBytes = std::vector<std::uint16_t>(0x10000, 0);
};

// Windows decodes the user-defined areas of code page 936 (AAA1-AFFE, F8A1-FEFE,
// A140-A7A0) to private-use characters, where the C library's converter refuses
// them. Such bytes stay raw bytes on every system, so that a file reads the same
// everywhere and the private-use range stays free for kRawByteBase.
bool isPrivateUse(char32_t cp) { return cp >= 0xE000 && cp <= 0xF8FF; }

bool unusable(char32_t cp) {
  return cp == 0 || cp > 0xFFFF || isRawByteCodePoint(cp) || (cp >= 0xD800 && cp <= 0xDFFF) || isPrivateUse(cp);
}

Tables buildTables() {
  SystemCodePage codePage;
  Tables t;
  for (int b = 0x80; b <= 0xFF; ++b) {
    unsigned char in[1] = {static_cast<unsigned char>(b)};
    char32_t cp = codePage.decode(in, 1);
    if (unusable(cp)) continue;
    if (t.toBytes[cp] != 0) continue;
    t.single[b - 0x80] = static_cast<char16_t>(cp);
    t.toBytes[cp] = static_cast<std::uint16_t>(b);
  }
  // All pairs go through the converter in one call, each followed by a space, so
  // that building the tables costs little at every start (quillhaven-cli starts
  // often). A pair that does not come out as exactly one character is asked again
  // on its own, which gives the same answer as asking every pair alone.
  const std::vector<char32_t> bulk = codePage.decodeAllPairs();
  std::size_t at = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (!isTrailByte(static_cast<unsigned char>(trail))) continue;
      unsigned char in[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
      char32_t cp = at < bulk.size() ? bulk[at] : 0;
      ++at;
      if (cp == 0) cp = codePage.decode(in, 2);
      if (cp < 0x80 || unusable(cp)) continue;
      // A code point reached from two byte pairs keeps only its first pair as a
      // character; the other pair stays raw bytes so that it round-trips.
      if (t.toBytes[cp] != 0) continue;
      t.toBytes[cp] = static_cast<std::uint16_t>(lead << 8 | trail);
      t.pair[(lead - 0x81) * 256 + trail] = static_cast<char16_t>(cp);
    }
  }
  return t;
}

const Tables& tables() {
  static const Tables t = buildTables();
  return t;
}

// ASCII needs no table; building them costs more than most runs of the command
// line spend on their files, so they are built at the first byte that needs them.
bool isAscii(std::string_view bytes) {
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool isAscii(std::u16string_view text) {
  for (char16_t c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::u16string decode(std::string_view bytes) {
  if (isAscii(bytes)) return std::u16string(bytes.begin(), bytes.end());
  const Tables& t = tables();
  std::u16string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    if (isLeadByte(b) && i + 1 < bytes.size()) {
      auto trail = static_cast<unsigned char>(bytes[i + 1]);
      char16_t cp = t.pair[(b - 0x81) * 256 + trail];
      if (cp != 0) {
        out.push_back(cp);
        i += 2;
        continue;
      }
    }
    char16_t single = t.single[b - 0x80];
    out.push_back(single != 0 ? single : static_cast<char16_t>(kRawByteBase + (b - 0x80)));
    ++i;
  }
  return out;
}

std::size_t encodedLength(char32_t cp) {
  if (cp < 0x80) return 1;
  if (isRawByteCodePoint(cp)) return 1;
  if (cp > 0xFFFF) return 0;
  const std::uint16_t bytes = tables().toBytes[cp];
  if (bytes == 0) return 0;
  return bytes > 0xFF ? 2 : 1;
}

bool canEncode(char32_t cp) { return encodedLength(cp) != 0; }

std::optional<std::string> encode(std::u16string_view text) {
  if (isAscii(text)) return std::string(text.begin(), text.end());
  const Tables& t = tables();
  std::string out;
  out.reserve(text.size() * 2);
  for (char16_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (isRawByteCodePoint(c)) {
      out.push_back(static_cast<char>(0x80 + (c - kRawByteBase)));
    } else {
      const std::uint16_t bytes = t.toBytes[c];
      if (bytes == 0) return std::nullopt;
      if (bytes > 0xFF) out.push_back(static_cast<char>(bytes >> 8));
      out.push_back(static_cast<char>(bytes & 0xFF));
    }
  }
  return out;
}

std::size_t fitPrefix(std::string_view bytes, std::size_t maxBytes) {
  if (bytes.size() <= maxBytes) return bytes.size();
  if (isAscii(bytes.substr(0, maxBytes))) return maxBytes;
  const Tables& t = tables();
  std::size_t i = 0;
  while (i < maxBytes) {
    auto b = static_cast<unsigned char>(bytes[i]);
    bool pairHere = isLeadByte(b) && i + 1 < bytes.size() &&
                    t.pair[(b - 0x81) * 256 + static_cast<unsigned char>(bytes[i + 1])] != 0;
    if (!pairHere) {
      ++i;
      continue;
    }
    if (i + 2 > maxBytes) break;
    i += 2;
  }
  return i;
}

std::optional<std::u16string> fromUtf8(std::string_view s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    char32_t cp;
    std::size_t n;
    if (b < 0x80) { cp = b; n = 1; }
    else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; n = 2; }
    else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; n = 3; }
    else if ((b & 0xF8) == 0xF0) { cp = b & 0x07; n = 4; }
    else return std::nullopt;
    if (i + n > s.size()) return std::nullopt;
    for (std::size_t k = 1; k < n; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return std::nullopt;
      cp = cp << 6 | (c & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += n;
  }
  return out;
}

namespace {
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | cp >> 6));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | cp >> 12));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | cp >> 18));
    out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}
}  // namespace

std::string toUtf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    appendUtf8(out, cp);
  }
  return out;
}

namespace {
void appendEscaped(std::string& out, unsigned value) {
  static const char* kHex = "0123456789ABCDEF";
  out += "\\x";
  out.push_back(kHex[value >> 4 & 0xF]);
  out.push_back(kHex[value & 0xF]);
}
}  // namespace

std::string gbkNameForDisplay(std::string_view bytes) {
  std::string out;
  for (char16_t c : decode(bytes)) {
    if (isRawByteCodePoint(c)) {
      appendEscaped(out, 0x80 + (c - kRawByteBase));
    } else if (c < 0x20 || c == 0x7F) {
      appendEscaped(out, c);
    } else {
      appendUtf8(out, c);
    }
  }
  return out;
}

std::string gbkToUtf8(std::string_view bytes, bool escapeRaw) {
  if (isAscii(bytes)) return std::string(bytes);
  std::string out;
  for (char16_t c : decode(bytes)) {
    if (isRawByteCodePoint(c)) {
      if (escapeRaw) {
        appendEscaped(out, 0x80 + (c - kRawByteBase));
      } else {
        appendUtf8(out, 0xFFFD);
      }
    } else {
      appendUtf8(out, c);
    }
  }
  return out;
}

}  // namespace qh::gbk
