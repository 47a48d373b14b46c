// Work the user has not saved yet: byte changes in the hex view, and box values
// that differ from what the last load or save put into the boxes. Every action
// that would drop such work asks first and does nothing at all on "取消".
#include "window/form1.h"
#include "window/form1_boxes.h"

namespace {

constexpr int kGoOn = 0;
constexpr int kCancel = 1;
constexpr int kSave = 2;

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

}  // namespace

std::string TForm1::boxText(qh::header::Member member) const { return box(member).text(); }

void TForm1::rememberBoxValue(qh::header::Member member, const std::string& value) { savedBoxValues_[member] = value; }

unsigned TForm1::unsavedWork(unsigned kinds) const {
  unsigned unsaved = kNothingUnsaved;
  if ((kinds & kUnsavedBytes) && HexView->isModified()) unsaved |= kUnsavedBytes;
  if (kinds & kUnsavedBoxes) {
    for (qh::header::Member member : qh::header::kAllMembers) {
      if (boxText(member) != savedBoxValues_[member]) unsaved |= kUnsavedBoxes;
    }
  }
  return unsaved;
}

std::string TForm1::unsavedWorkNames(unsigned kinds) const {
  const unsigned unsaved = unsavedWork(kinds);
  std::vector<std::string> lost;
  if (unsaved & kUnsavedBytes) lost.emplace_back("Hex 查看中未保存的字节修改");
  if (unsaved & kUnsavedBoxes) {
    std::vector<std::string> boxes;
    for (qh::header::Member member : qh::header::kAllMembers) {
      if (boxText(member) != savedBoxValues_[member]) boxes.emplace_back(boxRow(member).label);
    }
    lost.push_back("输入框中未保存的修改（" + joined(boxes, "、") + "）");
  }
  return joined(lost, "和");
}

std::string TForm1::unsavedWorkQuestion(unsigned unsaved, bool withSave) const {
  return "继续将丢失" + unsavedWorkNames(unsaved) + "。\n" +
         (withSave ? "保存：先保存它们再继续。继续：不保存。取消：留下它们。" : "是否继续？");
}

bool TForm1::mayDropUnsavedWork(unsigned kinds, bool offerSave) {
  // A second action while a question is on screen (a queued drop, a close
  // request, a click that reached a button) does nothing; the first one goes
  // on as the answer says.
  if (dialogs_.questionOpen()) return false;
  const unsigned unsaved = unsavedWork(kinds);
  if (unsaved == kNothingUnsaved) return true;
  // 保存 where one save keeps all of it: the boxes alone by the header save, the
  // byte changes alone by the hex save (each loads the file again, so the other
  // kind of work would be dropped by it).
  const bool canSave = offerSave && !currentPath().empty() &&
                       (unsaved == kUnsavedBoxes || (unsaved == kUnsavedBytes && HexView->fileName() == currentPath()));
  qh::ui::Question question;
  question.text = unsavedWorkQuestion(unsaved, canSave);
  question.answers = {"继续", "取消"};
  if (canSave) question.answers.emplace_back("保存");
  question.cancelAnswer = kCancel;
  // Return and Space keep the work.
  question.defaultAnswer = kCancel;
  const int answer = dialogs().ask(question);
  if (answer == kSave && canSave) {
    if (unsaved == kUnsavedBoxes) {
      InfoSaveBtnClick();
    } else {
      N7Click();
    }
    // Goes on only once the save has kept all of it.
    return unsavedWork(kinds) == kNothingUnsaved;
  }
  return answer == kGoOn;
}

bool TForm1::mayEndSession(bool interactionAllowed) {
  sessionEndLeave_.given = false;
  if (!interactionAllowed) return true;
  if (!mayDropUnsavedWork(kAllUnsavedWork)) return false;
  // The folder window goes with the program: its unsaved edits are asked about too.
  if (folderForm_ && !folderForm_->CanClose()) return false;
  sessionEndLeave_.given = true;
  sessionEndLeave_.folderEdits = folderForm_ != nullptr;
  sessionEndLeave_.hexChange = HexView->changeCount();
  for (qh::header::Member member : qh::header::kAllMembers) sessionEndLeave_.boxes[member] = boxText(member);
  return true;
}

bool TForm1::FormCloseQuery() {
  bool leaveStands = sessionEndLeave_.given && sessionEndLeave_.hexChange == HexView->changeCount();
  for (qh::header::Member member : qh::header::kAllMembers) {
    if (leaveStands && sessionEndLeave_.boxes[member] != boxText(member)) leaveStands = false;
  }
  if (!leaveStands && !mayDropUnsavedWork(kAllUnsavedWork)) return false;
  // The folder window goes with the program: its unsaved edits are asked about
  // too, unless the end of the session let them go just now.
  if (leaveStands && sessionEndLeave_.folderEdits) return true;
  return !folderForm_ || folderForm_->CanClose();
}
