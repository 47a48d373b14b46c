#include "header/value_preparation.h"

#include <cstdio>

#include "header/conversions.h"
#include "platform/codepage/gbk.h"

namespace qh::header {

namespace {

// The window's description box keeps its lines apart with CR LF; a description
// given on several lines is stored the same way.
std::u16string withCrLfLineBreaks(const std::u16string& text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += u"\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

// The first character of the text that GBK has no form for, as "'X' (U+XXXX)".
std::string firstUnencodable(const std::u16string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    std::size_t units = 1;
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      units = 2;
    }
    if (!gbk::canEncode(cp)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
      return "'" + gbk::toUtf8(text.substr(i, units)) + "' (" + code + ")";
    }
    i += units - 1;
  }
  return "a character";
}

PreparedValue problem(ValueProblem p) {
  PreparedValue v;
  v.problem = std::move(p);
  return v;
}

PreparedValue prepareText(Member member, const std::string& utf8, bool truncate) {
  std::optional<std::u16string> text = gbk::fromUtf8(utf8);
  if (!text) return problem({ValueProblem::Kind::notUtf8});
  if (member == Member::description) *text = withCrLfLineBreaks(*text);
  std::optional<std::string> bytes = gbk::encode(*text);
  if (!bytes) return problem({ValueProblem::Kind::notGbk, firstUnencodable(*text)});
  const std::size_t width = textFieldWidth(member);
  if (bytes->size() > width) {
    if (!truncate) return problem({ValueProblem::Kind::tooLong, {}, bytes->size(), width});
    std::size_t keep = gbk::fitPrefix(*bytes, width);
    // A line break is one thing to the reader: never keep its CR without its LF.
    if (keep > 0 && (*bytes)[keep - 1] == '\r' && keep < bytes->size() && (*bytes)[keep] == '\n') --keep;
    bytes->resize(keep);
  }
  PreparedValue v;
  v.bytes = std::move(bytes);
  return v;
}

}  // namespace

std::size_t textFieldWidth(Member member) {
  for (const HeaderPlace& place : kHeaderPlaces) {
    if (place.member == member && place.kind == PlaceKind::Text) return place.width;
  }
  return 0;
}

bool isTextMember(Member member) { return textFieldWidth(member) != 0; }

PreparedValue prepareValue(Member member, const std::string& utf8, bool truncate) {
  if (isTextMember(member)) return prepareText(member, utf8, truncate);
  if (!tryParseInt32(utf8, nullptr)) return problem({ValueProblem::Kind::notNumber});
  PreparedValue v;
  v.bytes = utf8;
  return v;
}

}  // namespace qh::header
