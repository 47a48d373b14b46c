// The journal's form: a few text lines, then the old and new bytes of a save of
// the same length, then a last line that says the journal is whole.
#include <charconv>

#include "platform/os/save_journal.h"

namespace qh::os {

namespace {

// parseJournal compares this line whole, so changing it makes journals already on disk unreadable:
// readJournal then passes over them and they are no longer offered as pending.
constexpr std::string_view kFirstLine = "quillhaven-save-journal 2";
constexpr std::string_view kLastLine = "end\n";
// No journal of ours records more ranges than this; more is no journal of ours.
constexpr std::size_t kMostRanges = 1 << 20;

// Paths may hold line breaks or bytes that are not text, and hex keeps each on one line of the
// journal. The loop takes bytes as unsigned, so that 0xE6 shifts to index 14 and not to a negative
// one.
std::string hexOf(std::string_view bytes) {
  static const char* kDigits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 0xF];
  }
  return out;
}

// Lower case only, as hexOf writes it; 'A' gives -1 and the line is refused.
int digitOf(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// An empty value is refused like an odd count of digits, so a parsed target or copy is never
// empty.
std::optional<std::string> bytesOfHex(std::string_view hex) {
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = digitOf(hex[i]), low = digitOf(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high << 4 | low);
  }
  return out;
}

// Accepts only the spelling std::to_string gives: "0" passes, while "007", "+7", "7x" and a value
// beyond 64 bits are refused.
std::optional<std::uint64_t> numberOf(std::string_view text) {
  std::uint64_t value = 0;
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Takes the next line (without its line break) off the front of `text`.
std::optional<std::string_view> takeLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  // A line without its break may be cut off: "size 12" could be the start of "size 1234", so it is
  // not taken as a line.
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end + 1);
  return line;
}

// "key value": the value when the line has that key.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view key) {
  if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 || line[key.size()] != ' ') {
    return std::nullopt;
  }
  return line.substr(key.size() + 1);
}

std::optional<std::uint64_t> numberLine(std::string_view& text, std::string_view key) {
  const std::optional<std::string_view> line = takeLine(text);
  if (!line) return std::nullopt;
  const std::optional<std::string_view> value = valueOf(*line, key);
  return value ? numberOf(*value) : std::nullopt;
}

}  // namespace

std::string journalText(const JournalRecord& record) {
  std::string text(kFirstLine);
  text += "\npid " + std::to_string(record.pid);
  text += "\ntarget " + hexOf(record.target);
  text += "\ndevice " + std::to_string(record.device);
  text += "\ninode " + std::to_string(record.inode);
  text += "\nsize " + std::to_string(record.size);
  // The copy goes before the ranges because parseJournal refuses one that comes after them.
  if (!record.copy.empty()) text += "\ncopy " + hexOf(record.copy);
  for (const SavedRange& range : record.ranges) {
    text += "\nrange " + std::to_string(range.start) + " " + std::to_string(range.length);
  }
  text += "\nbytes " + std::to_string(record.bytes.size()) + "\n";
  text += record.bytes;
  text += kLastLine;
  return text;
}

std::optional<JournalRecord> parseJournal(std::string_view text) {
  if (takeLine(text) != kFirstLine) return std::nullopt;
  JournalRecord record;
  // Each read takes one line off the front, so these must stay in the order journalText writes
  // them. Failures are gathered and tested together below; a journal cut within these lines is
  // refused, not returned as incomplete.
  const std::optional<std::uint64_t> pid = numberLine(text, "pid");
  std::optional<std::string> target;
  if (const std::optional<std::string_view> line = takeLine(text); line) {
    if (const std::optional<std::string_view> value = valueOf(*line, "target")) target = bytesOfHex(*value);
  }
  const std::optional<std::uint64_t> device = numberLine(text, "device");
  const std::optional<std::uint64_t> inode = numberLine(text, "inode");
  const std::optional<std::uint64_t> size = numberLine(text, "size");
  if (!pid || !target || !device || !inode || !size) return std::nullopt;
  record.pid = *pid;
  record.target = std::move(*target);
  record.device = *device;
  record.inode = *inode;
  record.size = *size;

  std::uint64_t rangeBytes = 0;
  for (;;) {
    const std::optional<std::string_view> line = takeLine(text);
    if (!line) {
      // Cut short before its bytes: the ranges read so far may not be all.
      record.complete = false;
      // If the copy's name was already read, the save can still be finished, since the copy holds
      // the whole content and the ranges then serve only the message.
      return record;
    }
    if (const std::optional<std::string_view> copy = valueOf(*line, "copy")) {
      const std::optional<std::string> bytes = bytesOfHex(*copy);
      if (!bytes || !record.copy.empty() || !record.ranges.empty()) return std::nullopt;
      record.copy = *bytes;
    } else if (const std::optional<std::string_view> range = valueOf(*line, "range")) {
      const std::size_t space = range->find(' ');
      if (space == std::string_view::npos || record.ranges.size() == kMostRanges) return std::nullopt;
      const std::optional<std::uint64_t> start = numberOf(range->substr(0, space));
      const std::optional<std::uint64_t> length = numberOf(range->substr(space + 1));
      // Subtracting avoids the overflow that start + length could have, and testing start first
      // keeps the subtraction from wrapping. With size 100 and start 90, a length of 10 passes and
      // 11 is refused.
      if (!start || !length || *length == 0 || *start > record.size || *length > record.size - *start) {
        return std::nullopt;
      }
      const std::uint64_t previousEnd = record.ranges.empty() ? 0 : record.ranges.back().start + record.ranges.back().length;
      // A range may begin exactly where the last one ended, but not before. Restoring relies on
      // this order: it skips by range.start minus the writer's position, which would wrap for a
      // range lying further back.
      if (!record.ranges.empty() && *start < previousEnd) return std::nullopt;
      record.ranges.push_back({*start, *length});
      rangeBytes += *length;  // at most `size`: the ranges lie apart inside it
    } else if (const std::optional<std::string_view> bytes = valueOf(*line, "bytes")) {
      const std::optional<std::uint64_t> count = numberOf(*bytes);
      // Old and new bytes are both stored, so ranges of 10 and 6 bytes need a count of 32, with
      // the new bytes starting at 16. A journal with a copy carries none.
      const std::uint64_t expected = record.copy.empty() ? 2 * rangeBytes : 0;
      if (!count || *count != expected) return std::nullopt;
      if (text.size() < *count) {
        record.complete = false;
        return record;
      }
      record.bytes.assign(text.substr(0, static_cast<std::size_t>(*count)));
      text.remove_prefix(static_cast<std::size_t>(*count));
      // The rest must be the last line and nothing more, so extra bytes after it count as
      // incomplete too.
      record.complete = text == kLastLine;
      if (!record.complete) record.bytes.clear();
      return record;
    } else {
      return std::nullopt;
    }
  }
}

}  // namespace qh::os
