// The journal of saves written in place, on Windows. The Windows save writes a
// file in place only as its fallback and keeps no journal of it yet, so no save
// is ever pending here: a journal is never written, none is ever found.
#include <windows.h>

#include <stdexcept>

#include "platform/os/save_journal.h"
#include "platform/os/win32/wide_text.h"

namespace qh::os {

std::string saveJournalFolder() { return {}; }

// Left empty, as a journal that cannot be written: the save goes on without one.
SaveJournal::SaveJournal(const PendingSave&) {}
SaveJournal::~SaveJournal() = default;
void SaveJournal::finish() { path_.clear(); }

std::vector<PendingSave> pendingSaves() { return {}; }

std::vector<PendingSave> pendingSavesFor(const std::string&) { return {}; }

void restorePendingSave(const PendingSave&) {
  throw std::logic_error("Windows keeps no journal of saves, so there is no save to restore");
}

void discardPendingSave(const PendingSave& save) {
  for (const std::string* path : {&save.journal, &save.copy}) {
    if (path->empty()) continue;
    if (const std::optional<std::wstring> name = wideFromUtf8(*path)) DeleteFileW(name->c_str());
  }
}

}  // namespace qh::os
