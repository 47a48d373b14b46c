/*
 * Works out a package's checksum on a worker thread that the constructor starts. Reads go through
 * a wrapper that records progress and throws once the cancel flag is set, which ends the
 * computation. The mutex orders a cancel against the publishing of the outcome: whichever takes it
 * first wins. Waiters are woken and the callback runs after the lock is released.
 */
#include "package/background_crc.h"

#include "package/byte_source.h"
#include "platform/os/header_file.h"

#include <chrono>
#include <stdexcept>

namespace qh::package {

namespace {
// Not a std::exception, so run does not report a cancel as a read error.
struct Cancelled {};

// Every read checks the flag, so a cancel ends the work within one block.
class CancellableSource : public ByteSource {
 public:
  CancellableSource(ByteSource& inner, const std::atomic<bool>& cancelled, std::atomic<std::uint64_t>& done)
      : inner_(inner), cancelled_(cancelled), done_(done) {}
  std::uint64_t size() override { return inner_.size(); }
  std::size_t readInto(std::uint64_t offset, char* buffer, std::size_t n) override {
    if (cancelled_.load()) throw Cancelled{};
    const std::size_t got = inner_.readInto(offset, buffer, n);
    done_.store(offset + got);
    return got;
  }
  std::optional<std::string_view> held(std::uint64_t, std::size_t) override { return std::nullopt; }

 private:
  ByteSource& inner_;
  const std::atomic<bool>& cancelled_;
  std::atomic<std::uint64_t>& done_;
};
}  // namespace

BackgroundCrc::BackgroundCrc(std::string path, Done done)
    : onDone_(std::move(done)), worker_([this, p = std::move(path)] { run(p); }) {}

BackgroundCrc::~BackgroundCrc() {
  // The join also waits for a running callback, so the callback must not destroy this object.
  cancel();
  worker_.join();
}

void BackgroundCrc::cancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  cancelled_.store(true);
}

void BackgroundCrc::run(const std::string& path) {
  CrcOutcome result;
  try {
    qh::os::HeaderFile file(path, qh::os::FileAccess::ReadOnly, qh::os::FileLock::None);
    FileSource fileSource(file);
    total_.store(fileSource.size());
    CancellableSource source(fileSource, cancelled_, done_);
    result.computed = computeCrc(source);
    // Read past the wrapper, so it neither changes bytesDone nor stops on a cancel.
    result.stored = storedCrc(fileSource);
    result.state = crcState(result.stored, result.computed);
    result.known = true;
  } catch (const Cancelled&) {
    return;
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A cancel after this block no longer holds back the callback.
    if (cancelled_.load()) return;
    outcome_ = result;
  }
  finished_.notify_all();
  if (onDone_) onDone_(result);
}

std::optional<CrcOutcome> BackgroundCrc::outcome() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return outcome_;
}

bool BackgroundCrc::waitFor(int milliseconds) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // A cancel wakes nobody: without an outcome the wait runs its full time and gives false.
  return finished_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return outcome_.has_value(); });
}

}  // namespace qh::package
