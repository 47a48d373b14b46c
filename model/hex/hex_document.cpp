#include "model/hex/hex_document.h"

#include <algorithm>

#include "model/hex/file_bytes.h"

namespace qh::hex {

namespace {

std::shared_ptr<const qh::os::BaseFile> openBase(const std::string& path) {
  try {
    return std::make_shared<const qh::os::BaseFile>(path);
  } catch (const qh::os::BaseFileError& e) {
    throw HexFileError::cannotOpen(path, e.code());
  }
}

}  // namespace

HexDocument::HexDocument() { model_.clear(); }

void HexDocument::load(const std::string& path) {
  // Until the file has proven writable, the content must not be saved over it.
  readOnlyFile_ = true;
  std::shared_ptr<const qh::os::BaseFile> file = openBase(path);
  auto bytes = std::make_shared<FileBytes>(file);
  // Read now, so a file that cannot be read fails the load, not the first
  // paint; kept, so a later save can tell whether the header is still as loaded.
  std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(file->size(), kLoadedHead)), '\0');
  try {
    bytes->read(0, reinterpret_cast<unsigned char*>(head.data()), head.size());
  } catch (const qh::os::BaseFileError& e) {
    throw HexFileError::cannotOpenFile(fullPathOf(path), e.code());
  }
  readOnlyFile_ = !file->writable();
  file_ = file;
  loadedHead_ = std::move(head);
  model_.resetToBase(std::move(bytes), file->size());
  fileName_ = path;
  acceptedAtPath_.reset();
}

void HexDocument::acceptFileNowAt(const std::string& path) {
  qh::os::FileIdentity there;
  if (path == fileName_ && qh::os::identityOf(path, there)) {
    acceptedAtPath_ = there;
  } else {
    acceptedAtPath_.reset();
  }
}

void HexDocument::checkSavable(const std::string& path) const {
  if (path == fileName_ && readOnlyFile_) throw HexFileError::readOnly(path);
  // Stretches of the loaded file are copied from it: never when another program
  // has written it since, or old and new bytes would mix.
  if (file_ && !file_->unchangedSinceLoad()) {
    throw HexFileError::cannotCreate(fullPathOf(path), qh::os::iocode::kChangedSinceLoad);
  }
}

bool HexDocument::save(const std::string& path, const qh::os::SaveProgress& progress) {
  checkSavable(path);
  // Taken now: after a write in place the old file can no longer give the
  // stretches of it the new head is made of.
  std::string head;
  try {
    head = contentHead();
  } catch (const qh::os::BaseFileError& e) {
    throw HexFileError::cannotCreate(fullPathOf(path), e.code());
  }
  qh::os::SaveRequest request;
  request.path = path;
  request.baseDescriptor = file_ ? file_->descriptor() : -1;
  request.totalSize = model_.size();
  request.source = model_.contentSource();
  request.progress = progress;
  request.afterLock = [this, &path](const qh::os::FileIdentity& locked) { checkLockedFile(path, locked); };
  try {
    qh::os::saveFile(request);
  } catch (const qh::os::SaveCancelled&) {
    return false;
  } catch (const qh::os::FileSaveError& e) {
    HexFileError error = HexFileError::cannotCreate(fullPathOf(path), e.code());
    if (e.keptCopy().empty()) throw error;
    throw HexFileError(std::string(error.what()) + "\r\n新内容保存在 " + e.keptCopy(), e.code());
  } catch (const qh::os::BaseFileError& e) {
    throw HexFileError::cannotCreate(fullPathOf(path), e.code());
  }
  // The saved file is the base from now on: the old one may be gone or rewritten.
  std::shared_ptr<const qh::os::BaseFile> saved = openBase(path);
  loadedHead_ = std::move(head);
  model_.resetToBase(std::make_shared<FileBytes>(saved), saved->size());
  file_ = std::move(saved);
  readOnlyFile_ = false;
  fileName_ = path;
  acceptedAtPath_.reset();
  return true;
}

void HexDocument::checkLockedFile(const std::string& path, const qh::os::FileIdentity& locked) const {
  if (!file_) return;
  const qh::os::FileIdentity& loaded = file_->identity();
  if (locked.sameFile(loaded)) {
    // Written since the checks before the save (by a writer that held the lock
    // then), or no longer under this name: the save would carry that change
    // into its output or go to a file nobody sees.
    qh::os::FileIdentity there;
    if (locked != loaded || !qh::os::identityOf(path, there) || !there.sameFile(locked)) {
      throw qh::os::FileSaveError(qh::os::iocode::kChangedSinceLoad);
    }
  } else if (path == fileName_ && !(acceptedAtPath_ && locked == *acceptedAtPath_)) {
    // Another file has taken the loaded file's name since those checks, and
    // it is not the one, as it was, the user chose to save over.
    throw qh::os::FileSaveError(qh::os::iocode::kChangedSinceLoad);
  }
}

std::string HexDocument::contentHead() const {
  std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(model_.size(), kLoadedHead)), '\0');
  model_.read(0, reinterpret_cast<unsigned char*>(head.data()), head.size());
  return head;
}

bool HexDocument::isByteChanged(std::uint64_t offset) const {
  if (offset >= model_.size()) return false;
  unsigned char b;
  bool changed = false;
  model_.read(offset, &b, 1, &changed);
  return changed;
}

qh::os::FileChange HexDocument::fileChangeAt(const std::string& path) const {
  if (!file_) return qh::os::FileChange::None;
  return file_->changeAt(path);
}

bool HexDocument::contentReadable() const { return !file_ || file_->unchangedSinceLoad(); }

bool HexDocument::fileBytesAsLoaded(const std::string& path, std::uint64_t offset, std::uint64_t count) const {
  if (!file_ || offset > loadedHead_.size() || count > loadedHead_.size() - offset) return false;
  try {
    const qh::os::BaseFile now(path);
    if (now.size() < offset + count) return false;
    std::string bytes(static_cast<std::size_t>(count), '\0');
    now.readAt(offset, reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    return loadedHead_.compare(static_cast<std::size_t>(offset), bytes.size(), bytes) == 0;
  } catch (const qh::os::BaseFileError&) {
    return false;
  }
}

}  // namespace qh::hex
