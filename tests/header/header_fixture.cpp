/*
 * Makes and inspects the bytes of the header tests: a file is filled with nonzero bytes, values
 * are planted in it, and the result is checked by place or shown as hex.
 */
#include "tests/header/header_fixture.h"

#include "header/conversions.h"
#include "header/header_layout.h"

#include <cstdio>

namespace qh::test {

std::string filler(std::size_t size) {
  std::string bytes(size, '\0');
  // Runs from A0 to FE and starts over: index 94 gives FE, index 95 gives A0 again.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(0xA0 + i % 0x5F);  // never zero
  return bytes;
}

std::string with(std::string bytes, std::size_t offset, const std::string& value) {
  // Grow first: replace throws when the offset lies past the end of the string.
  if (bytes.size() < offset + value.size()) bytes.resize(offset + value.size(), '\0');
  bytes.replace(offset, value.size(), value);
  return bytes;
}

bool inHeaderPlace(std::size_t offset) {
  for (const auto& place : qh::header::kHeaderPlaces) {
    if (offset >= place.offset && offset < place.offset + place.width) return true;
  }
  return false;
}

std::string hex(const std::string& bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    char cell[4];
    std::snprintf(cell, sizeof cell, "%02X", b);
    if (!out.empty()) out += ' ';
    out += cell;
  }
  return out;
}

qh::header::MrpHeaderFields sampleFields() {
  qh::header::MrpHeaderFields f;
  f.displayName = "Display";
  f.internalName = "game.mrp";
  f.code = "CODE-0001";
  f.appId = "203103";
  f.version = "258";
  f.author = "Author Name";
  f.description = "Line one\r\nLine two";
  return f;
}

}  // namespace qh::test
