/*
 * Reads the bytes of a settings file into sections and entries and answers lookups on them. parse
 * settles the encoding first, turns UTF-16 into UTF-8, then splits the text into lines and stores
 * names trimmed and values already passed through readerValue. lookUp therefore only has to match
 * names, through sameName. readBack puts the conversions between GBK and UTF-8 around lookUp and
 * mends the end of a value that was cut by GBK pairing.
 */
#include "fuzz/ini_reader/ini_model.h"

#include "platform/codepage/gbk.h"

#include <cstdint>
#include <optional>

namespace qh::fuzz {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string trim(std::string s) {
  std::size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
// The range covers the ASCII letters, so whether a byte is a letter depends on the byte before it;
// scans for pairs have to run from the start of the string.
bool trail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

std::string folded(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // A pair is copied whole, so B2 41 and B2 61 stay different names, while a lone 41 becomes 61.
    // A lead byte at the end, or before a byte that is no trail, counts as a single byte.
    if (lead(c) && i + 1 < s.size() && trail(static_cast<unsigned char>(s[i + 1]))) {
      out += s[i];
      out += s[++i];
    } else {
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
  }
  return out;
}

}  // namespace

bool sameName(const std::string& a, const std::string& b) { return folded(a) == folded(b); }

std::string readerValue(std::string raw) {
  std::string v = trim(raw);
  // Blanks inside the quotes survive, because trimming came first. The size test keeps a lone
  // quote from counting as both ends.
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
  // The cut comes after the quotes: a quoted a, NUL, b gives a, where cutting first would leave an
  // unmatched opening quote in the value.
  std::size_t nul = v.find('\0');
  if (nul != std::string::npos) v.resize(nul);
  std::size_t n = 0;
  while (n < v.size()) {
    std::size_t width = lead(static_cast<unsigned char>(v[n])) && n + 1 < v.size() &&
                                trail(static_cast<unsigned char>(v[n + 1]))
                            ? 2
                            : 1;
    // A pair that starts at offset 2046 would end at 2048, so the value stops at 2046 bytes; a
    // single byte there still fits.
    if (n + width > 2047) break;
    n += width;
  }
  v.resize(n);
  return v;
}

namespace {

// UTF-16 code units to UTF-8, or nullopt for an odd byte or a lone surrogate.
std::optional<std::string> fromUtf16(const std::string& bytes, bool bigEndian) {
  if (bytes.size() % 2) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    auto unit = [&](std::size_t at) {
      const unsigned a = static_cast<unsigned char>(bytes[at]), b = static_cast<unsigned char>(bytes[at + 1]);
      return bigEndian ? a << 8 | b : b << 8 | a;
    };
    std::uint32_t cp = unit(i);
    if (cp >= 0xDC00 && cp <= 0xDFFF) return std::nullopt;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 4 > bytes.size()) return std::nullopt;
      const std::uint32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step below skips the
      // low unit.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | cp >> 6);
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | cp >> 12);
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | cp >> 18);
      out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// Text a GBK editor writes: ASCII, and pairs of GB2312's rows (A1-F7, A1-FE).
bool gb2312Only(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) continue;
    if (c < 0xA1 || c > 0xF7 || i + 1 == bytes.size()) return false;
    const unsigned t = static_cast<unsigned char>(bytes[++i]);
    if (t < 0xA1 || t > 0xFE) return false;
  }
  return true;
}

}  // namespace

IniModel IniModel::parse(const std::string& fileBytes) {
  IniModel model;
  std::string text = fileBytes;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    model.encoding = "utf8-mark";
    text.erase(0, 3);
  } else if (text.compare(0, 2, "\xFF\xFE") == 0 || text.compare(0, 2, "\xFE\xFF") == 0) {
    const bool bigEndian = text[0] == '\xFE';
    model.encoding = bigEndian ? "utf16be" : "utf16le";
    const std::optional<std::string> decoded = fromUtf16(text.substr(2), bigEndian);
    model.validText = decoded.has_value();
    // Undecodable UTF-16 leaves no text and so no sections, but encoding still names the mark that
    // was found.
    text = decoded.value_or(std::string());
  } else {
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // Bytes that fit both encodings count as GBK: C3 A9 is valid UTF-8 but also a GB2312 pair. E4
    // B8 AD leaves AD without a partner, so it fails gb2312Only and is UTF-8 if fromUtf8 accepts
    // it.
    if (!ascii && !gb2312Only(text) && gbk::fromUtf8(text)) model.encoding = "utf8";
  }
  model.utf8 = model.encoding != "gbk";
  model.text = text;
  // Lines end at CR, LF or CR LF.
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(line);
      line.clear();
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += text[i];
    }
  }
  if (!line.empty()) lines.push_back(line);

  Section* current = nullptr;  // keys before any section belong to none
  for (const std::string& raw : lines) {
    std::string l = trim(raw);
    if (l.empty() || l[0] == ';' || l[0] == '#') continue;
    if (l[0] == '[') {
      std::size_t close = l.find(']');
      if (close == std::string::npos) continue;  // not a section line, nor a key line
      model.sections.push_back({trim(l.substr(1, close - 1)), {}});
      // push_back can move the sections, so the pointer is taken anew after each one. A bracket
      // line without a close leaves it alone, and later keys still go to the section before.
      current = &model.sections.back();
      continue;
    }
    // The first equals sign splits the line, so a=b=c has the value b=c. The line is already
    // trimmed, so a sign at 0 means an empty key.
    std::size_t eq = l.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    if (current) current->entries.push_back({trim(l.substr(0, eq)), readerValue(l.substr(eq + 1))});
  }
  return model;
}

std::optional<std::string> IniModel::lookUp(const std::string& section, const std::string& key) const {
  for (const Section& s : sections) {
    if (!sameName(s.name, section)) continue;
    for (const Entry& e : s.entries) {
      if (sameName(e.key, key)) return e.value;
    }
    return std::nullopt;  // only the first section of a name counts
  }
  return std::nullopt;
}

std::string utf8Form(const std::string& gbkBytes) { return gbk::toUtf8(gbk::decode(gbkBytes)); }

std::optional<std::string> IniModel::readBack(const std::string& section, const std::string& key) const {
  if (!utf8) return lookUp(section, key);
  std::optional<std::string> value = lookUp(utf8Form(section), utf8Form(key));
  if (!value) return std::nullopt;
  // The 2047-byte cut can end inside a character: a lead byte followed by fewer
  // continuation bytes than its form has; that part is dropped.
  std::string whole = *value;
  // readerValue cuts to 2047 bytes, or to 2046 when a pair would not fit, so a shorter value was
  // never cut. With E4 B8 at the end, one continuation byte is counted and the lead asks for three
  // bytes in all; 1 + 1 < 3, so both go. A complete E4 B8 AD stays.
  if (whole.size() >= 2046) {
    std::size_t continuations = 0;
    while (continuations < 3 && continuations < whole.size() &&
           (static_cast<unsigned char>(whole[whole.size() - 1 - continuations]) & 0xC0) == 0x80) {
      ++continuations;
    }
    if (continuations < whole.size()) {
      const auto lead = static_cast<unsigned char>(whole[whole.size() - 1 - continuations]);
      const std::size_t formLength = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (continuations + 1 < formLength) whole.resize(whole.size() - 1 - continuations);
    }
  }
  const std::optional<std::u16string> text = gbk::fromUtf8(whole);
  return text ? gbk::encode(*text) : std::nullopt;
}

}  // namespace qh::fuzz
