/*
 * Wraps the system's save primitives so that a planned fault can land on a chosen call. Each
 * override here asks strikes() first, which counts the call, and goes on to the real primitive in
 * os_ only when no fault is due. A struck call fails in the way its signature allows: by throwing,
 * by an error code, by false or by kNoFile. The counts are never reset, so a fault planned for the
 * Nth call needs a fresh object for each run.
 */
#include "tests/platform/os/fault_primitives.h"

#include <algorithm>

namespace qh::test {

using qh::os::save::CallKind;
using qh::os::save::NativeFile;

const char* nameOf(CallKind kind) {
  switch (kind) {
    case CallKind::Open: return "open";
    case CallKind::Read: return "read";
    case CallKind::Write: return "write";
    case CallKind::Flush: return "flush";
    case CallKind::Rename: return "rename";
    case CallKind::Remove: return "remove";
    case CallKind::Size: return "size";
    case CallKind::Lock: return "lock";
  }
  // Reached only by a value outside the enumerators; with no default label, a compiler can warn
  // when a new kind is left out.
  return "?";
}

const char* nameOf(Fault fault) {
  switch (fault) {
    case Fault::None: return "none";
    case Fault::Fail: return "fails";
    case Fault::Die: return "dies";
    case Fault::DieTorn: return "dies half-way";
  }
  return "?";
}

// nth counts from 1. With 0 no call is ever struck, so an empty die is then harmless.
FaultPrimitives::FaultPrimitives(Fault fault, CallKind kind, int nth, std::function<void()> die)
    : fault_(fault), kind_(kind), nth_(nth), die_(std::move(die)) {}

// Counting comes before the test for a fault, so calls() is right in a fault-free run too. The
// count moves past nth_ after the hit, so a fault strikes once. Callers that can stop half-way
// pass torn; for them DieTorn returns true and leaves the dying to the caller, while elsewhere it
// dies here like Die.
bool FaultPrimitives::strikes(CallKind kind, bool torn) {
  const int count = ++counts_[static_cast<std::size_t>(kind)];
  if (fault_ == Fault::None || kind != kind_ || count != nth_) return false;
  struck_ = true;
  if (fault_ == Fault::Die || (fault_ == Fault::DieTorn && !torn)) die_();
  return true;
}

namespace {

[[noreturn]] void failed(const qh::os::save::Primitives& os) {
  throw qh::os::FileSaveError(os.code(qh::os::save::Problem::ShortFile));
}

}  // namespace

std::size_t FaultPrimitives::read(NativeFile file, unsigned char* into, std::size_t size, std::uint64_t offset) {
  if (strikes(CallKind::Read)) failed(os_);
  const std::size_t n = os_.read(file, into, size, offset);
  // Adds what was really read, which may be less than size.
  bytesRead_ += n;
  return n;
}

std::size_t FaultPrimitives::write(NativeFile file, const unsigned char* data, std::size_t size, std::uint64_t offset) {
  if (strikes(CallKind::Write, true)) {
    if (fault_ == Fault::Fail) failed(os_);
    // Only DieTorn gets this far. Of 5 bytes 2 are written; for a single byte half is 0, so
    // nothing is.
    if (size > 1) os_.write(file, data, size / 2, offset);
    die_();
  }
  return os_.write(file, data, size, offset);
}

// Counts as a Write: after two calls of write(), a copy is the third. Its bytes also add to
// bytesRead_, since copying reads the source.
std::uint64_t FaultPrimitives::copy(NativeFile from, std::uint64_t fromOffset, NativeFile to, std::uint64_t toOffset,
                                    std::uint64_t size) {
  if (strikes(CallKind::Write, true)) {
    if (fault_ == Fault::Fail) failed(os_);
    if (size > 1) os_.copy(from, fromOffset, to, toOffset, size / 2);
    die_();
  }
  const std::uint64_t n = os_.copy(from, fromOffset, to, toOffset, size);
  bytesRead_ += n;
  return n;
}

void FaultPrimitives::flush(NativeFile file) {
  if (strikes(CallKind::Flush)) failed(os_);
  os_.flush(file);
}

void FaultPrimitives::flushData(NativeFile file) {
  if (strikes(CallKind::Flush)) failed(os_);
  os_.flushData(file);
}

void FaultPrimitives::setSize(NativeFile file, std::uint64_t size) {
  if (strikes(CallKind::Size)) failed(os_);
  os_.setSize(file, size);
}

void FaultPrimitives::reserve(NativeFile file, std::uint64_t size, std::uint64_t newSize) {
  // Uses the code for a full disk, where the other throwing calls report ShortFile.
  if (strikes(CallKind::Size)) throw qh::os::FileSaveError(os_.code(qh::os::save::Problem::NoRoom));
  os_.reserve(file, size, newSize);
}

NativeFile FaultPrimitives::openTarget(std::string& path) {
  if (strikes(CallKind::Open)) failed(os_);
  return os_.openTarget(path);
}

bool FaultPrimitives::tryLock(NativeFile file) {
  if (strikes(CallKind::Lock)) failed(os_);
  return os_.tryLock(file);
}

void FaultPrimitives::lock(NativeFile file) {
  if (strikes(CallKind::Lock)) failed(os_);
  os_.lock(file);
}

NativeFile FaultPrimitives::createExclusive(const std::string& path, bool privateFile) {
  if (strikes(CallKind::Open)) failed(os_);
  return os_.createExclusive(path, privateFile);
}

// Reports failure by its return value, so a struck rename must not throw.
int FaultPrimitives::replace(const std::string& from, const std::string& to) {
  if (strikes(CallKind::Rename)) return os_.code(qh::os::save::Problem::ShortFile);
  return os_.replace(from, to);
}

// Cannot fail where it is called (the save has taken place): a fault skips it.
void FaultPrimitives::flushFolderOf(const std::string& path) noexcept {
  if (strikes(CallKind::Flush)) return;
  os_.flushFolderOf(path);
}

// An exception leaving a noexcept function would end the process, so the fault shows as false and
// the file stays.
bool FaultPrimitives::remove(const std::string& path) noexcept {
  if (strikes(CallKind::Remove)) return false;
  return os_.remove(path);
}

qh::os::save::NoFollowOpen FaultPrimitives::openNoFollow(const std::string& path, bool forWriting, NativeFile& file,
                                                         int& code) {
  if (strikes(CallKind::Open)) {
    // The caller gets the reason through code; file is left as it was.
    code = os_.code(qh::os::save::Problem::ShortFile);
    return qh::os::save::NoFollowOpen::Failed;
  }
  return os_.openNoFollow(path, forWriting, file, code);
}

NativeFile FaultPrimitives::openStateFolder(const std::string& path, bool make, int& code) {
  if (strikes(CallKind::Open)) {
    code = os_.code(qh::os::save::Problem::ShortFile);
    return qh::os::save::kNoFile;
  }
  return os_.openStateFolder(path, make, code);
}

NativeFile FaultPrimitives::createIn(NativeFile folder, const std::string& name) {
  if (strikes(CallKind::Open)) failed(os_);
  return os_.createIn(folder, name);
}

NativeFile FaultPrimitives::openIn(NativeFile folder, const std::string& name) {
  if (strikes(CallKind::Open)) return qh::os::save::kNoFile;
  return os_.openIn(folder, name);
}

// Shares the Rename count with replace(), but throws when struck.
bool FaultPrimitives::linkIn(NativeFile folder, const std::string& from, const std::string& to) {
  if (strikes(CallKind::Rename)) failed(os_);
  return os_.linkIn(folder, from, to);
}

bool FaultPrimitives::removeIn(NativeFile folder, const std::string& name) noexcept {
  if (strikes(CallKind::Remove)) return false;
  return os_.removeIn(folder, name);
}

void FaultPrimitives::flushFolder(NativeFile folder) {
  if (strikes(CallKind::Flush)) failed(os_);
  os_.flushFolder(folder);
}

}  // namespace qh::test
