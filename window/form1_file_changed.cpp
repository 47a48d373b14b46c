// Another program changed the open file since it was read: one question, which
// names what each answer keeps and drops, and never a save that writes the
// user's old view over bytes they have not seen.

#include "header/header_layout.h"
#include "platform/os/base_file.h"
#include "window/form1.h"
#include "window/form1_boxes.h"

namespace {

using qh::os::FileChange;

std::string whatHappened(FileChange change) {
  switch (change) {
    case FileChange::Changed: return "已被其他程序修改";
    case FileChange::Shortened: return "已被其他程序截短";
    case FileChange::Replaced: return "已被其他程序替换";
    case FileChange::Removed: return "已被其他程序删除";
    case FileChange::None: break;
  }
  return std::string();
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

const char kReload[] = "重新载入";
const char kSaveAnyway[] = "仍然保存";
const char kCancel[] = "取消";

}  // namespace

bool TForm1::confirmFileUnchanged(SaveKind kind) {
  // Under another question, a save request is ignored.
  if (dialogs_.questionOpen()) return false;
  const std::string path = currentPath();
  // Compared only with what the view loaded from this very path; after a failed
  // load there is nothing of it to compare with.
  if (path.empty() || HexView->fileName() != path) return true;
  const FileChange change = HexView->fileChangeAt(path);
  if (change == FileChange::None) return true;

  qh::ui::Question question;
  question.text = "文件“" + desktop_.displayPath(path) + "”" + whatHappened(change) + "。\n";
  // Saving over it is offered only where that loses nothing the user has not
  // seen: the view can still read all it showed (the file is gone, or another
  // file took its name).
  const bool canSaveAnyway = change == FileChange::Removed && kind == SaveKind::Hex && HexView->contentReadable();
  if (canSaveAnyway) {
    question.text += "仍然把视图中的内容保存到原处，还是取消保存？";
    question.answers = {kSaveAnyway, kCancel};
    question.cancelAnswer = 1;
    question.defaultAnswer = 1;
    return dialogs().ask(question) == 0;
  }
  if (change == FileChange::Removed) {
    question.text += "视图中的内容已无法完整读取，无法保存。";
    question.answers = {kCancel};
    question.cancelAnswer = 0;
    dialogs().ask(question);
    return false;
  }
  // The hex save writes the whole view: saving anyway replaces the other
  // program's change with what the user sees, which needs all of it readable.
  if (HexView->contentReadable()) {
    question.text += reloadLine() + "仍然保存：用视图中的内容覆盖其他程序的修改。\n取消：不写入任何内容。";
    question.answers = {kReload, kSaveAnyway, kCancel};
    question.cancelAnswer = 2;
    question.defaultAnswer = 2;
    const int answer = dialogs().ask(question);
    if (answer == 0) LoadMrpFile(path);
    // The user chose to write over the file another program put there.
    if (answer == 1) HexView->acceptFileNowAt(path);
    return answer == 1;
  }
  question.text += reloadLine() + "取消：不写入任何内容。";
  question.answers = {kReload, kCancel};
  question.cancelAnswer = 1;
  question.defaultAnswer = 1;
  if (dialogs().ask(question) == 0) LoadMrpFile(path);
  return false;
}

std::string TForm1::reloadLine() const {
  const std::string dropped = unsavedWorkNames(kAllUnsavedWork);
  return "重新载入：显示文件现在的内容，" + (dropped.empty() ? std::string("没有未保存的修改会丢失。\n") : "丢弃" + dropped + "。\n");
}

FileChange TForm1::changeFrom(const qh::os::FileIdentity& found) const {
  const std::optional<qh::os::FileIdentity>& read = package_.identity();
  if (!read) return FileChange::Changed;
  if (!found.sameFile(*read)) return FileChange::Replaced;
  return found.size < read->size ? FileChange::Shortened : FileChange::Changed;
}

TForm1::OutsideAnswer TForm1::askIfChangedOutside(SaveKind kind, const qh::model::HeaderSavePlan* plan,
                                                  std::optional<qh::os::FileIdentity>& accepted) {
  const std::optional<qh::os::FileIdentity>& read = package_.identity();
  qh::os::FileIdentity now;
  // Nothing read, or nothing there: the write itself reports a missing file.
  if (!read || !qh::os::identityOf(currentPath(), now) || now == *read) return OutsideAnswer::unchanged;
  const OutsideAnswer answer = askAboutOutsideChange(kind, changeFrom(now), plan);
  if (answer == OutsideAnswer::saveAnyway) accepted = now;
  return answer;
}

TForm1::OutsideAnswer TForm1::askAboutOutsideChange(SaveKind kind, FileChange change,
                                                    const qh::model::HeaderSavePlan* plan) {
  const std::string path = currentPath();
  qh::ui::Question question;
  question.text = "文件“" + desktop_.displayPath(path) + "”" + whatHappened(change) + "。\n" + reloadLine();
  // Saving anyway is offered where it loses nothing of the other program's
  // change: the header save writes only the values the user changed, when the
  // other program left those places as they were read; 修复 CRC stores the
  // checksum of the file as it now is.
  std::string saveAnyway;
  if (kind == SaveKind::Header && plan && package_.placesAsRead(*plan)) {
    std::vector<std::string> labels;
    for (qh::header::Member member : plan->members) labels.emplace_back(boxRow(member).label);
    saveAnyway = "仍然保存：只写入你修改的值（" + joined(labels, "、") + "），保留其他程序的修改。\n";
  } else if (kind == SaveKind::FixCrc) {
    saveAnyway = "仍然保存：按文件现在的内容重新校验 CRC 后再写入，保留其他程序的修改。\n";
  }
  question.text += saveAnyway + "取消：不写入任何内容。";
  if (saveAnyway.empty()) {
    question.answers = {kReload, kCancel};
  } else {
    question.answers = {kReload, kSaveAnyway, kCancel};
  }
  question.cancelAnswer = static_cast<int>(question.answers.size()) - 1;
  question.defaultAnswer = question.cancelAnswer;
  const int answer = dialogs().ask(question);
  if (answer == 0) {
    LoadMrpFile(path);
    return OutsideAnswer::reload;
  }
  if (!saveAnyway.empty() && answer == 1) return OutsideAnswer::saveAnyway;
  // The state shown described the file before the other program's change.
  startCrcCheck();
  return OutsideAnswer::cancel;
}

void TForm1::HexViewFileChanged() {
  // Reported while another question is open: no second question on top of it.
  if (dialogs_.questionOpen()) return;
  const std::string path = HexView->fileName();
  // Reported late (the view has since loaded the file again, e.g. after its own
  // save wrote it in place): nothing to ask about.
  if (path.empty() || path != currentPath() || HexView->contentReadable()) return;
  const FileChange change = HexView->fileChangeAt(path);
  qh::ui::Question question;
  question.text = "文件“" + desktop_.displayPath(path) + "”" +
                  whatHappened(change == FileChange::None ? FileChange::Changed : change) + "，视图无法继续读取。\n";
  if (change == FileChange::Removed) {
    question.answers = {kCancel};
    question.cancelAnswer = 0;
    dialogs().ask(question);
    return;
  }
  question.text += reloadLine();
  question.answers = {kReload, kCancel};
  question.cancelAnswer = 1;
  question.defaultAnswer = 1;
  if (dialogs().ask(question) == 0) LoadMrpFile(path);
}
