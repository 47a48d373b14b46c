#pragma once
// The document behind the hex view: the bytes being edited with their history,
// and the file they came from, kept open and read as rows are needed. Loading,
// saving (and taking the saved file as the new base), whether the file may be
// saved over, and whether another program has written it since. No toolkit: a
// view shows it, and the editing rules change it through model().

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/hex/byte_model.h"
#include "model/hex/hex_file_error.h"
#include "platform/os/base_file.h"
#include "platform/os/file_save.h"

namespace qh::hex {

class HexDocument {
 public:
  // Only the file's first bytes are remembered as loaded, for fileBytesAsLoaded().
  static constexpr std::size_t kLoadedHead = 4096;

  HexDocument();
  HexDocument(const HexDocument&) = delete;
  HexDocument& operator=(const HexDocument&) = delete;

  // Makes the file at `path` (exact bytes) the content. The file stays open and
  // is read as bytes are needed; only a regular file is taken, and the open
  // never waits. Throws HexFileError; on failure everything stays but the file
  // counts as not writable.
  void load(const std::string& path);
  // Throws HexFileError when a save to `path` must not even start: over the
  // file loaded without write access, or from a loaded file another program has
  // written since (old and new bytes would mix).
  void checkSavable(const std::string& path) const;
  // Writes the whole content to `path` (unchanged stretches straight from the
  // loaded file), then takes the saved file as the loaded one, history and
  // change marks gone. The checks of checkSavable() are made again once the
  // file is locked for the save, so a writer that held the lock before cannot
  // slip its change into the output. False when `progress` cancelled it (the
  // file and the document are then as they were); throws HexFileError.
  bool save(const std::string& path, const qh::os::SaveProgress& progress = {});

  ByteModel& model() { return model_; }
  const ByteModel& model() const { return model_; }
  std::uint64_t size() const { return model_.size(); }
  // Written since the last load or save.
  bool isByteChanged(std::uint64_t offset) const;
  bool isModified() const { return model_.isModified(); }

  // The path the content was loaded from or last saved to; empty before.
  const std::string& fileName() const { return fileName_; }
  bool isReadOnlyFile() const { return readOnlyFile_; }
  // How the file under `path` stands against the version loaded (None when
  // nothing was loaded from a file).
  qh::os::FileChange fileChangeAt(const std::string& path) const;
  // Whether the loaded file itself still holds what was loaded, so the content
  // can still be read whole.
  bool contentReadable() const;
  // Whether the file now under `path` holds at [offset, offset + count) the
  // bytes that were there at load (false beyond the first kLoadedHead bytes or
  // when the file cannot be read).
  bool fileBytesAsLoaded(const std::string& path, std::uint64_t offset, std::uint64_t count) const;
  // The user chose to save over the file another program put under `path`:
  // the next save may replace that very file, as long as it is unchanged since.
  // A load or a save ends the leave.
  void acceptFileNowAt(const std::string& path);

 private:
  // The first bytes of the content as it stands, read before they are written.
  std::string contentHead() const;
  // Refuses, once the save holds the lock on the file it writes, a file that is
  // no longer the version this content was loaded from.
  void checkLockedFile(const std::string& path, const qh::os::FileIdentity& locked) const;

  ByteModel model_;
  std::string fileName_;
  bool readOnlyFile_ = false;
  std::shared_ptr<const qh::os::BaseFile> file_;
  std::string loadedHead_;  // the file's first bytes as loaded
  std::optional<qh::os::FileIdentity> acceptedAtPath_;  // see acceptFileNowAt
};

}  // namespace qh::hex
