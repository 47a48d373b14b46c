// The journal reader on arbitrary file contents: whatever it accepts is a
// journal whose ranges lie apart inside the size and whose bytes match them,
// and a whole one reads back the same once written again.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/os/save_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<qh::os::JournalRecord> record = qh::os::parseJournal(text);
  if (!record) return 0;
  FUZZ_CHECK(!record->target.empty());
  std::uint64_t end = 0, total = 0;
  for (const qh::os::SavedRange& range : record->ranges) {
    FUZZ_CHECK(range.length > 0);
    FUZZ_CHECK(range.start >= end);
    FUZZ_CHECK(range.start <= record->size && range.length <= record->size - range.start);
    end = range.start + range.length;
    total += range.length;
  }
  if (!record->complete) {
    FUZZ_CHECK(record->bytes.empty());
    return 0;
  }
  FUZZ_CHECK(record->bytes.size() == (record->copy.empty() ? 2 * total : 0));
  FUZZ_CHECK(qh::os::journalText(*record) == text);
  return 0;
}
