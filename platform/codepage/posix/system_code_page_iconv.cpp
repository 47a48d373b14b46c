// Code page 936 through the C library's iconv.
#include "platform/codepage/system_code_page.h"

#include "platform/codepage/gbk.h"

#include <iconv.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace qh::gbk {

namespace {
iconv_t handle(void* converter) { return static_cast<iconv_t>(converter); }
}  // namespace

SystemCodePage::SystemCodePage() {
  iconv_t cd = iconv_open("UTF-32LE", "CP936");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("code page 936 converter is not available");
  converter_ = cd;
}

SystemCodePage::~SystemCodePage() { iconv_close(handle(converter_)); }

char32_t SystemCodePage::decode(const unsigned char* bytes, std::size_t count) {
  char32_t out[4];
  char* ip = reinterpret_cast<char*>(const_cast<unsigned char*>(bytes));
  std::size_t il = count;
  char* op = reinterpret_cast<char*>(out);
  std::size_t ol = sizeof out;
  iconv(handle(converter_), nullptr, nullptr, nullptr, nullptr);
  if (iconv(handle(converter_), &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || il != 0) return 0;
  if (sizeof out - ol != sizeof(char32_t)) return 0;
  return out[0];
}

// All pairs in one call, each followed by a space, so that building the tables
// costs little at every start (quillhaven-cli starts often).
std::vector<char32_t> SystemCodePage::decodeAllPairs() {
  iconv_t cd = handle(converter_);
  std::string input;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (!isTrailByte(static_cast<unsigned char>(trail))) continue;
      input += static_cast<char>(lead);
      input += static_cast<char>(trail);
      input += ' ';
    }
  }
  std::vector<char32_t> result;
  result.reserve(input.size() / 3);
  std::vector<char32_t> out(input.size() * 2);
  std::size_t pos = 0;  // start of the current pair in input
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  while (pos < input.size()) {
    char* ip = &input[pos];
    std::size_t il = input.size() - pos;
    char* op = reinterpret_cast<char*>(out.data());
    std::size_t ol = out.size() * sizeof(char32_t);
    const std::size_t rc = iconv(cd, &ip, &il, &op, &ol);
    const std::size_t produced = (out.size() * sizeof(char32_t) - ol) / sizeof(char32_t);
    // Whole triples converted: each must be one character and the space.
    const std::size_t consumedEnd = static_cast<std::size_t>(ip - input.data());
    std::size_t k = 0;
    for (; pos + 3 <= consumedEnd; pos += 3) {
      if (k + 1 < produced && out[k + 1] == U' ') {
        result.push_back(out[k]);
        k += 2;
      } else {
        // Out of step: leave this and every later pair to be asked alone.
        result.resize(input.size() / 3, 0);
        return result;
      }
    }
    if (rc != static_cast<std::size_t>(-1)) break;
    // The converter stopped inside or at a pair it refuses: that pair is no character.
    result.push_back(0);
    pos += 3;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  result.resize(input.size() / 3, 0);
  return result;
}

}  // namespace qh::gbk
