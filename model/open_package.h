#pragma once
// The one owner of the open package: its path, the file's identity when its
// header was read, each of the seven values' bytes as read (or "not read"), the
// checksum state with the version of the file it was worked out for, the hex
// document every view of the file shows, and the interrupted saves of the file.
// A header save asks it what to write and writes through it: only the places
// whose value the user changed, under the exclusive lock, after checking that the
// file is still the one read. No toolkit; the window presents it.

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "header/header_layout.h"
#include "header/place_writes.h"
#include "package/background_crc.h"
#include "model/hex/hex_document.h"
#include "platform/os/base_file.h"
#include "platform/os/header_file.h"
#include "platform/os/save_journal.h"

namespace qh::model {

// A value per member (indexed by header::Member); empty where there is none.
using MemberValues = std::array<std::optional<std::string>, 7>;

// The checksum state and the version of the file it describes; none when the
// file changed while it was worked out, so it describes no version for sure.
struct CrcFinding {
  package::CrcOutcome outcome;
  std::optional<os::FileIdentity> forFile;
};

// A package's checksum lies at 84-87: a shorter file has none.
inline constexpr std::uint64_t kCrcHoldingSize = 88;

// What a header save writes: the places in the writer's order, up to a value that
// does not convert (its error in `stoppedBy`; the places before it still count).
struct HeaderSavePlan {
  std::vector<header::PlaceWrite> places;
  std::vector<header::Member> members;  // whose places are written, in order
  std::exception_ptr stoppedBy;
  bool nothingToWrite() const { return places.empty() && !stoppedBy; }
};

// How a write under the lock ended.
enum class LockedWrite {
  written,
  fileChanged,  // the file is not the version read: nothing written
  crcUnknown,   // the checksum was not worked out for this very file: nothing written
};

struct LockedWriteResult {
  LockedWrite outcome = LockedWrite::written;
  os::FileIdentity found;  // the file under the lock
  // The checksum state of the file as written, when it is known for it.
  std::optional<CrcFinding> crcAfter;
};

// The end of the last place any header save writes (the version's big-endian copy).
inline constexpr std::uint64_t kHeaderEnd = 200;

class OpenPackage {
 public:
  OpenPackage() = default;
  OpenPackage(const OpenPackage&) = delete;
  OpenPackage& operator=(const OpenPackage&) = delete;

  // Another file becomes the open one: nothing of it read yet, no checksum.
  void reset(const std::string& path);
  const std::string& path() const { return path_; }
  // The file was renamed by the window to `path`: the same version under a new
  // name (a rename moves only its change time) stays the version read.
  void moved(const std::string& path);

  // Reads the header, handing each value to `receiver` as it is read (the
  // order of header::kReadOrder), and remembers the bytes read and the file's
  // identity as it was before the read (a write during the read then shows as a
  // change). Throws as ReadHeader does; values handed over stay read.
  void readHeader(const std::function<void(header::Member, const std::string&)>& receiver);
  // Takes a header read elsewhere (the folder window reads many files on its own
  // thread): `image`, the file's first bytes as read (up to kHeaderEnd), and
  // `identity`, the file as it was before that read. Nothing is read here; the
  // values that the image reaches become the values read.
  void adoptRead(const std::string& path, const os::FileIdentity& identity, std::string image);
  // The file's first bytes as read (up to the end of the last place a save writes).
  const std::string& headerAsRead() const { return image_; }
  // The value as read, or none when it was not read.
  const std::optional<std::string>& valueAsRead(header::Member member) const;
  bool anyValueRead() const;
  // The identity of the file the values were read from; none before a read.
  const std::optional<os::FileIdentity>& identity() const { return identity_; }
  // How big the file was when read (0 when nothing was).
  std::uint64_t sizeAsRead() const { return identity_ ? identity_->size : 0; }

  // The checksum state, as last worked out, and the version it describes.
  const std::optional<CrcFinding>& crc() const { return crc_; }
  void setCrc(const CrcFinding& finding) { crc_ = finding; }
  void clearCrc() { crc_.reset(); }
  // Whether the checksum state describes exactly the file `now`.
  bool crcVerifiedFor(const os::FileIdentity& now) const;

  // The document both faces' hex views show.
  hex::HexDocument& document() { return document_; }
  const hex::HexDocument& document() const { return document_; }

  // The interrupted saves of this file, as the journal gives them.
  const std::vector<os::PendingSave>& pendingSaves() const { return pending_; }
  void refreshPendingSaves();

  // The places of a header save: each value in `changed` (the user changed its
  // box), and the big-endian copy of a number read whose copy in the file
  // disagrees with it. A value not read and not changed is never written.
  HeaderSavePlan planHeaderSave(const MemberValues& changed) const;
  // Whether the places of `plan` hold in the file now what they held when read,
  // so writing them over another program's change loses nothing of it.
  bool placesAsRead(const HeaderSavePlan& plan) const;

  // Writes `plan` under the exclusive lock. The file found there must be the
  // version read, or `accepted` (the version the user chose to save over);
  // otherwise nothing is written (fileChanged). A stored checksum is kept valid
  // only when the state was worked out for exactly that file; when the file is a
  // package whose state was not (crcUnknown), nothing is written unless
  // `leaveCrcAlone`. Rethrows `plan.stoppedBy` after writing the places before
  // it. Throws OpenError when the file could not be opened, IoError later.
  LockedWriteResult writeHeader(const HeaderSavePlan& plan, const std::optional<os::FileIdentity>& accepted,
                                bool leaveCrcAlone);

  // Stores `crc` at 84 under the exclusive lock when the file there is `forFile`
  // (else fileChanged, nothing written); the file must hold the field.
  LockedWriteResult writeCrc(std::uint32_t crc, const os::FileIdentity& forFile);

 private:
  // What the file held at `offset` when read (zero past its end then).
  std::string bytesAsRead(std::uint64_t offset, std::size_t width) const;
  // The identity of the file just written under the lock; with `asRead`, the
  // file as it now is becomes what was read (values and identity).
  os::FileIdentity rememberWritten(os::HeaderFile& file, bool asRead);

  std::string path_;
  std::optional<os::FileIdentity> identity_;
  std::string image_;  // the file's first bytes as read (up to the end of the last place)
  MemberValues values_;
  std::optional<CrcFinding> crc_;
  hex::HexDocument document_;
  std::vector<os::PendingSave> pending_;
};

}  // namespace qh::model
