// Windows saves keep no journal yet: a save written in place there leaves its
// full copy named in the error it reports, and nothing that a later start
// could find. So no save is ever pending here.
#include "platform/os/save_journal.h"

namespace qh::os {

std::vector<PendingSave> pendingSaves() { return {}; }

std::vector<PendingSave> pendingSavesFor(const std::string&) { return {}; }

void restorePendingSave(const PendingSave&) { throw PendingSaveRefused("保存记录已不在或已损坏。"); }

// Nothing of ours is named by a journal here: nothing to remove.
void discardPendingSave(const PendingSave&) {}

}  // namespace qh::os
