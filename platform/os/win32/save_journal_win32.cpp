// Windows saves keep no journal yet: a save written in place there leaves its
// full copy named in the error it reports, and nothing that a later start
// could find. So no save is ever pending here; the two answers to a pending
// save act on the files a journal would have named.
#include "platform/os/save_journal.h"

#include <windows.h>

#include "platform/os/file_save.h"
#include "platform/os/win32/wide_text.h"

namespace qh::os {

std::vector<PendingSave> pendingSaves() { return {}; }

std::vector<PendingSave> pendingSavesFor(const std::string&) { return {}; }

void restorePendingSave(const PendingSave&) { throw FileSaveError(ERROR_NOT_SUPPORTED); }

void discardPendingSave(const PendingSave& save) {
  for (const std::string* file : {&save.journal, &save.copy}) {
    const std::optional<std::wstring> wide = wideFromUtf8(*file);
    if (wide && !wide->empty()) ::DeleteFileW(wide->c_str());
  }
}

}  // namespace qh::os
