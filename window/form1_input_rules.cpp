// The rules every change of a box runs (typed, pasted or set by the program),
// and the key filters of the code, App ID and version boxes.
#include <cstdint>

#include "header/conversions.h"
#include "ui/error_text.h"
#include "window/form1.h"
#include "window/form1_boxes.h"
#include "window/value_keys.h"

using qh::header::Member;

namespace {

// Kept as designed: the number check accepts only signed 32-bit values, which
// are never greater than 4294967295, so the "maximum value" notices of the App ID
// and version boxes cannot appear while the check stands as it is.
bool aboveUnsigned32(std::int64_t value) { return value > 4294967295LL; }

constexpr const char* kPasteRefusedNotice = "粘贴的文字含有无法保存的字符！";

}  // namespace

void TForm1::connectRules() {
  for (const BoxRow& row : kBoxes) {
    qh::ui::TextBox& b = box(row.member);
    b.setMaxBytes(row.typingLimit);
    b.onChangeError = [this](std::exception_ptr error) { qh::ui::reportError(dialogs_, error); };
    // A paste the code page cannot hold pastes nothing; the user is told why.
    b.onPasteRefused = [this] { ShowNotice(kPasteRefusedNotice); };
    b.onFocusChange = [this, member = row.member](bool focused) { boxFocusChanged(member, focused); };
  }
  // The status bar's box use follows every change before the box's own rule,
  // which may end in an error.
  const auto rule = [this](Member member, void (TForm1::*change)()) {
    return [this, member, change] {
      if (focusedBox_ == member) showBoxUse(member);
      (this->*change)();
    };
  };
  Edit1->onChange = rule(Member::displayName, &TForm1::Edit1Change);
  Edit2->onChange = rule(Member::internalName, &TForm1::Edit2Change);
  Edit3->onChange = rule(Member::code, &TForm1::Edit3Change);
  Edit4->onChange = rule(Member::appId, &TForm1::Edit4Change);
  Edit5->onChange = rule(Member::version, &TForm1::Edit5Change);
  Edit6->onChange = rule(Member::author, &TForm1::Edit6Change);
  Edit7->onChange = rule(Member::description, &TForm1::Edit7Change);

  // The hex view refuses such a paste too, and says so in the same words.
  HexView->onPasteRefused = [this] { ShowNotice(kPasteRefusedNotice); };

  Edit3->onKeyPress = [this](char32_t& key) { Edit3KeyPress(key); };
  Edit4->onKeyPress = [this](char32_t& key) { Edit4KeyPress(key); };
  Edit5->onKeyPress = [this](char32_t& key) { Edit5KeyPress(key); };
}

void TForm1::textBoxChange(Member member) {
  InfoSaveBtn->setEnabled(true);
  const BoxRow& row = boxRow(member);
  if (box(member).byteLength() >= row.typingLimit) ShowNotice(row.limitNotice);
}

// A text that is no number raises the conversion error; the box's change
// dispatch shows it and ends only this rule.
void TForm1::numberBoxChange(Member member) {
  InfoSaveBtn->setEnabled(true);
  if (emptyingBoxes_) return;
  if (aboveUnsigned32(qh::header::parseInt32(box(member).text()))) ShowNotice(boxRow(member).limitNotice);
}

void TForm1::boxFocusChanged(Member member, bool focused) {
  if (focused) {
    focusedBox_ = member;
    showBoxUse(member);
  } else if (focusedBox_ == member) {
    focusedBox_.reset();
    fileState_.boxUse.clear();
    ShowFileState();
  }
}

// A text box shows its bytes against what it may hold, as stored (GBK, a line
// break two bytes). A number box shows nothing: its value takes four bytes
// whatever its digits, and its limit is the value's range, which its notice tells.
void TForm1::showBoxUse(Member member) {
  const BoxRow& row = boxRow(member);
  const bool number = member == Member::appId || member == Member::version;
  fileState_.boxUse = number ? std::string()
                             : std::string(row.label) + " " + std::to_string(box(member).byteLength()) + "/" +
                                   std::to_string(row.typingLimit) + " 字节";
  ShowFileState();
}

void TForm1::Edit1Change() { textBoxChange(Member::displayName); }
void TForm1::Edit2Change() { textBoxChange(Member::internalName); }
void TForm1::Edit3Change() { textBoxChange(Member::code); }
void TForm1::Edit4Change() { numberBoxChange(Member::appId); }
void TForm1::Edit5Change() { numberBoxChange(Member::version); }
void TForm1::Edit6Change() { textBoxChange(Member::author); }
void TForm1::Edit7Change() { textBoxChange(Member::description); }

void TForm1::Edit3KeyPress(char32_t& Key) { refuseKey(Member::code, Key); }

void TForm1::Edit4KeyPress(char32_t& Key) { refuseKey(Member::appId, Key); }

void TForm1::Edit5KeyPress(char32_t& Key) { refuseKey(Member::version, Key); }

void TForm1::refuseKey(Member member, char32_t& key) {
  const char* notice = refusedKeyNotice(member, key);
  if (notice == nullptr) return;
  key = 0;
  ShowNotice(notice);
}
