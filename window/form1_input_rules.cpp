// The rules every change of a box runs (typed, pasted or set by the program),
// and the key filters of the code, App ID and version boxes.
#include <cstdint>

#include "header/conversions.h"
#include "platform/ui/error_text.h"
#include "window/form1.h"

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
  const auto report = [this](std::exception_ptr error) { qh::ui::reportError(dialogs_, error); };
  for (qh::ui::GbkLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) edit->setErrorSink(report);
  Edit7->setErrorSink(report);

  connect(Edit1, &qh::ui::GbkLineEdit::changed, this, &TForm1::Edit1Change);
  connect(Edit2, &qh::ui::GbkLineEdit::changed, this, &TForm1::Edit2Change);
  connect(Edit3, &qh::ui::GbkLineEdit::changed, this, &TForm1::Edit3Change);
  connect(Edit4, &qh::ui::GbkLineEdit::changed, this, &TForm1::Edit4Change);
  connect(Edit5, &qh::ui::GbkLineEdit::changed, this, &TForm1::Edit5Change);
  connect(Edit6, &qh::ui::GbkLineEdit::changed, this, &TForm1::Edit6Change);
  connect(Edit7, &qh::ui::GbkMemo::changed, this, &TForm1::Edit7Change);

  // A paste the code page cannot hold pastes nothing; the user is told why.
  const auto pasteRefused = [this] { ShowNotice(QString::fromUtf8(kPasteRefusedNotice)); };
  for (qh::ui::GbkLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) {
    connect(edit, &qh::ui::GbkLineEdit::pasteRefused, this, pasteRefused);
  }
  connect(Edit7, &qh::ui::GbkMemo::pasteRefused, this, pasteRefused);

  Edit3->setKeyHook([this](char32_t& key) { Edit3KeyPress(key); });
  Edit4->setKeyHook([this](char32_t& key) { Edit4KeyPress(key); });
  Edit5->setKeyHook([this](char32_t& key) { Edit5KeyPress(key); });
}

void TForm1::showNoticeAtLength(std::size_t length, std::size_t threshold, const char* text) {
  if (length >= threshold) ShowNotice(QString::fromUtf8(text));
}

void TForm1::Edit1Change() {
  InfoSaveBtn->setEnabled(true);
  showNoticeAtLength(Edit1->byteLength(), 22, "显示名已达到最大输入长度！");
}

void TForm1::Edit2Change() {
  InfoSaveBtn->setEnabled(true);
  showNoticeAtLength(Edit2->byteLength(), 12, "内部已达到最大输入长度！");
}

void TForm1::Edit3Change() {
  InfoSaveBtn->setEnabled(true);
  showNoticeAtLength(Edit3->byteLength(), 16, "序列号已达到最大输入长度！");
}

// A text that is no number raises the conversion error; the box's change
// dispatch shows it and ends only this rule.
void TForm1::Edit4Change() {
  InfoSaveBtn->setEnabled(true);
  if (aboveUnsigned32(qh::header::parseInt32(Edit4->text()))) ShowNotice(QString::fromUtf8("APPID已达最大数值！"));
}

void TForm1::Edit5Change() {
  InfoSaveBtn->setEnabled(true);
  if (aboveUnsigned32(qh::header::parseInt32(Edit5->text()))) ShowNotice(QString::fromUtf8("版本ID已达最大数值！"));
}

void TForm1::Edit6Change() {
  InfoSaveBtn->setEnabled(true);
  showNoticeAtLength(Edit6->byteLength(), 40, "制作人已达最大输入长度！");
}

void TForm1::Edit7Change() {
  InfoSaveBtn->setEnabled(true);
  showNoticeAtLength(Edit7->byteLength(), 64, "应用说明已达最大输入长度！");
}

void TForm1::Edit3KeyPress(char32_t& Key) {
  if (Key == kBackspace || isHexDigit(Key)) return;
  Key = 0;
  ShowNotice(QString::fromUtf8("只能输入英文或数字！"));
}

void TForm1::Edit4KeyPress(char32_t& Key) {
  if (Key == kBackspace || isDecimalDigit(Key)) return;
  Key = 0;
  ShowNotice(QString::fromUtf8("只能输入数字！"));
}

void TForm1::Edit5KeyPress(char32_t& Key) {
  if (Key == kBackspace || isDecimalDigit(Key)) return;
  Key = 0;
  ShowNotice(QString::fromUtf8("只能输入数字！"));
}
