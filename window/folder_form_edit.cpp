// Edits in the folder window: a cell typed under the main window's byte limits
// and key rules, and one value set on every selected row. Nothing is written
// here; 保存 writes.
#include "header/conversions.h"
#include "header/value_preparation.h"
#include "platform/codepage/gbk.h"
#include "ui/error_text.h"
#include "window/folder_form.h"
#include "window/folder_form_state.h"
#include "window/form1_boxes.h"
#include "window/value_keys.h"

using qh::header::Member;
using qh::model::folder::PackageRow;

namespace {

bool isNumber(Member member) { return member == Member::appId || member == Member::version; }

// What a value's problem is, in the window's words, naming the value.
std::string problemWords(Member member, const qh::header::ValueProblem& problem) {
  using Kind = qh::header::ValueProblem::Kind;
  const std::string label = boxRow(member).label;
  switch (problem.kind) {
    case Kind::notUtf8: return label + "：文字无效";
    case Kind::notGbk: return label + "：" + problem.character + " 无法以 GBK 保存";
    case Kind::tooLong:
      return label + "：文字以 GBK 计 " + std::to_string(problem.bytes) + " 字节，字段只能容纳 " +
             std::to_string(problem.width) + " 字节";
    case Kind::notNumber: return label + "：不是有效的数值";
  }
  return label;
}

}  // namespace

void FolderForm::setEdit(PackageRow& row, Member member, const std::string& value) {
  auto& edit = row.edits[static_cast<std::size_t>(member)];
  // Typed back to what the file holds: no change to save.
  if (row.values[static_cast<std::size_t>(member)] == value) {
    edit.reset();
  } else {
    edit = value;
  }
  row.result.clear();
}

bool FolderForm::editStart(std::size_t shownRow, int column, qh::ui::TextBox& editor) {
  State& s = *state_;
  if (column < 1 || column > 7 || shownRow >= s.order.size() || s.dialogs.questionOpen()) return false;
  const Member member = static_cast<Member>(column - 1);
  const PackageRow& row = s.rows[s.order[shownRow]];
  const std::string value = row.shown(member).value_or(std::string());
  if (member == Member::description && value.find_first_of("\r\n") != std::string::npos) {
    s.controls.StatusLabel->setText("应用说明有多行，表格中只能编辑单行的说明；请双击该行在主窗口中编辑");
    return false;
  }
  const BoxRow& box = boxRow(member);
  editor.setText(value);
  editor.setMaxBytes(box.typingLimit);
  editor.onKeyPress = [this, member](char32_t& key) {
    if (const char* notice = refusedKeyNotice(member, key)) {
      key = 0;
      state_->controls.StatusLabel->setText(notice);
    }
  };
  editor.onPasteRefused = [this] { state_->controls.StatusLabel->setText("粘贴的文字含有无法保存的字符！"); };
  editor.onChange = [this, &editor, member] {
    if (!isNumber(member) && editor.byteLength() >= boxRow(member).typingLimit) {
      state_->controls.StatusLabel->setText(boxRow(member).limitNotice);
    }
  };
  return true;
}

void FolderForm::editDone(std::size_t shownRow, int column, const std::string& gbk) {
  State& s = *state_;
  if (column < 1 || column > 7 || shownRow >= s.order.size()) return;
  const Member member = static_cast<Member>(column - 1);
  if (isNumber(member) && !qh::header::tryParseInt32(gbk, nullptr)) {
    // As the main window's number boxes: the value is refused with the conversion's words.
    s.dialogs.errorBox(qh::ui::errorMessage(std::make_exception_ptr(qh::header::ConvertError(gbk))));
    showRows();
    return;
  }
  setEdit(s.rows[s.order[shownRow]], member, gbk);
  showRows();
  showState();
}

void FolderForm::SetFieldButtonClick() {
  State& s = *state_;
  const std::vector<std::size_t> rows = selectedRows();
  if (rows.empty()) {
    s.controls.StatusLabel->setText("请先在表格中选择要设置的文件");
    return;
  }
  qh::ui::TextQuestion question;
  question.text = "为选中的 " + std::to_string(rows.size()) + " 个文件设置：";
  for (const BoxRow& box : kBoxes) question.choices.push_back(box.label);
  question.initialChoice = static_cast<int>(Member::author);
  const std::optional<qh::ui::TextAnswer> answer = s.dialogs.askText(question);
  if (!answer || answer->choice < 0 || answer->choice >= static_cast<int>(kBoxes.size())) return;
  const Member member = static_cast<Member>(answer->choice);
  // The command line's rule for a given value: GBK, the field's width, the number rule.
  const qh::header::PreparedValue value = qh::header::prepareValue(member, answer->text, false);
  if (value.problem) {
    s.dialogs.errorBox(problemWords(member, *value.problem) + "，未作修改");
    return;
  }
  for (std::size_t index : rows) setEdit(s.rows[index], member, *value.bytes);
  showRows();
  s.controls.StatusLabel->setText("已为 " + std::to_string(rows.size()) + " 个文件设置" + boxRow(member).label +
                                  "，尚未保存");
}
