// The package checksum in the window: its state in status panel 1 after every
// load and save, kept valid by a header save of a valid package, and stored on
// demand by 修复 CRC. The whole file is read for it on a thread of its own, so
// opening never waits for it; a save that needs it before it is known waits
// with a progress box the user can cancel.
#include "header/header_access.h"
#include "header/place_writes.h"
#include "package/byte_source.h"
#include "package/crc_keeping_write.h"
#include "package/crc_update.h"
#include "package/package_crc.h"
#include "package/package_layout.h"
#include "platform/os/base_file.h"
#include "platform/os/errors.h"
#include "platform/os/header_file.h"
#include "window/form1.h"

namespace {

using qh::package::CrcOutcome;
using qh::package::CrcState;

std::string checksumText(const CrcOutcome& outcome) {
  if (!outcome.known) return "CRC 无法校验";
  switch (outcome.state) {
    case CrcState::ok: return "CRC 正确";
    case CrcState::stale: return "CRC 已过期";
    case CrcState::zero: return "CRC 为零";
  }
  return std::string();
}

// The bytes at 84 as a write of `range` leaves them, when it covers them.
std::optional<std::uint32_t> crcFieldIn(const qh::header::PlaceWrite& range) {
  const std::uint64_t at = qh::package::kCrcField;
  if (range.offset > at || range.offset + range.bytes.size() < at + 4) return std::nullopt;
  return qh::package::le32(range.bytes, static_cast<std::size_t>(at - range.offset));
}

}  // namespace

void TForm1::stopCrcCheck() {
  crcCheck_.reset();  // cancels the work and waits for its thread
  crcToken_.reset();
  crcOutcome_.reset();
  fileState_.checksum.clear();
}

void TForm1::startCrcCheck() {
  stopCrcCheck();
  if (currentPath().empty()) return;
  if (notPackage_) {
    // Bytes 84-87 of a file that is no package hold no checksum.
    fileState_.checksum.clear();
    ShowFileState();
    return;
  }
  fileState_.checksum = "CRC 校验中";
  ShowFileState();
  crcToken_ = std::make_shared<int>(0);
  const std::weak_ptr<int> token = crcToken_;
  crcCheck_ = std::make_unique<qh::package::BackgroundCrc>(
      currentPath(), [this, token](const CrcOutcome& outcome) {
        // On the check's own thread: only the hand-over happens here.
        desktop_.runOnWindowThread([this, token, outcome] {
          if (!token.expired()) crcCheckDone(outcome);
        });
      });
}

void TForm1::crcCheckDone(const CrcOutcome& outcome) {
  crcOutcome_ = outcome;
  fileState_.checksum = checksumText(outcome);
  ShowFileState();
}

std::optional<CrcOutcome> TForm1::awaitCrcOutcome(bool& cancelled) {
  cancelled = false;
  if (crcOutcome_ || crcCheck_ == nullptr) return crcOutcome_;
  // The box shows only when the check is not over at once.
  qh::ui::Wait wait;
  wait.text = "正在校验 CRC…";
  qh::package::BackgroundCrc& check = *crcCheck_;
  wait.finished = [&check] { return check.outcome().has_value(); };
  wait.done = [&check] { return check.bytesDone(); };
  wait.total = [&check] { return check.bytesTotal(); };
  if (!dialogs_.waitFor(wait)) {
    cancelled = true;
    return std::nullopt;
  }
  // Known on its thread, perhaps not yet handed over: taken now.
  if (!crcOutcome_ && crcCheck_ && crcCheck_->outcome()) crcCheckDone(*crcCheck_->outcome());
  return crcOutcome_;
}

void TForm1::writeHeaderKeepingCrc(const std::string& path,
                                   const std::function<std::string(qh::header::Member)>& source) {
  bool cancelled = false;
  const std::optional<CrcOutcome> before = awaitCrcOutcome(cancelled);
  // The state stands for the file as the view loaded it; after another program
  // changed it (and the user saved all the same) it is worked out again.
  const bool basis = before && before->known && HexView->fileName() == path &&
                     HexView->fileChangeAt(path) == qh::os::FileChange::None;
  std::optional<CrcOutcome> after;
  const qh::header::CoveringAmendment amend = [&](const qh::header::PlaceWrite& old, qh::header::PlaceWrite& now,
                                                  std::uint64_t fileSize) {
    if (!basis) return;
    // A valid checksum stays valid; a stale or zero one is left as it is.
    if (before->state == CrcState::ok) qh::package::keepingCrcValid(before->computed)(old, now, fileSize);
    CrcOutcome o;
    o.known = true;
    o.computed = qh::package::crcAfterWrite(before->computed, fileSize, old.offset, old.bytes, now.bytes);
    o.stored = crcFieldIn(now).value_or(before->stored);
    o.state = qh::package::crcState(o.stored, o.computed);
    after = o;
  };
  struct BoxSource : qh::header::HeaderSource {
    const std::function<std::string(qh::header::Member)>& fetchValue;
    explicit BoxSource(const std::function<std::string(qh::header::Member)>& f) : fetchValue(f) {}
    std::string fetch(qh::header::Member member) override { return fetchValue(member); }
  } boxes(source);
  try {
    qh::header::WriteHeader(path, boxes, amend);
  } catch (const qh::os::OpenError&) {
    throw;  // nothing written: the state stands
  } catch (...) {
    startCrcCheck();  // part of the header may be written
    throw;
  }
  if (after) {
    stopCrcCheck();
    crcCheckDone(*after);
  } else {
    startCrcCheck();
  }
  crcWaitCancelled_ = cancelled;
}

void TForm1::FixCrcItemClick() {
  if (dialogs_.questionOpen()) return;
  const std::string path = currentPath();
  if (path.empty()) throw qh::os::MrpError(kNoFileOpen);
  bool cancelled = false;
  const std::optional<CrcOutcome> known = awaitCrcOutcome(cancelled);
  if (cancelled) {
    ShowNotice("已取消，CRC 未修改");
    return;
  }
  if (!known || !known->known) {
    dialogs_.messageBox("无法校验 CRC：" + (known ? known->error : std::string("文件未能读取")));
    return;
  }
  if (known->state == CrcState::ok) {
    ShowNotice("CRC 正确，无需修复");
    return;
  }
  // What was worked out describes the file as loaded: another program's change
  // since then means working it out again first.
  if (HexView->fileName() != path || HexView->fileChangeAt(path) != qh::os::FileChange::None) {
    startCrcCheck();
    dialogs_.messageBox("文件已被其他程序修改，CRC 正在重新校验，请稍后再修复。");
    return;
  }
  // The hex view is loaded again from the mended file.
  if (!mayDropUnsavedWork(kUnsavedBytes)) return;
  {
    qh::os::HeaderFile file(path, qh::os::FileAccess::ReadWrite, qh::os::FileLock::Exclusive);
    qh::package::FileSource bytes(file);
    if (qh::package::storedCrc(bytes) != known->stored) {
      startCrcCheck();
      dialogs_.messageBox("文件已被其他程序修改，CRC 正在重新校验，请稍后再修复。");
      return;
    }
    qh::header::writeInOnePiece(file, {{qh::package::kCrcField, qh::package::crcBytes(known->computed)}});
    file.close();
  }
  CrcOutcome mended = *known;
  mended.stored = known->computed;
  mended.state = CrcState::ok;
  crcCheckDone(mended);
  ShowNotice("CRC 已修复");
  ReloadHexView();
}
