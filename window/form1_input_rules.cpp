// The rules every change of a box runs (typed, pasted or set by the program),
// and the key filters of the code, App ID and version boxes.
#include <cstdint>

#include "header/conversions.h"
#include "platform/ui/error_text.h"
#include "window/form1.h"
#include "window/form1_boxes.h"

using qh::header::Member;

namespace {

// Kept as designed: the number check accepts only signed 32-bit values, which
// are never greater than 4294967295, so the "maximum value" notices of the App ID
// and version boxes cannot appear while the check stands as it is.
bool aboveUnsigned32(std::int64_t value) { return value > 4294967295LL; }

bool isDecimalDigit(char32_t key) { return key >= U'0' && key <= U'9'; }

bool isHexDigit(char32_t key) {
  return isDecimalDigit(key) || (key >= U'A' && key <= U'F') || (key >= U'a' && key <= U'f');
}

constexpr char32_t kBackspace = 8;

constexpr const char* kPasteRefusedNotice = "粘贴的文字含有无法保存的字符！";

}  // namespace

void TForm1::connectRules() {
  for (const BoxRow& row : kBoxes) {
    qh::ui::TextBox& b = box(row.member);
    b.setMaxBytes(row.typingLimit);
    b.onChangeError = [this](std::exception_ptr error) { qh::ui::reportError(dialogs_, error); };
    // A paste the code page cannot hold pastes nothing; the user is told why.
    b.onPasteRefused = [this] { ShowNotice(kPasteRefusedNotice); };
  }
  Edit1->onChange = [this] { Edit1Change(); };
  Edit2->onChange = [this] { Edit2Change(); };
  Edit3->onChange = [this] { Edit3Change(); };
  Edit4->onChange = [this] { Edit4Change(); };
  Edit5->onChange = [this] { Edit5Change(); };
  Edit6->onChange = [this] { Edit6Change(); };
  Edit7->onChange = [this] { Edit7Change(); };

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
  if (aboveUnsigned32(qh::header::parseInt32(box(member).text()))) ShowNotice(boxRow(member).limitNotice);
}

void TForm1::Edit1Change() { textBoxChange(Member::displayName); }
void TForm1::Edit2Change() { textBoxChange(Member::internalName); }
void TForm1::Edit3Change() { textBoxChange(Member::code); }
void TForm1::Edit4Change() { numberBoxChange(Member::appId); }
void TForm1::Edit5Change() { numberBoxChange(Member::version); }
void TForm1::Edit6Change() { textBoxChange(Member::author); }
void TForm1::Edit7Change() { textBoxChange(Member::description); }

void TForm1::Edit3KeyPress(char32_t& Key) {
  if (Key == kBackspace || isHexDigit(Key)) return;
  Key = 0;
  ShowNotice("只能输入英文或数字！");
}

void TForm1::Edit4KeyPress(char32_t& Key) {
  if (Key == kBackspace || isDecimalDigit(Key)) return;
  Key = 0;
  ShowNotice("只能输入数字！");
}

void TForm1::Edit5KeyPress(char32_t& Key) {
  if (Key == kBackspace || isDecimalDigit(Key)) return;
  Key = 0;
  ShowNotice("只能输入数字！");
}
