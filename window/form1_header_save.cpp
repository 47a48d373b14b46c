// The header save: the places whose box differs from what was read, written by
// the owner of the open package under the exclusive lock once it has checked
// that the file is still the one read; a changed file is asked about first.
#include <optional>

#include "header/conversions.h"
#include "platform/os/errors.h"
#include "window/form1.h"
#include "window/form1_boxes.h"

namespace {

using qh::model::LockedWrite;

// Tries before giving up on keeping the checksum: the state is worked out again
// each time the file turned out to be another version than the one it describes.
constexpr int kCrcTries = 3;

}  // namespace

qh::model::MemberValues TForm1::changedBoxValues() const {
  qh::model::MemberValues changed;
  for (qh::header::Member member : qh::header::kAllMembers) {
    const std::string text = boxText(member);
    if (text != savedBoxValues_[member]) changed[static_cast<std::size_t>(member)] = text;
  }
  return changed;
}

void TForm1::InfoSaveBtnClick() {
  // Said as every command that needs a file says it, not as a missing file.
  if (currentPath().empty()) throw qh::os::MrpError(kNoFileOpen);
  if (dialogs_.questionOpen()) return;
  const qh::model::MemberValues changed = changedBoxValues();
  const qh::model::HeaderSavePlan plan = package_.planHeaderSave(changed);
  if (plan.nothingToWrite()) {
    ShowNotice("没有需要保存的修改");
    return;
  }
  // A change made before the click is asked about before anything else.
  std::optional<qh::os::FileIdentity> accepted;
  switch (askIfChangedOutside(SaveKind::Header, &plan, accepted)) {
    case OutsideAnswer::reload:
    case OutsideAnswer::cancel: return;
    case OutsideAnswer::saveAnyway:
    case OutsideAnswer::unchanged: break;
  }
  // The save reloads the hex view.
  if (!mayDropUnsavedWork(kUnsavedBytes, false)) return;
  const std::string path = currentPath();
  bool leaveCrcAlone = false;
  int crcTries = 0;
  qh::model::LockedWriteResult result;
  for (;;) {
    // The checksum's state is waited for; 取消 writes nothing.
    bool cancelled = false;
    if (!leaveCrcAlone) awaitCrcOutcome(cancelled);
    if (cancelled) {
      ShowNotice("已取消，未保存");
      return;
    }
    try {
      result = package_.writeHeader(plan, accepted, leaveCrcAlone);
    } catch (const qh::os::OpenError&) {
      throw;  // nothing written: the hex view keeps what it shows
    } catch (const qh::header::ConvertError&) {
      // The places before the bad number are written, as the writer's order has them.
      for (qh::header::Member member : plan.members) rememberBoxValue(member, boxText(member));
      startCrcCheck();
      const std::exception_ptr saveError = std::current_exception();
      reloadHexViewKeepingPlace();
      std::rethrow_exception(saveError);
    } catch (const std::exception&) {
      // Part of the header may be written: the hex view shows the file as it now
      // is. Should that reload fail as well, its error is the one reported.
      startCrcCheck();
      const std::exception_ptr saveError = std::current_exception();
      reloadHexViewKeepingPlace();
      std::rethrow_exception(saveError);
    }
    if (result.outcome == LockedWrite::written) break;
    if (result.outcome == LockedWrite::fileChanged) {
      // Changed while the save waited for the lock or for the checksum.
      switch (askAboutOutsideChange(SaveKind::Header, changeFrom(result.found), &plan)) {
        case OutsideAnswer::reload:
        case OutsideAnswer::cancel:
        case OutsideAnswer::unchanged: return;
        case OutsideAnswer::saveAnyway: break;
      }
      accepted = result.found;
      startCrcCheck();
      continue;
    }
    // The checksum's state describes another version of the file: worked out
    // again (the wait shows its box), or, should the file keep changing, left alone.
    if (++crcTries >= kCrcTries || (package_.crc() && package_.crc()->forFile == result.found)) {
      leaveCrcAlone = true;
    } else {
      startCrcCheck();
    }
  }
  for (qh::header::Member member : plan.members) rememberBoxValue(member, boxText(member));
  if (result.crcAfter) {
    stopCrcCheck();
    crcCheckDone(result.crcAfter->outcome, result.crcAfter->forFile);
  } else {
    startCrcCheck();
  }
  ShowNotice(leaveCrcAlone && !result.crcAfter ? "修改成功！CRC 未更新" : "修改成功！");
  rememberRecentFile(path);
  reloadHexViewKeepingPlace();
}
