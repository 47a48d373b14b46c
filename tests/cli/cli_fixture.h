#pragma once
// A small well-formed MRP header image for the command-line tests, built byte by byte.

#include <string>

namespace qh::test {

// 240 bytes: display name "Shown", internal name "game.mrp", code "C-1", App ID 203103,
// version 258 (mirrors agreeing), author "作者" (GBK), description "a" CR LF "b";
// it starts with "MRPG", and every byte outside the nine places is non-zero.
inline std::string mrpImage() {
  std::string b(240, '\0');
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>(0x30 + i % 40);
  auto put = [&](std::size_t offset, std::size_t width, const std::string& bytes) {
    std::string field = bytes;
    field.resize(width, '\0');
    b.replace(offset, width, field);
  };
  b.replace(0, 4, "MRPG");
  put(16, 12, "game.mrp");
  put(28, 22, "Shown");
  put(52, 16, "C-1");
  put(68, 4, std::string("\x5F\x19\x03\x00", 4));
  put(72, 4, std::string("\x02\x01\x00\x00", 4));
  put(88, 38, "\xD7\xF7\xD5\xDF");
  put(128, 62, "a\r\nb");
  put(192, 4, std::string("\x00\x03\x19\x5F", 4));
  put(196, 4, std::string("\x00\x00\x01\x02", 4));
  return b;
}

}  // namespace qh::test
