// Code page 936 through the C library's iconv.
#include "platform/codepage/system_code_page.h"

#include <iconv.h>

#include <stdexcept>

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

}  // namespace qh::gbk
