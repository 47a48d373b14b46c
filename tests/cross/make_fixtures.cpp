// Writes the MRP files that the Linux and the Windows quillhaven-cli are both
// run on (compare.sh): typical headers, every GBK byte pair, bytes that are no
// GBK character, the user-defined areas, number extremes, short files and names
// that need more than ASCII; whole packages with entries, good and damaged.
//   make_cross_fixtures FOLDER
#include "tests/support/package_builder.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Field {
  std::size_t offset;
  std::size_t width;
};

// The five text places, in the order the pairs fill them.
const std::vector<Field> kTextFields = {{28, 22}, {16, 12}, {52, 16}, {88, 38}, {128, 62}};

// Starts with the package signature "MRPG"; every other byte outside the
// places is non-zero.
std::string baseImage(std::size_t size) {
  std::string b(size, '\0');
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<char>(0x30 + i % 40);
  b.replace(0, 4, "MRPG");
  return b;
}

void put(std::string& image, std::size_t offset, std::size_t width, const std::string& bytes) {
  std::string field = bytes;
  field.resize(width, '\0');
  image.replace(offset, width, field);
}

void putNumber(std::string& image, std::size_t offset, std::uint32_t v) {
  image.replace(offset, 4, std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                                       static_cast<char>(v >> 24)});
}

std::string header(const std::vector<std::string>& texts, std::uint32_t appId, std::uint32_t version,
                   std::size_t size = 240) {
  std::string b = baseImage(size < 200 ? 200 : size);
  for (std::size_t i = 0; i < kTextFields.size(); ++i) {
    put(b, kTextFields[i].offset, kTextFields[i].width, i < texts.size() ? texts[i] : std::string());
  }
  putNumber(b, 68, appId);
  putNumber(b, 72, version);
  return b.substr(0, size);
}

void write(const std::string& folder, const std::string& name, const std::string& bytes) {
  std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::perror(name.c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_cross_fixtures FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];

  // "贪吃蛇" and friends in GBK; a description on two lines.
  write(folder, "typical.mrp",
        header({"\xCC\xB0\xB3\xD4\xC9\xDF", "snake.mrp", "xl0001", "\xB7\xE7\xB5\xC4\xD3\xB0\xD7\xD3",
                "\xD7\xF7\xC6\xB7\r\nline 2"},
               203103, 258));
  write(folder, "raw-bytes.mrp", header({"\xFF\x80\xD6\xD0\x81", "\xA1", "\x81\x7F", "\xFE\xFF\xFE", "\x80"}, 1, 2));
  // The user-defined areas: AAA1-AFFE, F8A1-FEFE, A140-A7A0.
  write(folder, "user-defined.mrp",
        header({"\xAA\xA1\xAF\xFE", "\xF8\xA1\xFE\xFE", "\xA1\x40\xA7\xA0", "\xAB\xB0 \xFA\xC0", "\xA3\x80\xA5\x60"}, 3,
               4));
  write(folder, "numbers-extreme.mrp", header({"n"}, 0x80000000u, 0x7FFFFFFFu));
  write(folder, "numbers-minus-one.mrp", header({"m"}, 0xFFFFFFFFu, 0));
  write(folder, "full-width-texts.mrp",
        header({std::string(22, 'D'), std::string(12, 'I'), std::string(16, 'C'), std::string(38, 'A'),
                std::string(62, 'E')},
               5, 6));
  for (std::size_t size : {0u, 49u, 50u, 100u, 189u, 190u}) {
    write(folder, "short-" + std::to_string(size) + ".mrp", header({"short", "s.mrp"}, 7, 8, size));
  }
  write(folder, "\xE5\x90\x8D\xE5\xAD\x97 with spaces.mrp", header({"name"}, 9, 10));

  // Whole packages: entries gzipped and stored, GBK names, a wrong CRC, a cut file.
  const qh::test::BuiltPackage typical = qh::test::typicalPackage();
  write(folder, "package-typical.mrp", typical.image);
  write(folder, "package-gbk-names.mrp",
        qh::test::buildPackage({{"\xCD\xBC\xC6\xAC.bmp", "picture"}, {"\xFF\x80raw.txt", "raw name", false}}).image);
  std::string wrongCrc = typical.image;
  qh::test::putLe32(wrongCrc, 84, 0x12345678u);
  write(folder, "package-wrong-crc.mrp", wrongCrc);
  write(folder, "package-cut.mrp", typical.image.substr(0, typical.image.size() - 100));

  // Every lead byte with every second byte, 75 pairs to a file.
  std::vector<std::string> pairs;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      pairs.push_back(std::string{static_cast<char>(lead), static_cast<char>(trail)});
    }
  }
  std::size_t next = 0;
  for (int file = 0; next < pairs.size(); ++file) {
    std::vector<std::string> texts;
    for (const Field& f : kTextFields) {
      std::string text;
      while (text.size() + 2 <= f.width && next < pairs.size()) text += pairs[next++];
      texts.push_back(text);
    }
    char name[32];
    std::snprintf(name, sizeof name, "pairs-%03d.mrp", file);
    write(folder, name, header(texts, static_cast<std::uint32_t>(file), 0));
  }
  return 0;
}
