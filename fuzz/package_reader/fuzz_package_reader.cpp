// The package reader against a plain model of the format. An input is either a
// file image as it is, or (first byte 0x80 or above) a recipe that builds a package with a
// random table and then damages it: truncation, overlapping data, huge name
// lengths, broken gzip. Checked: the entries and whether the table could be
// walked, the CRC with and without an overlay, and every gzip entry's inflation
// (bounded, and equal to zlib's own one-shot result when it succeeds).
#include "fuzz/fuzz_check.h"
#include "package/entry_inflate.h"
#include "package/package_crc.h"
#include "package/package_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::uint32_t modelLe32(const std::string& b, std::uint64_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::uint64_t>(i)]);
  return v;
}

void modelPut32(std::string& b, std::uint64_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::uint64_t>(i)] = static_cast<char>(v >> (8 * i));
}

struct ModelEntry {
  std::string name;
  std::uint32_t offset, size;
};

struct Model {
  bool tableWalked = false;
  std::vector<ModelEntry> entries;
};

// The table as the format describes it, walked with 64-bit sums.
Model modelTable(const std::string& b) {
  Model m;
  if (b.size() < 240 || b.compare(0, 4, "MRPG") != 0) return m;
  const std::uint64_t start = modelLe32(b, 12);
  const std::uint64_t end = std::uint64_t{modelLe32(b, 4)} + 8;
  if (start < 240 || end > b.size() || end < start || end - start > (64u << 20)) return m;
  std::uint64_t at = start;
  while (at < end) {
    if (at + 4 > end) return m;
    const std::uint64_t nameLength = modelLe32(b, at);
    if (nameLength == 0 || at + 4 + nameLength + 12 > end) return m;
    std::string name = b.substr(at + 4, nameLength);
    if (name.back() == '\0') name.pop_back();
    m.entries.push_back({name, modelLe32(b, at + 4 + nameLength), modelLe32(b, at + 8 + nameLength)});
    at += 4 + nameLength + 12;
  }
  m.tableWalked = true;
  return m;
}

