/*
 * Turns problem values into the sentences that reports print. describe puts the entry's label in
 * front where a problem has one and leaves the wording to problemText, which picks the sentence by
 * code and reads `first`, `second` and `detail` as that code defines them. The package itself is
 * not read here: the entries serve only to name things, and an index is checked against them
 * before use.
 */
#include "package/package_problem.h"

#include "package/package_crc.h"
#include "package/package_layout.h"
#include "package/package_reader.h"
#include "platform/codepage/gbk.h"

namespace qh::package {

namespace {
// Keeps the low 32 bits and pads to eight digits: 255 gives 000000ff.
std::string hex8(std::int64_t value) { return crcHex(static_cast<std::uint32_t>(value)); }
std::string number(std::int64_t value) { return std::to_string(value); }
std::string tableEntryAt(std::int64_t offset) { return "the file table entry at offset " + number(offset); }
}  // namespace

std::string entryLabel(std::size_t index, const Entry& entry) {
  return "entry " + std::to_string(index + 1) + " \"" + gbk::gbkNameForDisplay(entry.name) + "\"";
}

// The sentences have no closing full stop and, for an entry's problem, start with "it" or "its",
// so that they read on after a label. The switch has no default, which lets a compiler that checks
// enum switches point out a code without a sentence.
std::string problemText(const Problem& p, const std::vector<Entry>& entries) {
  switch (p.code) {
    case ProblemCode::notPackage: return "it does not start with \"MRPG\": not an MRP package";
    case ProblemCode::shorterThanHeader:
      return "it is " + number(p.first) + " bytes long, shorter than the " + number(kHeaderLength) + "-byte header";
    case ProblemCode::sizeFieldDiffers:
      return "the size field says " + number(p.first) + " bytes, the file has " + number(p.second);
    case ProblemCode::headerLengthTooSmall:
      return "the header length at 12 is " + number(p.first) + ", less than the " + number(kHeaderLength) +
             " bytes of the header";
    case ProblemCode::tableOutsideFile:
      return "the file table (offset " + number(p.first) + " to " + number(p.second) + ") does not lie inside the file";
    case ProblemCode::tableTooLarge: return "the file table of " + number(p.first) + " bytes is too large";
    case ProblemCode::tableEntryCutOff: return tableEntryAt(p.first) + " is cut off by the end of the table";
    case ProblemCode::tableEntryZeroName: return tableEntryAt(p.first) + " has a name length of 0";
    case ProblemCode::tableEntryNameTooLong:
      return tableEntryAt(p.first) + " has a name length of " + number(p.second) + ", past the end of the table";
    case ProblemCode::crcStale:
      return "the CRC at 84 is " + hex8(p.first) + ", the file's is " + hex8(p.second) + " (stale; fix-crc stores it)";
    // The computed CRC is in `first` here, while crcStale has the stored one there and the
    // computed one in `second`.
    case ProblemCode::crcZero: return "the CRC at 84 is zero, the file's is " + hex8(p.first) + " (fix-crc stores it)";
    case ProblemCode::appIdMirrorDiffers:
    case ProblemCode::versionMirrorDiffers: {
      // One sentence serves both mirrors. The offsets are written out as text and must agree with
      // the ones the values are read from.
      const bool appId = p.code == ProblemCode::appIdMirrorDiffers;
      return std::string("the ") + (appId ? "App ID at 68" : "version at 72") + " is " + number(p.first) +
             ", its big-endian copy at " + (appId ? "192" : "196") + " (which the phone reads) is " + number(p.second);
    }
    case ProblemCode::nameNotTerminated: return "its name has no terminating zero";
    case ProblemCode::nameHoldsZero: return "its name holds a zero byte";
    case ProblemCode::dataPastEnd:
      return "its data (offset " + number(p.first) + ", " + number(p.second) + " bytes) runs past the end of the file";
    case ProblemCode::dataBeforeTableEnd:
      return "its data at offset " + number(p.first) + " does not lie after the file table";
    case ProblemCode::recordDiffers: return "the record before its data does not repeat its name and size";
    case ProblemCode::dataOverlaps: {
      // `first` is an index from 0, not an offset: 0 names entry 1. A negative value turns into a
      // huge index in the cast, fails the bounds test and gives "another entry".
      const auto other = static_cast<std::size_t>(p.first);
      return "its data overlaps that of " + (other < entries.size() ? entryLabel(other, entries[other]) : "another entry");
    }
    case ProblemCode::gzipTooShort: return "its gzip data is too short to hold a gzip stream";
    case ProblemCode::notGzip: return "it is not a gzip stream";
    case ProblemCode::inflaterFailedToStart: return "zlib could not start inflating";
    case ProblemCode::gzipEndsEarly: return "its gzip data ends before the gzip stream does";
    case ProblemCode::dataUnreadable: return "its data could not be read to the end";
    case ProblemCode::inflatesPastTrailer:
      return "it inflates past the " + number(p.first) + " bytes its gzip trailer states";
    // The limit is spelled out here, so a change to kMaxInflatedSize needs this text changed too.
    case ProblemCode::inflatesPastLimit: return "it inflates past 256 MiB";
    case ProblemCode::doesNotInflate: return "its gzip data does not inflate (" + p.detail + ")";
  }
  // Reached only by a value that is none of the enumerators.
  return "unknown problem";
}

std::string describe(const Problem& problem, const std::vector<Entry>& entries) {
  if (!problem.entry) return problemText(problem, entries);
  const std::size_t i = *problem.entry;
  // An index outside the table still gives a number, only without a name: index 6 with three
  // entries becomes "entry 7".
  const std::string label = i < entries.size() ? entryLabel(i, entries[i]) : "entry " + std::to_string(i + 1);
  return label + ": " + problemText(problem, entries);
}

}  // namespace qh::package
