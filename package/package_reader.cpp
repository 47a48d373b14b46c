#include "package/package_reader.h"

#include "package/package_layout.h"
#include "platform/codepage/gbk.h"

#include <algorithm>

namespace qh::package {

namespace {

// A table larger than this is not read into memory; no real package comes near it.
constexpr std::uint64_t kMaxTableBytes = 64ull << 20;
// The smallest gzip stream: a 10-byte header and an 8-byte trailer.
constexpr std::uint32_t kGzipMinimum = 18;

std::string label(std::size_t index, const Entry& entry) {
  return "entry " + std::to_string(index + 1) + " \"" + gbk::gbkNameForDisplay(entry.name) + "\"";
}

// Walks the table; returns false when it cannot be walked to its end.
bool readTable(std::string_view table, std::uint64_t tableStart, Package& package) {
  // Room for a small package's entries at once (each is at least 17 bytes), in a
  // block small enough for the allocator's fast path.
  package.entries.reserve(std::min<std::size_t>(table.size() / (4 + 1 + kEntryTail), 8));
  std::size_t at = 0;
  while (at < table.size()) {
    // Put into words only for a problem: most tables have none.
    auto where = [&] { return "the file table entry at offset " + std::to_string(tableStart + at); };
    if (table.size() - at < 4) {
      package.problems.push_back(where() + " is cut off by the end of the table");
      return false;
    }
    const std::uint32_t nameLength = le32(table, at);
    if (nameLength == 0) {
      package.problems.push_back(where() + " has a name length of 0");
      return false;
    }
    // Compared without adding to the untrusted length, so a huge one cannot wrap around.
    if (nameLength > table.size() - at - 4 || table.size() - at - 4 - nameLength < kEntryTail) {
      package.problems.push_back(where() + " has a name length of " + std::to_string(nameLength) +
                                 ", past the end of the table");
      return false;
    }
    Entry& entry = package.entries.emplace_back();
    entry.nameLength = nameLength;
    const bool terminated = table[at + 4 + nameLength - 1] == '\0';
    entry.name = std::string(table.data() + at + 4, nameLength - (terminated ? 1 : 0));
    entry.offset = le32(table, at + 4 + nameLength);
    entry.size = le32(table, at + 8 + nameLength);
    at += 4 + nameLength + kEntryTail;
  }
  return true;
}

// The data record before each entry's data repeats its name and size; the data lies
// after the table and inside the file, and no two records share a byte.
void checkRecords(ByteSource& source, Package& package) {
  struct Span {
    std::uint64_t begin, end;
    std::size_t index;
  };
  // Kept from package to package: one allocation per file here cost as much as the checks.
  thread_local std::vector<Span> spans;
  spans.clear();
  std::string scratch;
  for (std::size_t i = 0; i < package.entries.size(); ++i) {
    Entry& e = package.entries[i];
    if (e.name.size() == e.nameLength) e.problems.push_back("its name has no terminating zero");
    if (e.name.find('\0') != std::string::npos) e.problems.push_back("its name holds a zero byte");
    const std::uint64_t recordLength = kRecordWords + e.nameLength;
    const std::uint64_t end = std::uint64_t{e.offset} + e.size;
    if (end > package.actualSize) {
      e.problems.push_back("its data (offset " + std::to_string(e.offset) + ", " + std::to_string(e.size) +
                           " bytes) runs past the end of the file");
      continue;
    }
    if (e.offset < recordLength || e.offset - recordLength < package.tableEnd) {
      e.problems.push_back("its data at offset " + std::to_string(e.offset) + " does not lie after the file table");
      continue;
    }
    const std::uint64_t begin = e.offset - recordLength;
    const std::string_view record = source.view(begin, static_cast<std::size_t>(recordLength), scratch);
    // The record's name: the entry's bytes, then zeros to the stored length.
    auto repeatsName = [&] {
      const std::string_view name = record.substr(4, e.nameLength);
      return name.compare(0, e.name.size(), e.name) == 0 &&
             name.find_first_not_of('\0', e.name.size()) == std::string_view::npos;
    };
    if (record.size() != recordLength || le32(record, 0) != e.nameLength || !repeatsName() ||
        le32(record, 4 + e.nameLength) != e.size) {
      e.problems.push_back("the record before its data does not repeat its name and size");
    }
    spans.push_back({begin, end, i});
    if (e.size >= 3) {
      e.gzip = source.view(e.offset, 3, scratch) == std::string_view("\x1F\x8B\x08", 3);
    }
    if (e.gzip) {
      if (e.size < kGzipMinimum) {
        e.problems.push_back("its gzip data is too short to hold a gzip stream");
      } else {
        const std::string_view trailer = source.view(end - 4, 4, scratch);
        if (trailer.size() == 4) e.trailerSize = le32(trailer);
      }
    }
  }
  auto byBegin = [](const Span& a, const Span& b) { return a.begin < b.begin; };
  // Tables list their entries in the order of their data, as a rule.
  if (!std::is_sorted(spans.begin(), spans.end(), byBegin)) std::sort(spans.begin(), spans.end(), byBegin);
  for (std::size_t k = 1; k < spans.size(); ++k) {
    if (spans[k].begin < spans[k - 1].end) {
      package.entries[spans[k].index].problems.push_back("its data overlaps that of " +
                                                         label(spans[k - 1].index, package.entries[spans[k - 1].index]));
    }
  }
}

}  // namespace

std::string platformName(unsigned value) {
  switch (value) {
    case 0: return "other";
    case 1: return "MTK/MStar";
    case 2: return "Spreadtrum";
    default: return "unknown (" + std::to_string(value) + ")";
  }
}

Package readPackage(ByteSource& source) {
  Package package;
  package.actualSize = source.size();
  std::string scratch;
  const std::string_view head = source.view(0, kHeaderLength, scratch);
  package.signature = head.size() >= kSignature.size() && head.compare(0, kSignature.size(), kSignature) == 0;
  if (!package.signature) {
    package.problems.push_back("it does not start with \"MRPG\": not an MRP package");
    return package;
  }
  if (head.size() < kHeaderLength) {
    package.problems.push_back("it is " + std::to_string(head.size()) + " bytes long, shorter than the " +
                               std::to_string(kHeaderLength) + "-byte header");
    return package;
  }
  package.sizeField = le32(head, kSizeField);
  package.headerLength = le32(head, kHeaderLengthField);
  package.tableEnd = std::uint64_t{le32(head, kTableEndField)} + kTableEndExtra;
  if (package.sizeField != package.actualSize) {
    package.problems.push_back("the size field says " + std::to_string(package.sizeField) + " bytes, the file has " +
                               std::to_string(package.actualSize));
  }
  if (package.headerLength < kHeaderLength) {
    package.problems.push_back("the header length at 12 is " + std::to_string(package.headerLength) +
                               ", less than the " + std::to_string(kHeaderLength) + " bytes of the header");
    return package;
  }
  if (package.tableEnd > package.actualSize || package.tableEnd < package.headerLength) {
    package.problems.push_back("the file table (offset " + std::to_string(package.headerLength) + " to " +
                               std::to_string(package.tableEnd) + ") does not lie inside the file");
    return package;
  }
  if (package.tableEnd - package.headerLength > kMaxTableBytes) {
    package.problems.push_back("the file table of " + std::to_string(package.tableEnd - package.headerLength) +
                               " bytes is too large");
    return package;
  }
  std::string tableScratch;
  const std::string_view table = source.view(
      package.headerLength, static_cast<std::size_t>(package.tableEnd - package.headerLength), tableScratch);
  package.tableRead = readTable(table, package.headerLength, package);
  checkRecords(source, package);
  for (std::size_t i = 0; i < package.entries.size(); ++i) {
    for (const std::string& p : package.entries[i].problems) package.problems.push_back(label(i, package.entries[i]) + ": " + p);
  }
  return package;
}

}  // namespace qh::package