// Reads bytes from the recipe, zero when it runs out.
class Recipe {
 public:
  Recipe(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint32_t word() { return byte() | byte() << 8 | byte() << 16 | static_cast<std::uint32_t>(byte()) << 24; }
  std::string bytes(std::size_t n) {
    std::string out;
    while (n-- > 0 && at_ < size_) out += static_cast<char>(data_[at_++]);
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 1;  // the first byte chose the recipe
};

std::string gzipOf(const std::string& data) {
  z_stream zs{};
  deflateInit2(&zs, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&zs, data.size()) + 32, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

std::string buildFromRecipe(Recipe& r) {
  std::string b(240, '\0');
  b.replace(0, 4, "MRPG");
  modelPut32(b, 12, 240);
  const int count = r.byte() % 6;
  std::vector<std::string> names, data;
  for (int i = 0; i < count; ++i) {
    names.push_back(r.bytes(r.byte() % 12) + '\0');
    std::string contents = r.bytes(r.byte());
    if (r.byte() & 1) contents += std::string(r.byte() * 64u, static_cast<char>(r.byte()));  // compresses well
    data.push_back(r.byte() & 1 ? gzipOf(contents) : contents);
  }
  std::string table, records;
  std::uint64_t tableSize = 0;
  for (int i = 0; i < count; ++i) tableSize += 4 + names[static_cast<std::size_t>(i)].size() + 12;
  std::uint64_t at = 240 + tableSize;
  for (int i = 0; i < count; ++i) {
    const std::string& name = names[static_cast<std::size_t>(i)];
    const std::string& d = data[static_cast<std::size_t>(i)];
    std::string entry(4 + name.size() + 12, '\0');
    modelPut32(entry, 0, static_cast<std::uint32_t>(name.size()));
    entry.replace(4, name.size(), name);
    modelPut32(entry, 4 + name.size(), static_cast<std::uint32_t>(at + 8 + name.size()));
    modelPut32(entry, 8 + name.size(), static_cast<std::uint32_t>(d.size()));
    table += entry;
    std::string record(8 + name.size(), '\0');
    modelPut32(record, 0, static_cast<std::uint32_t>(name.size()));
    record.replace(4, name.size(), name);
    modelPut32(record, 4 + name.size(), static_cast<std::uint32_t>(d.size()));
    records += record + d;
    at += record.size() + d.size();
  }
  b += table + records;
  modelPut32(b, 4, static_cast<std::uint32_t>(240 + tableSize - 8));
  modelPut32(b, 8, static_cast<std::uint32_t>(b.size()));

  // Damage, as many steps as the recipe asks for.
  for (int steps = r.byte() % 4; steps > 0; --steps) {
    const std::uint32_t where = b.size() > 0 ? r.word() % b.size() : 0;
    switch (r.byte() % 6) {
      case 0: b.resize(where); break;                                              // truncation
      case 1: if (where + 4 <= b.size()) modelPut32(b, where, 0xFFFFFFF0u - r.byte()); break;  // huge length
      case 2: if (where + 4 <= b.size()) modelPut32(b, where, r.word() % (b.size() + 1)); break;  // offsets that overlap
      case 3: if (where < b.size()) b[where] = static_cast<char>(b[where] ^ (r.byte() | 1)); break;  // broken gzip and all
      case 4: modelPut32(b, 4, r.word() % (b.size() + 16)); break;                 // a table end anywhere
      case 5: if (b.size() >= 16) modelPut32(b, 12, r.word() % (b.size() + 16)); break;
    }
  }
  return b;
}

// zlib's one-shot view of a gzip stream: the bytes when it inflates whole within
// `limit`; otherwise zlib's message, if it gave one.
bool modelInflate(const std::string& data, std::uint64_t limit, std::string& out, std::string* message = nullptr) {
  z_stream zs{};
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) return false;
  out.assign(static_cast<std::size_t>(limit) + 1, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  if (message) *message = zs.msg ? zs.msg : "";
  inflateEnd(&zs);
  return status == Z_STREAM_END && out.size() <= limit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string image;
  if (size > 0 && data[0] >= 0x80) {
    Recipe recipe(data, size);
    image = buildFromRecipe(recipe);
  } else {
    image.assign(reinterpret_cast<const char*>(data), size);
  }

  qh::package::MemorySource source(image);
  const qh::package::Package p = qh::package::readPackage(source);
  const Model m = modelTable(image);
  FUZZ_CHECK(p.signature == (image.size() >= 4 && image.compare(0, 4, "MRPG") == 0));
  FUZZ_CHECK(p.tableRead == m.tableWalked);
  FUZZ_CHECK(p.entries.size() == m.entries.size());
  for (std::size_t i = 0; i < std::min(p.entries.size(), m.entries.size()); ++i) {
    FUZZ_CHECK(p.entries[i].name == m.entries[i].name);
    FUZZ_CHECK(p.entries[i].offset == m.entries[i].offset);
    FUZZ_CHECK(p.entries[i].size == m.entries[i].size);
  }
  FUZZ_CHECK(p.tableRead || !p.problems.empty() || !p.signature || image.size() < 240);

  // The checksum, plain and with an overlay that grows the file.
  // Bytes 84 to 87 count as zero, as far as the file has them.
  std::string zeroed = image;
  for (std::size_t i = 84; i < 88 && i < zeroed.size(); ++i) zeroed[i] = '\0';
  const auto plainCrc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(zeroed.data()), zeroed.size()));
  FUZZ_CHECK(qh::package::computeCrc(source) == plainCrc);
  const std::vector<qh::header::PlaceWrite> overlay = {{196, "OVER"}, {60, "lay"}};
  std::string patched = image;
  if (patched.size() < 200) patched.resize(200, '\0');
  patched.replace(196, 4, "OVER");
  patched.replace(60, 3, "lay");
  std::memset(&patched[84], 0, 4);
  FUZZ_CHECK(qh::package::computeCrc(source, overlay) ==
             static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(patched.data()), patched.size())));

  // Every problem names an entry of the table or none, and has its sentence.
  for (const qh::package::Problem& problem : p.problems) {
    FUZZ_CHECK(!problem.entry || *problem.entry < p.entries.size());
    FUZZ_CHECK(!qh::package::describe(problem, p.entries).empty());
  }

  qh::package::EntryInflater inflater;  // one for all entries, as check keeps it
  for (const qh::package::Entry& e : p.entries) {
    if (!e.sound) continue;
    FUZZ_CHECK(std::uint64_t{e.offset} + e.size <= image.size());
    FUZZ_CHECK(e.gzip == (e.size >= 3 && image.compare(e.offset, 3, "\x1F\x8B\x08", 3) == 0));
    if (!e.gzip || !e.trailerSize) continue;
    std::string inflated;
    const auto outcome = inflater.inflate(source, e, [&](const char* b, std::size_t n) { inflated.append(b, n); });
    const std::uint64_t limit = std::min<std::uint64_t>(*e.trailerSize, 256u << 20);
    FUZZ_CHECK(outcome.inflated <= limit);
    FUZZ_CHECK(outcome.inflated == inflated.size());
    FUZZ_CHECK(outcome.ok == !outcome.problem.has_value());
    if (outcome.ok) {
      std::string expected;
      FUZZ_CHECK(modelInflate(image.substr(e.offset, e.size), inflated.size(), expected));
      FUZZ_CHECK(expected == inflated);
      FUZZ_CHECK(inflated.size() == *e.trailerSize);
    } else if (limit <= (1u << 20)) {
      // What zlib refuses, and only that, is refused, in zlib's words.
      std::string expected, message;
      FUZZ_CHECK(!modelInflate(image.substr(e.offset, e.size), limit, expected, &message));
      if (outcome.problem->code == qh::package::ProblemCode::doesNotInflate) FUZZ_CHECK(outcome.problem->detail == message);
    }
  }
  return 0;
}
