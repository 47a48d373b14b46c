/*
 * Adds up written bytes and passes the sum on once a step has gathered.
 */
#include "platform/os/save_progress.h"

#include <algorithm>

namespace qh::os::save {

void Progress::advance(std::uint64_t bytes) {
  done_ += bytes;
  if (done_ - reported_ >= kProgressStep) report();
}

void Progress::report() {
  reported_ = done_;
  if (!callback_) return;
  // Never shows more done than the total.
  const bool goOn = callback_(done_, std::max(total_, done_));
  if (!goOn && cancellable_) throw SaveCancelled();
}

}  // namespace qh::os::save
