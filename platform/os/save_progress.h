#pragma once
// The progress of a whole-file save, the same on every system.

#include <cstdint>

#include "platform/os/file_save.h"

namespace qh::os::save {

// Progress is told to the caller at least this often, and large writes go in
// parts of this size so that a cancel is heard while they run.
inline constexpr std::uint64_t kProgressStep = 4 * 1024 * 1024;

// Reports progress to the caller, at least every few MiB, and turns a "stop"
// into SaveCancelled until the point of no return; from there on the save
// finishes whatever the answer.
class Progress {
 public:
  Progress(const SaveProgress& callback, std::uint64_t total) : callback_(callback), total_(total) {}
  void setTotal(std::uint64_t total) { total_ = total; }
  void advance(std::uint64_t bytes);
  void report();  // now, whatever the step
  void pointOfNoReturn() { cancellable_ = false; }
  std::uint64_t done() const { return done_; }

 private:
  const SaveProgress& callback_;
  std::uint64_t total_;
  std::uint64_t done_ = 0;
  std::uint64_t reported_ = 0;
  bool cancellable_ = true;
};

}  // namespace qh::os::save
