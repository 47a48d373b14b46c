// The package checksum in the window: its state in status panel 1 after every
// load and save (only ever for the version of the file it was worked out for),
// kept valid by a header save of a valid package, and stored on demand by
// 修复 CRC. The whole file is read for it on a thread of its own, so
// opening never waits for it; a save that needs it before it is known waits
// with a progress box the user can cancel.
#include "package/package_crc.h"
#include "platform/os/base_file.h"
#include "platform/os/errors.h"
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

// Tries of 修复 CRC before it gives up on a file that keeps changing.
constexpr int kCrcTries = 3;

}  // namespace

void TForm1::stopCrcCheck() {
  crcCheck_.reset();  // cancels the work and waits for its thread
  crcToken_.reset();
  crcCheckStart_.reset();
  package_.clearCrc();
  fileState_.checksum.clear();
}

std::optional<CrcOutcome> TForm1::crcOutcome() const {
  if (!package_.crc()) return std::nullopt;
  return package_.crc()->outcome;
}

void TForm1::startCrcCheck() {
  stopCrcCheck();
  if (currentPath().empty()) return;
  qh::os::FileIdentity start;
  const bool known = qh::os::identityOf(currentPath(), start);
  // Bytes 84-87 of a file that is no package hold no checksum, nor does a file
  // that ends before them.
  if (notPackage_ || (known && start.size < qh::model::kCrcHoldingSize)) {
    ShowFileState();
    return;
  }
  if (known) crcCheckStart_ = start;
  fileState_.checksum = "CRC 校验中";
  ShowFileState();
  crcToken_ = std::make_shared<int>(0);
  const std::weak_ptr<int> token = crcToken_;
  crcCheck_ = std::make_unique<qh::package::BackgroundCrc>(
      currentPath(), [this, token](const CrcOutcome& outcome) {
        // On the check's own thread: only the hand-over happens here.
        desktop_.runOnWindowThread([this, token, outcome] {
          if (!token.expired()) crcCheckHandOver(outcome);
        });
      });
}

void TForm1::crcCheckHandOver(const CrcOutcome& outcome) {
  // The state describes the file only when nothing wrote it while it was read.
  std::optional<qh::os::FileIdentity> forFile;
  qh::os::FileIdentity now;
  if (crcCheckStart_ && qh::os::identityOf(currentPath(), now) && now == *crcCheckStart_) forFile = now;
  crcCheckDone(outcome, forFile);
}

void TForm1::crcCheckDone(const CrcOutcome& outcome, const std::optional<qh::os::FileIdentity>& forFile) {
  package_.setCrc({outcome, forFile});
  // Never 正确 (or any state) for a file it was not worked out for.
  fileState_.checksum = forFile ? checksumText(outcome) : "CRC 无法校验（校验时文件被修改）";
  ShowFileState();
}

std::optional<CrcOutcome> TForm1::awaitCrcOutcome(bool& cancelled) {
  cancelled = false;
  if (package_.crc() || crcCheck_ == nullptr) return crcOutcome();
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
  if (!package_.crc() && crcCheck_ && crcCheck_->outcome()) crcCheckHandOver(*crcCheck_->outcome());
  return crcOutcome();
}

void TForm1::FixCrcItemClick() {
  if (dialogs_.questionOpen()) return;
  const std::string path = currentPath();
  if (path.empty()) throw qh::os::MrpError(kNoFileOpen);
  qh::os::FileIdentity there;
  if (qh::os::identityOf(path, there) && there.size < qh::model::kCrcHoldingSize) {
    dialogs_.messageBox("文件只有 " + std::to_string(there.size) + " 字节，放不下 CRC（至少需要 88 字节），未作修改。");
    return;
  }
  // The version of the file the user agreed to mend, after another program's change.
  std::optional<qh::os::FileIdentity> accepted;
  const auto unseenChange = [this, &accepted](const qh::os::FileIdentity& found) {
    const std::optional<qh::os::FileIdentity>& read = package_.identity();
    return read && found != *read && !(accepted && found == *accepted);
  };
  bool unsavedAsked = false;
  qh::model::LockedWriteResult result;
  for (int tries = 0;; ++tries) {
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
    qh::os::FileIdentity now;
    if (!qh::os::identityOf(path, now)) throw qh::os::IoError(qh::os::iocode::kFileNotFound);
    // Another program changed the file the window shows: asked about first.
    if (unseenChange(now)) {
      if (askAboutOutsideChange(SaveKind::FixCrc, changeFrom(now), nullptr) != OutsideAnswer::saveAnyway) return;
      accepted = now;
      startCrcCheck();  // worked out for the file as it now is
      continue;
    }
    const std::optional<qh::os::FileIdentity> forFile = package_.crc()->forFile;
    if (!forFile || now != *forFile) {
      if (tries >= kCrcTries) {
        dialogs_.messageBox("文件在校验时不断被其他程序修改，CRC 未修改。");
        startCrcCheck();
        return;
      }
      startCrcCheck();  // written while it was worked out: once more
      continue;
    }
    if (known->state == CrcState::ok) {
      ShowNotice("CRC 正确，无需修复");
      return;
    }
    // The hex view is loaded again from the mended file.
    if (!unsavedAsked) {
      if (!mayDropUnsavedWork(kUnsavedBytes, false)) return;
      unsavedAsked = true;
    }
    result = package_.writeCrc(known->computed, *forFile);
    if (result.outcome == qh::model::LockedWrite::written) break;
    // Changed while 修复 CRC waited for the lock: asked about, then worked out again.
    if (unseenChange(result.found)) {
      if (askAboutOutsideChange(SaveKind::FixCrc, changeFrom(result.found), nullptr) != OutsideAnswer::saveAnyway) {
        return;
      }
      accepted = result.found;
    }
    startCrcCheck();
  }
  crcCheckDone(result.crcAfter->outcome, result.crcAfter->forFile);
  ShowNotice("CRC 已修复");
  reloadHexViewKeepingPlace();
}
