#pragma once
// Small MRP packages built byte by byte for tests and benchmarks: a 240-byte
// header, the file table, and each entry's record (name, size, data).

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace qh::test {

inline void putLe32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i) & 0xFF);
}

inline void putBe32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (24 - 8 * i) & 0xFF);
}

inline std::uint32_t getLe32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// A gzip stream of the bytes (level 0 stores them, for data that must not shrink).
inline std::string gzipOf(const std::string& data, int level = Z_DEFAULT_COMPRESSION) {
  z_stream zs{};
  if (deflateInit2(&zs, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  std::string out(deflateBound(&zs, static_cast<uLong>(data.size())) + 32, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

// zlib's CRC-32 of the image with bytes 84-87 as zero.
inline std::uint32_t packageCrcOf(const std::string& image) {
  std::string copy = image;
  if (copy.size() >= 88) putLe32(copy, 84, 0);
  return static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(copy.data()), static_cast<uInt>(copy.size())));
}

inline void storeCrc(std::string& image) { putLe32(image, 84, packageCrcOf(image)); }

struct EntrySpec {
  std::string name;      // without the terminating zero
  std::string contents;  // as the user would extract it
  bool gzip = true;
};

struct EntryPlace {
  std::size_t tableOffset;  // of the entry's name length in the table
  std::size_t dataOffset;
  std::size_t dataSize;
};

struct BuiltPackage {
  std::string image;
  std::vector<EntryPlace> places;
};

// A well-formed package: signature, table end at 4, size at 8, header length 240 at
// 12, header values with agreeing big-endian copies, platform byte, valid CRC.
inline BuiltPackage buildPackage(const std::vector<EntrySpec>& entries, unsigned char platform = 1) {
  BuiltPackage built;
  std::string& b = built.image;
  b.assign(240, '\0');
  b.replace(0, 4, "MRPG");
  b.replace(16, 8, "game.mrp");
  b.replace(28, 5, "Shown");
  b.replace(52, 3, "C-1");
  putLe32(b, 68, 203103);
  putLe32(b, 72, 258);
  b.replace(88, 6, "Author");
  b.replace(128, 4, "a\r\nb");
  putBe32(b, 192, 203103);
  putBe32(b, 196, 258);
  b[208] = static_cast<char>(platform);
  putLe32(b, 12, 240);

  std::vector<std::string> stored;
  std::size_t tableSize = 0;
  for (const EntrySpec& e : entries) {
    stored.push_back(e.gzip ? gzipOf(e.contents) : e.contents);
    tableSize += 4 + e.name.size() + 1 + 12;
  }
  const std::size_t tableEnd = 240 + tableSize;
  std::size_t data = tableEnd;
  std::string table;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string name = entries[i].name + '\0';
    const std::size_t dataOffset = data + 8 + name.size();
    built.places.push_back({240 + table.size(), dataOffset, stored[i].size()});
    std::string entry(4, '\0');
    putLe32(entry, 0, static_cast<std::uint32_t>(name.size()));
    entry += name;
    entry.append(12, '\0');
    putLe32(entry, 4 + name.size(), static_cast<std::uint32_t>(dataOffset));
    putLe32(entry, 8 + name.size(), static_cast<std::uint32_t>(stored[i].size()));
    table += entry;
    data = dataOffset + stored[i].size();
  }
  b += table;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string name = entries[i].name + '\0';
    std::string record(4, '\0');
    putLe32(record, 0, static_cast<std::uint32_t>(name.size()));
    record += name;
    record.append(4, '\0');
    putLe32(record, 4 + name.size(), static_cast<std::uint32_t>(stored[i].size()));
    b += record + stored[i];
  }
  putLe32(b, 4, static_cast<std::uint32_t>(tableEnd - 8));
  putLe32(b, 8, static_cast<std::uint32_t>(b.size()));
  storeCrc(b);
  return built;
}

// Two gzip entries and one stored entry.
inline BuiltPackage typicalPackage() {
  return buildPackage({{"start.mr", std::string(3000, 'x') + "code", true},
                       {"logo.bmp", "BM picture bytes", true},
                       {"readme.txt", "stored as it is", false}});
}

}  // namespace qh::test
