/*
 * Turns problem codes, entries and unsafe names into Chinese text for the package window, keeping
 * no state. problemLine puts an entry's label before the text from problemWords, and entryWords
 * makes that label as well as the one inside the overlap message. What a problem's first and
 * second numbers mean depends on its code, so each case must read them as that code defines them.
 */
#include "window/package_problem_words.h"

#include "package/package_crc.h"
#include "package/package_layout.h"
#include "platform/codepage/gbk.h"

namespace {

using qh::package::ProblemCode;

std::string number(std::int64_t value) { return std::to_string(value); }
// The cast keeps the low 32 bits, so a CRC held as 4294967295 reaches crcHex as the full unsigned
// value.
std::string hex8(std::int64_t value) { return qh::package::crcHex(static_cast<std::uint32_t>(value)); }
std::string tableEntryAt(std::int64_t offset) { return "文件表中偏移 " + number(offset) + " 处的条目"; }

}  // namespace

std::string entryWords(std::size_t index, const qh::package::Entry& entry) {
  // Indexes count from 0 and labels from 1: index 2 is shown as 条目 3.
  return "条目 " + std::to_string(index + 1) + "“" + qh::gbk::gbkNameForDisplay(entry.name) + "”";
}

std::string problemWords(const qh::package::Problem& p, const std::vector<qh::package::Entry>& entries) {
  switch (p.code) {
    case ProblemCode::notPackage: return "文件不以“MRPG”开头，不是 MRP 包";
    case ProblemCode::shorterThanHeader:
      return "文件只有 " + number(p.first) + " 字节，短于 " + number(qh::package::kHeaderLength) + " 字节的文件头";
    case ProblemCode::sizeFieldDiffers:
      return "大小字段为 " + number(p.first) + " 字节，文件实为 " + number(p.second) + " 字节";
    case ProblemCode::headerLengthTooSmall:
      return "偏移 12 处的文件头长度为 " + number(p.first) + "，小于文件头的 " +
             number(qh::package::kHeaderLength) + " 字节";
    case ProblemCode::tableOutsideFile:
      // Both numbers are offsets here, start and end; in dataPastEnd the second is a length
      // instead.
      return "文件表（偏移 " + number(p.first) + " 至 " + number(p.second) + "）不在文件之内";
    case ProblemCode::tableTooLarge: return "文件表有 " + number(p.first) + " 字节，过大";
    case ProblemCode::tableEntryCutOff: return tableEntryAt(p.first) + "被文件表末尾截断";
    case ProblemCode::tableEntryZeroName: return tableEntryAt(p.first) + "名称长度为 0";
    case ProblemCode::tableEntryNameTooLong:
      return tableEntryAt(p.first) + "名称长度为 " + number(p.second) + "，超出文件表末尾";
    case ProblemCode::crcStale:
      return "偏移 84 处的 CRC 为 " + hex8(p.first) + "，文件的 CRC 为 " + hex8(p.second) + "（已过期，可用“修复 CRC”写入）";
    case ProblemCode::crcZero:
      // The stored value is known to be zero, so first holds the computed CRC, which crcStale
      // carries in second.
      return "偏移 84 处的 CRC 为零，文件的 CRC 为 " + hex8(p.first) + "（可用“修复 CRC”写入）";
    case ProblemCode::appIdMirrorDiffers:
    case ProblemCode::versionMirrorDiffers: {
      // The two codes differ only in the field's name and offsets: 68 with its copy at 192, or 72
      // with its copy at 196.
      const bool appId = p.code == ProblemCode::appIdMirrorDiffers;
      return std::string(appId ? "偏移 68 处的 App ID" : "偏移 72 处的版本") + "为 " + number(p.first) + "，其在 " +
             (appId ? "192" : "196") + " 处的大端副本（手机读取此处）为 " + number(p.second);
    }
    case ProblemCode::nameNotTerminated: return "名称没有结尾的零字节";
    case ProblemCode::nameHoldsZero: return "名称中含有零字节";
    case ProblemCode::dataPastEnd:
      return "数据（偏移 " + number(p.first) + "，" + number(p.second) + " 字节）超出文件末尾";
    case ProblemCode::dataBeforeTableEnd: return "偏移 " + number(p.first) + " 处的数据不在文件表之后";
    case ProblemCode::recordDiffers: return "数据前的记录与其名称和大小不符";
    case ProblemCode::dataOverlaps: {
      // Here first is the index of the other entry, not an offset. With two entries, 1 gives the
      // label of 条目 2, while 5 gives 另一条目. A negative value becomes a huge unsigned one and also
      // takes the fallback, so the vector is never read out of range.
      const auto other = static_cast<std::size_t>(p.first);
      return "数据与" + (other < entries.size() ? entryWords(other, entries[other]) : std::string("另一条目")) +
             "的数据重叠";
    }
    case ProblemCode::gzipTooShort: return "gzip 数据太短，容不下 gzip 流";
    case ProblemCode::notGzip: return "不是 gzip 流";
    case ProblemCode::inflaterFailedToStart: return "zlib 无法开始解压";
    case ProblemCode::gzipEndsEarly: return "gzip 数据在 gzip 流结束前就已结束";
    case ProblemCode::dataUnreadable: return "数据无法读取到末尾";
    case ProblemCode::inflatesPastTrailer: return "解压后超过 gzip 尾部所记的 " + number(p.first) + " 字节";
    // The limit is spelled out in the text, so it has to be changed here too if the limit itself
    // changes.
    case ProblemCode::inflatesPastLimit: return "解压后超过 256 MiB";
    case ProblemCode::doesNotInflate: return "gzip 数据无法解压（" + p.detail + "）";
  }
  // Reached only by a code that no case above handles. The switch has no default, which lets
  // compilers warn when a new code is left out.
  return "未知问题";
}

std::string problemLine(const qh::package::Problem& problem, const std::vector<qh::package::Entry>& entries) {
  // A problem without an entry concerns the package as a whole and gets no label. The test is for
  // presence, so entry 0 is still labelled.
  if (!problem.entry) return problemWords(problem, entries);
  const std::size_t i = *problem.entry;
  // An index beyond the list still gets its number, only without a name: index 7 among three
  // entries gives 条目 8.
  const std::string label = i < entries.size() ? entryWords(i, entries[i]) : "条目 " + std::to_string(i + 1);
  return label + "：" + problemWords(problem, entries);
}

std::string unsafeNameWords(qh::package::UnsafeName why) {
  using qh::package::UnsafeName;
  switch (why) {
    // A name with nothing against it yields the empty string returned at the end.
    case UnsafeName::none: break;
    case UnsafeName::empty: return "名称为空";
    case UnsafeName::zeroByte: return "名称中含有零字节";
    case UnsafeName::slash: return "名称中含有“/”";
    case UnsafeName::backslash: return "名称中含有“\\”";
    case UnsafeName::dotDot: return "名称中含有“..”";
    case UnsafeName::folderItself: return "名称指向文件夹本身";
    case UnsafeName::driveOrStream: return "名称中含有“:”（驱动器或数据流）";
    case UnsafeName::notGbk: return "名称不是 GBK 文本";
  }
  return std::string();
}
