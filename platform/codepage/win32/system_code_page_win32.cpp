// Code page 936 through MultiByteToWideChar, refusing what is not one valid
// character (MB_ERR_INVALID_CHARS), as iconv does on POSIX.
#include "platform/codepage/system_code_page.h"

#include <windows.h>

namespace qh::gbk {

SystemCodePage::SystemCodePage() = default;
SystemCodePage::~SystemCodePage() = default;

char32_t SystemCodePage::decode(const unsigned char* bytes, std::size_t count) {
  wchar_t out[4];
  const int n = ::MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes),
                                      static_cast<int>(count), out, 4);
  return n == 1 ? static_cast<char32_t>(out[0]) : 0;
}

// Each pair is asked alone; MultiByteToWideChar is quick enough for that.
std::vector<char32_t> SystemCodePage::decodeAllPairs() { return {}; }

}  // namespace qh::gbk
