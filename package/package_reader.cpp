#include "package/package_reader.h"

#include "package/package_layout.h"

#include <algorithm>

namespace qh::package {

namespace {

// A table larger than this is not read into memory; no real package comes near it.
constexpr std::uint64_t kMaxTableBytes = 64ull << 20;
// The smallest gzip stream: a 10-byte header and an 8-byte trailer.
constexpr std::uint32_t kGzipMinimum = 18;

Problem packageProblem(ProblemCode code, std::int64_t first = 0, std::int64_t second = 0) {
  return {code, std::nullopt, first, second, {}};
}

// Walks the table; returns false when it cannot be walked to its end.
bool readTable(std::string_view table, std::uint64_t tableStart, Package& package) {
  std::size_t at = 0;
  while (at < table.size()) {
    const auto offset = static_cast<std::int64_t>(tableStart + at);
    if (table.size() - at < 4) {
      package.problems.push_back(packageProblem(ProblemCode::tableEntryCutOff, offset));
      return false;
    }
    const std::uint32_t nameLength = le32(table, at);
    if (nameLength == 0) {
      package.problems.push_back(packageProblem(ProblemCode::tableEntryZeroName, offset));
      return false;
    }
    // Compared without adding to the untrusted length, so a huge one cannot wrap around.
    if (nameLength > table.size() - at - 4 || table.size() - at - 4 - nameLength < kEntryTail) {
      package.problems.push_back(packageProblem(ProblemCode::tableEntryNameTooLong, offset, nameLength));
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
  std::vector<Span> spans;
  std::string scratch;
  auto add = [&](std::size_t index, ProblemCode code, std::int64_t first = 0, std::int64_t second = 0) {
    package.problems.push_back({code, index, first, second, {}});
    package.entries[index].sound = false;
  };
  for (std::size_t i = 0; i < package.entries.size(); ++i) {
    Entry& e = package.entries[i];
    if (e.name.size() == e.nameLength) add(i, ProblemCode::nameNotTerminated);
    if (e.name.find('\0') != std::string::npos) add(i, ProblemCode::nameHoldsZero);
    const std::uint64_t recordLength = kRecordWords + e.nameLength;
    const std::uint64_t end = std::uint64_t{e.offset} + e.size;
    if (end > package.actualSize) {
      add(i, ProblemCode::dataPastEnd, e.offset, e.size);
      continue;
    }
    if (e.offset < recordLength || e.offset - recordLength < package.tableEnd) {
      add(i, ProblemCode::dataBeforeTableEnd, e.offset);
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
      add(i, ProblemCode::recordDiffers);
    }
    spans.push_back({begin, end, i});
    if (e.size >= 3) {
      e.gzip = source.view(e.offset, 3, scratch) == std::string_view("\x1F\x8B\x08", 3);
    }
    if (e.gzip) {
      if (e.size < kGzipMinimum) {
        add(i, ProblemCode::gzipTooShort);
      } else {
        const std::string_view trailer = source.view(end - 4, 4, scratch);
        if (trailer.size() == 4) e.trailerSize = le32(trailer);
      }
    }
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
  for (std::size_t k = 1; k < spans.size(); ++k) {
    if (spans[k].begin < spans[k - 1].end) {
      add(spans[k].index, ProblemCode::dataOverlaps, static_cast<std::int64_t>(spans[k - 1].index));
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
    package.problems.push_back(packageProblem(ProblemCode::notPackage));
    return package;
  }
  if (head.size() < kHeaderLength) {
    package.problems.push_back(packageProblem(ProblemCode::shorterThanHeader, static_cast<std::int64_t>(head.size())));
    return package;
  }
  package.sizeField = le32(head, kSizeField);
  package.headerLength = le32(head, kHeaderLengthField);
  package.tableEnd = std::uint64_t{le32(head, kTableEndField)} + kTableEndExtra;
  if (package.sizeField != package.actualSize) {
    package.problems.push_back(packageProblem(ProblemCode::sizeFieldDiffers, package.sizeField,
                                              static_cast<std::int64_t>(package.actualSize)));
  }
  if (package.headerLength < kHeaderLength) {
    package.problems.push_back(packageProblem(ProblemCode::headerLengthTooSmall, package.headerLength));
    return package;
  }
  if (package.tableEnd > package.actualSize || package.tableEnd < package.headerLength) {
    package.problems.push_back(packageProblem(ProblemCode::tableOutsideFile, package.headerLength,
                                              static_cast<std::int64_t>(package.tableEnd)));
    return package;
  }
  if (package.tableEnd - package.headerLength > kMaxTableBytes) {
    package.problems.push_back(
        packageProblem(ProblemCode::tableTooLarge, static_cast<std::int64_t>(package.tableEnd - package.headerLength)));
    return package;
  }
  std::string tableScratch;
  const std::string_view table = source.view(
      package.headerLength, static_cast<std::size_t>(package.tableEnd - package.headerLength), tableScratch);
  package.tableRead = readTable(table, package.headerLength, package);
  checkRecords(source, package);
  // The package's own problems first, then each entry's in table order, each
  // entry's in the order found.
  std::stable_sort(package.problems.begin(), package.problems.end(), [](const Problem& a, const Problem& b) {
    return (a.entry ? *a.entry + 1 : 0) < (b.entry ? *b.entry + 1 : 0);
  });
  return package;
}

const Problem* firstProblemOf(const Package& package, std::size_t index) {
  for (const Problem& p : package.problems) {
    if (p.entry == index) return &p;
  }
  return nullptr;
}

}  // namespace qh::package
