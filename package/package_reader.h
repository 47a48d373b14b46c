#pragma once
// Reading a package's file table. Every problem found becomes a value in the
// package's list; nothing here throws for bad content (only for a failed read).

#include "package/byte_source.h"
#include "package/package_problem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qh::package {

struct Entry {
  std::string name;              // the stored bytes before the terminating zero (all of them without one)
  std::uint32_t nameLength = 0;  // as stored, counting the zero
  std::uint32_t offset = 0;      // of the data
  std::uint32_t size = 0;        // of the data, as stored
  bool gzip = false;             // the data starts like a gzip stream
  std::optional<std::uint32_t> trailerSize;  // a gzip stream's own word for its inflated size
  bool sound = true;             // no problem of its own (its problems are in the package's list)
};

struct Package {
  bool signature = false;          // starts with "MRPG"
  std::uint64_t actualSize = 0;
  std::uint32_t sizeField = 0;
  std::uint32_t headerLength = 0;
  std::uint64_t tableEnd = 0;
  bool tableRead = false;          // the table could be walked to its end
  std::vector<Entry> entries;
  // The package's own problems (the table's included) first, then each entry's
  // in the order of the table.
  std::vector<Problem> problems;
};

// Reads the fields and the table. A file without the signature or too short for
// the header is reported as such and its table is not looked at.
Package readPackage(ByteSource& source);

// The first problem of entry `index`, or none.
const Problem* firstProblemOf(const Package& package, std::size_t index);

// "MTK/MStar" for 1, "Spreadtrum" for 2, "other" for 0, "unknown (N)" otherwise.
std::string platformName(unsigned value);

}  // namespace qh::package
