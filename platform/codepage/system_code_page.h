#pragma once
// The system's own converter for code page 936, from which the GBK tables are
// built once: the C library's iconv on POSIX, MultiByteToWideChar on Windows.

#include <cstddef>
#include <vector>

namespace qh::gbk {

class SystemCodePage {
 public:
  SystemCodePage();  // throws std::runtime_error when the system has no such converter
  ~SystemCodePage();
  SystemCodePage(const SystemCodePage&) = delete;
  SystemCodePage& operator=(const SystemCodePage&) = delete;

  // The one character that exactly these 1 or 2 bytes form; 0 when they form none.
  char32_t decode(const unsigned char* bytes, std::size_t count);

  // Every lead byte 81-FE with every second byte 40-FE but 7F, in that order,
  // decoded as decode() would, in as few calls as the system allows; 0 where a
  // pair did not come out as one character (ask decode() for those). Shorter
  // than the table (or empty) where the rest is left to decode().
  std::vector<char32_t> decodeAllPairs();

 private:
  void* converter_ = nullptr;
};

}  // namespace qh::gbk
