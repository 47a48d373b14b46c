/*
 * Keeps what was read from the open file (identity, first bytes, decoded values) next to the
 * checksum finding, so that a later save can tell whether the file is still the same. A save runs
 * in two steps: planHeaderSave turns changed values into places without touching the file, then
 * writeHeader locks the file, compares identities and writes. Both writers finish by taking the
 * file's new identity, so the next save compares against this program's own write and not the
 * state before it. The checksum finding carries its own identity, because it may describe a
 * different version than the values do.
 */
#include "model/open_package.h"

#include <algorithm>
#include <cerrno>

#include "header/header_access.h"
#include "package/crc_keeping_write.h"
#include "package/crc_update.h"
#include "package/package_crc.h"
#include "package/package_layout.h"
#include "platform/os/errors.h"
#include "platform/os/header_file.h"

namespace qh::model {

namespace {

using header::HeaderPlace;
using header::Member;
using header::PlaceKind;
using header::PlaceWrite;

std::size_t indexOf(Member member) { return static_cast<std::size_t>(member); }

// The file under `path` as the system describes it now; the open's error when it cannot.
os::FileIdentity identityNow(const std::string& path) {
  os::FileIdentity now;
  // Cleared first so that an error left by an earlier call is not reported as the cause; if it is
  // still zero after a failure, the file counts as not found.
  errno = 0;
  if (!os::identityOf(path, now)) {
    const int error = errno;
    throw os::IoError(error != 0 ? os::ioCodeFromSystemError(error) : os::iocode::kFileNotFound);
  }
  return now;
}

// The bytes at 84 as a write of `range` leaves them, when it covers them.
std::optional<std::uint32_t> crcFieldIn(const PlaceWrite& range) {
  const std::uint64_t at = package::kCrcField;
  // The range must cover all four bytes. One at 80 with 8 bytes ends at 88 and gives the field
  // from its index 4; with 7 bytes it ends at 87 and gives none.
  if (range.offset > at || range.offset + range.bytes.size() < at + 4) return std::nullopt;
  return package::le32(range.bytes, static_cast<std::size_t>(at - range.offset));
}

bool holdsPackageCrc(os::HeaderFile& file, std::uint64_t size) {
  return size >= kCrcHoldingSize && file.readUpTo(0, package::kSignature.size()) == package::kSignature;
}

}  // namespace

// The hex document is not touched here, and the list of pending saves stays empty until
// refreshPendingSaves runs for the new path.
void OpenPackage::reset(const std::string& path) {
  path_ = path;
  identity_.reset();
  image_.clear();
  values_ = MemberValues{};
  crc_.reset();
  pending_.clear();
}

void OpenPackage::moved(const std::string& path) {
  path_ = path;
  os::FileIdentity now;
  // When the file cannot be looked up, the new path stays but both identities keep their old
  // value.
  if (!os::identityOf(path, now)) return;
  const auto sameContent = [&now](const os::FileIdentity& was) {
    return now.sameFile(was) && now.size == was.size && now.mtimeSeconds == was.mtimeSeconds &&
           now.mtimeNanoseconds == was.mtimeNanoseconds;
  };
  // The stored identity is replaced, not just tolerated, because writeHeader and crcVerifiedFor
  // compare whole identities and would otherwise take the rename for a change.
  if (identity_ && sameContent(*identity_)) identity_ = now;
  if (crc_ && crc_->forFile && sameContent(*crc_->forFile)) crc_->forFile = now;
}

void OpenPackage::readHeader(const std::function<void(Member, const std::string&)>& receiver) {
  // Taken before the read: a write that lands during it shows as a change later.
  os::FileIdentity before;
  const bool known = os::identityOf(path_, before);
  std::string image;
  {
    os::HeaderFile file(path_);
    image = file.readUpTo(0, kHeaderEnd);
    file.close();
  }
  // Set only once the read has succeeded: if opening or reading throws, the earlier identity and
  // image stay together. The file is also closed before the receiver is called.
  if (known) identity_ = before;
  image_ = image;
  header::DecodeHeader(image_, [this, &receiver](Member member, const std::string& value) {
    values_[indexOf(member)] = value;
    receiver(member, value);
  });
}

void OpenPackage::adoptRead(const std::string& path, const os::FileIdentity& identity, std::string image) {
  reset(path);
  identity_ = identity;
  image_ = std::move(image);
  try {
    header::DecodeHeader(image_, [this](Member member, const std::string& value) { values_[indexOf(member)] = value; });
  } catch (const std::exception&) {
    // A short file: the values its bytes do not reach stay not read.
  }
}

const std::optional<std::string>& OpenPackage::valueAsRead(Member member) const { return values_[indexOf(member)]; }

bool OpenPackage::anyValueRead() const {
  for (const auto& value : values_) {
    if (value) return true;
  }
  return false;
}

// A finding without an identity matches no file, so a checksum worked out while the file was
// changing never counts as verified.
bool OpenPackage::crcVerifiedFor(const os::FileIdentity& now) const {
  return crc_ && crc_->forFile && *crc_->forFile == now;
}

void OpenPackage::refreshPendingSaves() {
  try {
    pending_ = os::pendingSavesFor(path_);
  } catch (const std::exception&) {
    pending_.clear();  // no journal to be read: none is pending
  }
}

std::string OpenPackage::bytesAsRead(std::uint64_t offset, std::size_t width) const {
  std::string bytes(width, '\0');
  if (offset < image_.size()) {
    // With 198 bytes read, a 4-byte place at 196 takes two bytes from the image and keeps two
    // zeros.
    const std::size_t have = std::min<std::size_t>(width, image_.size() - static_cast<std::size_t>(offset));
    bytes.replace(0, have, image_, static_cast<std::size_t>(offset), have);
  }
  return bytes;
}

HeaderSavePlan OpenPackage::planHeaderSave(const MemberValues& changed) const {
  HeaderSavePlan plan;
  // A number's copy that disagrees with the number read is put right with it.
  const auto copyDisagrees = [this](Member member) {
    if (!values_[indexOf(member)]) return false;
    for (const HeaderPlace& place : header::kHeaderPlaces) {
      if (place.member != member || place.kind != PlaceKind::NumberMirror) continue;
      if (image_.size() < place.offset + place.width) return false;  // no copy in the file to disagree
      return image_.compare(place.offset, place.width, header::bytesForPlace(place, *values_[indexOf(member)])) != 0;
    }
    return false;
  };
  try {
    for (std::size_t index : header::kWriteOrder) {
      const HeaderPlace& place = header::kHeaderPlaces[index];
      const Member member = place.member;
      std::optional<std::string> value = changed[indexOf(member)];
      // This applies to each non-text place of the member, so a disagreeing copy causes the number
      // itself to be written again along with its copy, both from the value read.
      if (!value && place.kind != PlaceKind::Text && copyDisagrees(member)) value = values_[indexOf(member)];
      if (!value) continue;
      plan.places.push_back({place.offset, header::bytesForPlace(place, *value)});
      if (plan.members.empty() || plan.members.back() != member) plan.members.push_back(member);
    }
  } catch (...) {
    // Kept instead of thrown, so the places already collected survive for writeHeader. The failing
    // place is not among them, since its conversion throws before anything is added.
    plan.stoppedBy = std::current_exception();
  }
  return plan;
}

// Takes no exclusive lock, so the answer holds only for the moment of reading. A file that cannot
// be read counts as changed.
bool OpenPackage::placesAsRead(const HeaderSavePlan& plan) const {
  try {
    os::HeaderFile file(path_, os::FileAccess::ReadOnly);
    const std::string now = file.readUpTo(0, kHeaderEnd);
    for (const PlaceWrite& place : plan.places) {
      const std::size_t width = place.bytes.size();
      std::string there(width, '\0');
      if (place.offset < now.size()) {
        const std::size_t have = std::min<std::size_t>(width, now.size() - static_cast<std::size_t>(place.offset));
        there.replace(0, have, now, static_cast<std::size_t>(place.offset), have);
      }
      if (there != bytesAsRead(place.offset, width)) return false;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

LockedWriteResult OpenPackage::writeHeader(const HeaderSavePlan& plan, const std::optional<os::FileIdentity>& accepted,
                                           bool leaveCrcAlone) {
  os::HeaderFile file(path_, os::FileAccess::ReadWrite, os::FileLock::Exclusive);
  LockedWriteResult result;
  // Looked up only after the exclusive lock is requested by the open above, so the version
  // compared is the one about to be written.
  result.found = identityNow(path_);
  const os::FileIdentity& now = result.found;
  // Nothing read, nothing shown: nothing the user saw can be out of date.
  if (identity_ && now != *identity_ && !(accepted && now == *accepted)) {
    result.outcome = LockedWrite::fileChanged;
    return result;
  }
  const std::uint64_t size = file.size();
  const bool package = holdsPackageCrc(file, size);
  const bool crcKnown = package && crcVerifiedFor(now) && crc_->outcome.known;
  if (package && !crcKnown && !leaveCrcAlone) {
    result.outcome = LockedWrite::crcUnknown;
    return result;
  }
  if (plan.stoppedBy || plan.places.empty()) {
    // A value that does not convert ends the save; the places before it reach the file.
    header::writeInOnePiece(file, plan.places);
    if (!plan.places.empty()) {
      rememberWritten(file, true);
      // This path does not work out a new checksum, so the old finding no longer describes the
      // file.
      crc_.reset();
    }
    file.close();
    if (plan.stoppedBy) std::rethrow_exception(plan.stoppedBy);
    return result;
  }
  std::vector<PlaceWrite> places = plan.places;
  // The stored checksum joins the one write, as it stands, for the amendment to replace.
  if (crcKnown) places.push_back({package::kCrcField, file.readAt(package::kCrcField, 4)});
  PlaceWrite after = header::coveringWrite(file, places);
  // Must be taken before the write: the new checksum is derived from the old one and the bytes
  // before and after, without going through the whole file.
  const PlaceWrite before = header::heldUnder(file, after);
  if (crcKnown) {
    const package::CrcOutcome& was = crc_->outcome;
    // A valid checksum stays valid; a stale or zero one is left as it is.
    if (was.state == package::CrcState::ok) package::keepingCrcValid(was.computed)(before, after, size);
    CrcFinding found;
    found.outcome.known = true;
    found.outcome.computed = package::crcAfterWrite(was.computed, size, before.offset, before.bytes, after.bytes);
    found.outcome.stored = crcFieldIn(after).value_or(was.stored);
    found.outcome.state = package::crcState(found.outcome.stored, found.outcome.computed);
    result.crcAfter = found;
  }
  file.writeAt(after.offset, after.bytes);
  const os::FileIdentity written = rememberWritten(file, true);
  if (result.crcAfter) {
    // The write gave the file a new identity; tying the finding to it lets the next save go ahead
    // without working the checksum out again.
    result.crcAfter->forFile = written;
    crc_ = result.crcAfter;
  } else {
    crc_.reset();
  }
  file.close();
  return result;
}

// The finding is set to ok from `crc` alone, so the caller must pass the checksum worked out for
// `forFile`.
LockedWriteResult OpenPackage::writeCrc(std::uint32_t crc, const os::FileIdentity& forFile) {
  os::HeaderFile file(path_, os::FileAccess::ReadWrite, os::FileLock::Exclusive);
  LockedWriteResult result;
  result.found = identityNow(path_);
  if (result.found != forFile || file.size() < kCrcHoldingSize) {
    result.outcome = LockedWrite::fileChanged;
    return result;
  }
  header::writeInOnePiece(file, {{package::kCrcField, package::crcBytes(crc)}});
  CrcFinding mended;
  mended.outcome.known = true;
  mended.outcome.state = package::CrcState::ok;
  mended.outcome.stored = crc;
  mended.outcome.computed = crc;
  // The header is taken over as read only if the values came from this same version. Otherwise the
  // older identity stays, and writeHeader still reports the change.
  mended.forFile = rememberWritten(file, identity_ && *identity_ == forFile);
  crc_ = mended;
  result.crcAfter = mended;
  file.close();
  return result;
}

os::FileIdentity OpenPackage::rememberWritten(os::HeaderFile& file, bool asRead) {
  const os::FileIdentity after = identityNow(path_);
  if (asRead) {
    identity_ = after;
    image_ = file.readUpTo(0, kHeaderEnd);
    const MemberValues was = values_;
    values_ = MemberValues{};
    try {
      header::DecodeHeader(image_, [this](Member member, const std::string& value) { values_[indexOf(member)] = value; });
    } catch (const std::exception&) {
      // A short file: the values its bytes do not reach stay as they were.
    }
    for (std::size_t i = 0; i < values_.size(); ++i) {
      // Decoding fills an emptied table, so a value it did not reach gets back the one held
      // before.
      if (!values_[i]) values_[i] = was[i];
    }
  }
  return after;
}

}  // namespace qh::model
