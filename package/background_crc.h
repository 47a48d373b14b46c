#pragma once
// A package's checksum state worked out on a thread of its own, so that opening a
// file of any size fills the window at once and the state follows. A new load or
// the window's close cancels it (cancel(), or the destructor).

#include "package/package_crc.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace qh::package {

struct CrcOutcome {
  bool known = false;          // false: the file could not be read to its end (see error)
  CrcState state = CrcState::zero;
  std::uint32_t stored = 0;
  std::uint32_t computed = 0;
  std::string error;           // why not known
};

class BackgroundCrc {
 public:
  // Told the outcome once, on the worker thread, unless cancelled before there
  // was an outcome; never after the destructor has returned. A face hands it
  // over to its window's thread.
  using Done = std::function<void(const CrcOutcome&)>;

  // Starts at once. The file is read without a lock, so saves never wait for it.
  BackgroundCrc(std::string path, Done done);
  ~BackgroundCrc();
  BackgroundCrc(const BackgroundCrc&) = delete;
  BackgroundCrc& operator=(const BackgroundCrc&) = delete;

  // Stops the work soon (within one block read). When there is no outcome yet,
  // there will be none and `done` is not called.
  void cancel();

  // The outcome once there is one (also when `done` was not called yet).
  std::optional<CrcOutcome> outcome() const;
  // Bytes done and in all, for a progress box while a save waits for the state.
  std::uint64_t bytesDone() const { return done_.load(); }
  std::uint64_t bytesTotal() const { return total_.load(); }
  // Waits up to `milliseconds` for the outcome; true when there is one.
  bool waitFor(int milliseconds) const;

 private:
  void run(const std::string& path);

  Done onDone_;
  std::atomic<bool> cancelled_{false};
  std::atomic<std::uint64_t> done_{0};
  std::atomic<std::uint64_t> total_{0};
  mutable std::mutex mutex_;
  mutable std::condition_variable finished_;
  std::optional<CrcOutcome> outcome_;
  std::thread worker_;  // last: starts once everything above is ready
};

}  // namespace qh::package
