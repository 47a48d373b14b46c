// Find and go-to in the hex view: what the user types is read as bytes or an
// offset here; the view searches its own content and shows what it found.
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

#include "model/hex/find_query.h"
#include "window/form1.h"

namespace {

const char* const kFindKinds[] = {"十六进制字节", "文字（GBK）"};
constexpr int kFindHex = 0;

std::string hexPairs(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (!text.empty()) text += ' ';
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

}  // namespace

bool TForm1::hexViewShown() const { return HexView->isVisible() && !currentPath().empty(); }

void TForm1::HexFindClick() {
  if (!hexViewShown()) return;
  qh::ui::TextQuestion question;
  question.text = "查找：";
  question.initialText = hexFind_.text;
  question.choices.assign(std::begin(kFindKinds), std::end(kFindKinds));
  question.initialChoice = hexFind_.kind;
  const std::optional<qh::ui::TextAnswer> answer = dialogs_.askText(question);
  if (!answer) return;
  hexFind_.text = answer->text;
  hexFind_.kind = answer->choice;
  std::optional<std::string> pattern;
  if (answer->choice == kFindHex) {
    pattern = qh::hex::bytesFromHexText(answer->text);
    if (!pattern) {
      dialogs_.messageBox("“" + answer->text + "”不是十六进制字节。请输入成对的十六进制数字，例如 4D 52 50 47。");
      return;
    }
  } else {
    pattern = qh::hex::bytesFromText(answer->text);
    if (!pattern) {
      dialogs_.messageBox(answer->text.empty() ? "请输入要查找的文字。"
                                               : "“" + answer->text + "”含有 GBK 无法表示的字符，无法查找。");
      return;
    }
  }
  hexFind_.pattern = *pattern;
  findInHexView(false);
}

void TForm1::HexFindNextClick() {
  if (!hexViewShown()) return;
  // Nothing looked for yet: F3 asks, as Ctrl+F does.
  if (hexFind_.pattern.empty()) {
    HexFindClick();
    return;
  }
  findInHexView(true);
}

void TForm1::findInHexView(bool fromStartAfterTheLast) {
  const auto find = [this] {
    // The progress box counts as a question: requests wait until it is gone.
    const qh::ui::Dialogs::QuestionOpen busy(dialogs_);
    return HexView->findNext(hexFind_.pattern);
  };
  qh::ui::HexFindResult result = find();
  bool wrapped = false;
  if (result == qh::ui::HexFindResult::notFound && fromStartAfterTheLast && HexView->contentSize() > 0) {
    // Past the last match: on from the first byte. Nothing there either, and the
    // view goes back to where it stood.
    const qh::ui::HexViewPlace place = HexView->place();
    HexView->goToOffset(0);
    result = find();
    wrapped = true;
    if (result != qh::ui::HexFindResult::found) HexView->setPlace(place);
  }
  HexView->setFocus();
  if (result == qh::ui::HexFindResult::notFound) {
    const std::string shown =
        hexFind_.kind == kFindHex ? hexPairs(hexFind_.pattern) : "“" + hexFind_.text + "”";
    dialogs_.messageBox((wrapped ? "文件中没有找到 " : "从当前位置到文件末尾没有找到 ") + shown + "。");
    return;
  }
  if (result != qh::ui::HexFindResult::found) return;
  HexViewClick();
  if (wrapped) ShowNotice("已到文件末尾，从开头继续查找");
}

void TForm1::HexGoToClick() {
  if (!hexViewShown()) return;
  qh::ui::TextQuestion question;
  question.text = "转到偏移（十进制，或以 0x 开头的十六进制）：";
  question.initialText = hexGoToText_;
  const std::optional<qh::ui::TextAnswer> answer = dialogs_.askText(question);
  if (!answer) return;
  hexGoToText_ = answer->text;
  const std::optional<std::uint64_t> offset = qh::hex::offsetFromText(answer->text);
  if (!offset) {
    dialogs_.messageBox("“" + answer->text + "”不是有效的偏移。请输入十进制数，或以 0x 开头的十六进制数，例如 4096 或 0x1000。");
    return;
  }
  const std::uint64_t size = HexView->contentSize();
  if (size == 0) {
    dialogs_.messageBox("文件是空的，没有可以转到的偏移。");
    return;
  }
  if (*offset >= size) {
    dialogs_.messageBox("偏移 " + std::to_string(*offset) + " 超出了文件末尾：文件共 " + std::to_string(size) +
                        " 字节，偏移最大为 " + std::to_string(size - 1) + "。");
    return;
  }
  HexView->goToOffset(*offset);
  HexView->setFocus();
  HexViewClick();
}
