#pragma once
// MRP files for the tests, built byte by byte from the header layout.

#include <cstdint>
#include <string>

namespace qh::test {

// Every byte distinct from its neighbours, so a stray write shows.
inline std::string patternBytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  return bytes;
}

// A text field: the text, then zero bytes to the field's width.
inline void putText(std::string& file, std::size_t offset, std::size_t width, const std::string& text) {
  std::string field = text.substr(0, width);
  field.resize(width, '\0');
  file.replace(offset, width, field);
}

inline void putLittleEndian(std::string& file, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline void putBigEndian(std::string& file, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<char>((value >> (8 * (3 - i))) & 0xFF);
}

struct HeaderValues {
  std::string displayName, internalName, code;
  std::int32_t appId, version;
  std::string author, description;
};

// The seven values where the reader finds them; everything else keeps the pattern
// (the mirrors too, so they disagree with the numbers until a save).
inline std::string mrpFile(const HeaderValues& v, std::size_t size = 240) {
  std::string file = patternBytes(size);
  putText(file, 28, 22, v.displayName);
  putText(file, 16, 12, v.internalName);
  putText(file, 52, 16, v.code);
  putLittleEndian(file, 68, static_cast<std::uint32_t>(v.appId));
  putLittleEndian(file, 72, static_cast<std::uint32_t>(v.version));
  if (size >= 126) putText(file, 88, 38, v.author);
  if (size >= 190) putText(file, 128, 62, v.description);
  return file;
}

// A file as a save of these values leaves it: the nine places written, nothing else.
inline std::string savedFile(std::string file, const HeaderValues& v) {
  putText(file, 28, 22, v.displayName);
  putText(file, 16, 12, v.internalName);
  putText(file, 52, 16, v.code);
  putLittleEndian(file, 68, static_cast<std::uint32_t>(v.appId));
  putBigEndian(file, 192, static_cast<std::uint32_t>(v.appId));
  putLittleEndian(file, 72, static_cast<std::uint32_t>(v.version));
  putBigEndian(file, 196, static_cast<std::uint32_t>(v.version));
  putText(file, 88, 38, v.author);
  putText(file, 128, 62, v.description);
  return file;
}

inline const HeaderValues kSnake{"Snake", "snake.mrp", "00AB", 203103, 258, "Morwen", "eat\nand grow"};

}  // namespace qh::test
