#pragma once
// The system's own converter for code page 936, from which the GBK tables are
// built once: the C library's iconv on POSIX, MultiByteToWideChar on Windows.

#include <cstddef>

namespace qh::gbk {

class SystemCodePage {
 public:
  SystemCodePage();  // throws std::runtime_error when the system has no such converter
  ~SystemCodePage();
  SystemCodePage(const SystemCodePage&) = delete;
  SystemCodePage& operator=(const SystemCodePage&) = delete;

  // The one character that exactly these 1 or 2 bytes form; 0 when they form none.
  char32_t decode(const unsigned char* bytes, std::size_t count);

 private:
  void* converter_ = nullptr;
};

}  // namespace qh::gbk
