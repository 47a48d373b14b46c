#pragma once
// The system's save primitives with one fault put in: the Nth call of one kind
// fails, or the process dies there (before the call, or half-way through a
// write). Every call is counted by kind, and the bytes read, so a test can run
// a save once for every call it makes.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/os/save_primitives.h"

namespace qh::test {

enum class Fault {
  None,
  Fail,      // the call throws FileSaveError (EIO) and does nothing
  Die,       // the process dies before the call
  DieTorn,   // a write or copy puts half its bytes, then the process dies
};

const char* nameOf(qh::os::save::CallKind kind);
const char* nameOf(Fault fault);
inline constexpr std::array<qh::os::save::CallKind, 8> kCallKinds = {
    qh::os::save::CallKind::Open,  qh::os::save::CallKind::Read,   qh::os::save::CallKind::Write,
    qh::os::save::CallKind::Flush, qh::os::save::CallKind::Rename, qh::os::save::CallKind::Remove,
    qh::os::save::CallKind::Size,  qh::os::save::CallKind::Lock};

class FaultPrimitives final : public qh::os::save::Primitives {
 public:
  using CallKind = qh::os::save::CallKind;
  using NativeFile = qh::os::save::NativeFile;
  using FileFacts = qh::os::save::FileFacts;

  // `die` ends the process at once (a test's child); never returns.
  FaultPrimitives(Fault fault, CallKind kind, int nth, std::function<void()> die);
  explicit FaultPrimitives() : FaultPrimitives(Fault::None, CallKind::Open, 0, {}) {}

  bool struck() const { return struck_; }
  int calls(CallKind kind) const { return counts_[static_cast<std::size_t>(kind)]; }
  std::uint64_t bytesRead() const { return bytesRead_; }

  int code(qh::os::save::Problem problem) const override { return os_.code(problem); }
  std::string textOf(int code) const override { return os_.textOf(code); }
  void close(NativeFile file) noexcept override { os_.close(file); }
  NativeFile baseFile(int descriptor) override { return os_.baseFile(descriptor); }
  std::size_t read(NativeFile file, unsigned char* into, std::size_t size, std::uint64_t offset) override;
  std::size_t write(NativeFile file, const unsigned char* data, std::size_t size, std::uint64_t offset) override;
  std::uint64_t copy(NativeFile from, std::uint64_t fromOffset, NativeFile to, std::uint64_t toOffset,
                     std::uint64_t size) override;
  void startWriteback(NativeFile file, std::uint64_t offset, std::uint64_t size) noexcept override {
    os_.startWriteback(file, offset, size);
  }
  void flush(NativeFile file) override;
  void flushData(NativeFile file) override;
  void setSize(NativeFile file, std::uint64_t size) override;
  void reserve(NativeFile file, std::uint64_t size, std::uint64_t newSize) override;
  FileFacts facts(NativeFile file) override { return os_.facts(file); }
  qh::os::FileIdentity identity(NativeFile file) override { return os_.identity(file); }
  bool flushesInOrder(NativeFile file) override { return os_.flushesInOrder(file); }
  NativeFile openTarget(std::string& path) override;
  bool tryLock(NativeFile file) override;
  void lock(NativeFile file) override;
  bool stillNames(const std::string& path, const FileFacts& facts) override { return os_.stillNames(path, facts); }
  std::string absolute(const std::string& path) override { return os_.absolute(path); }
  std::size_t longestName(const std::string& path) override { return os_.longestName(path); }
  bool folderLetsItBeReplaced(const std::string& path, NativeFile target, std::uint64_t size) override {
    return os_.folderLetsItBeReplaced(path, target, size);
  }
  NativeFile createExclusive(const std::string& path, bool privateFile) override;
  bool carryOver(NativeFile from, NativeFile to) override { return os_.carryOver(from, to); }
  int replace(const std::string& from, const std::string& to) override;
  bool refusedForTheName(int code) override { return os_.refusedForTheName(code); }
  void flushFolderOf(const std::string& path) noexcept override;
  bool remove(const std::string& path) noexcept override;
  std::vector<std::string> namesBeside(const std::string& path, const std::string& prefix) override {
    return os_.namesBeside(path, prefix);
  }
  std::optional<FileFacts> factsAt(const std::string& path, bool followLinks) override {
    return os_.factsAt(path, followLinks);
  }
  qh::os::save::NoFollowOpen openNoFollow(const std::string& path, bool forWriting, NativeFile& file, int& code) override;
  NativeFile openStateFolder(const std::string& path, bool make, int& code) override;
  NativeFile createIn(NativeFile folder, const std::string& name) override;
  NativeFile openIn(NativeFile folder, const std::string& name) override;
  std::optional<FileFacts> factsIn(NativeFile folder, const std::string& name) override {
    return os_.factsIn(folder, name);
  }
  bool linkIn(NativeFile folder, const std::string& from, const std::string& to) override;
  bool removeIn(NativeFile folder, const std::string& name) noexcept override;
  std::vector<std::string> namesIn(NativeFile folder) override { return os_.namesIn(folder); }
  void flushFolder(NativeFile folder) override;
  bool lockedByALiveSave(NativeFile file) override { return os_.lockedByALiveSave(file); }
  std::uint64_t processId() override { return os_.processId(); }
  std::int64_t now() override { return os_.now(); }
  void pause() override { os_.pause(); }

 private:
  // Counts a call of `kind`; true when this is the call to fail (the process
  // has died by then when the fault is to die).
  bool strikes(CallKind kind, bool torn = false);

  qh::os::save::Primitives& os_ = qh::os::save::systemPrimitives();
  Fault fault_;
  CallKind kind_;
  int nth_;
  std::function<void()> die_;
  std::array<int, kCallKinds.size()> counts_{};
  std::uint64_t bytesRead_ = 0;
  bool struck_ = false;
};

}  // namespace qh::test
