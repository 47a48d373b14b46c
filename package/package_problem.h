#pragma once
// What can be wrong with a package, as values: a code, the entry it concerns (if
// any) and the numbers it names. One formatter turns them into the sentences both
// the plain and the JSON reports print.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qh::package {

struct Entry;

enum class ProblemCode {
  // the package as a whole
  notPackage,            // no "MRPG" at 0
  shorterThanHeader,     // numbers: the file's size
  sizeFieldDiffers,      // numbers: the size field, the file's size
  headerLengthTooSmall,  // numbers: the header length at 12
  tableOutsideFile,      // numbers: the table's start, its end
  tableTooLarge,         // numbers: the table's size
  tableEntryCutOff,      // numbers: the table entry's offset
  tableEntryZeroName,    // numbers: the table entry's offset
  tableEntryNameTooLong, // numbers: the table entry's offset, its name length
  crcStale,              // numbers: stored, computed
  crcZero,               // numbers: computed
  appIdMirrorDiffers,    // numbers: the value, its big-endian copy
  versionMirrorDiffers,  // numbers: the value, its big-endian copy
  // one entry (Problem::entry)
  nameNotTerminated,
  nameHoldsZero,
  dataPastEnd,           // numbers: offset, size
  dataBeforeTableEnd,    // numbers: offset
  recordDiffers,         // the record before the data does not repeat the name and size
  dataOverlaps,          // numbers: the index of the entry whose data it overlaps
  gzipTooShort,
  notGzip,
  inflaterFailedToStart,
  gzipEndsEarly,
  dataUnreadable,
  inflatesPastTrailer,   // numbers: the trailer's size
  inflatesPastLimit,
  doesNotInflate,        // detail: zlib's message
};

struct Problem {
  ProblemCode code;
  std::optional<std::size_t> entry;  // index into the table, for an entry's problem
  std::int64_t first = 0, second = 0;  // the numbers the code names
  std::string detail;                  // zlib's own message, for doesNotInflate
};

// "entry 3 "name"": how reports name an entry (its index counted from 1).
std::string entryLabel(std::size_t index, const Entry& entry);

// The sentence for the problem alone, without the entry it concerns:
// "its data at offset 40 does not lie after the file table". `entries` are the
// table's, for a problem that names another entry.
std::string problemText(const Problem& problem, const std::vector<Entry>& entries);

// The sentence as reports print it: an entry's problem led by its label.
std::string describe(const Problem& problem, const std::vector<Entry>& entries);

}  // namespace qh::package
