// Another program changed the open file between load and save: one question,
// and never a save that writes the user's old view over bytes they have not seen.

#include "header/header_layout.h"
#include "platform/os/base_file.h"
#include "window/form1.h"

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

// A header save writes the nine places and nothing else: over a file changed
// elsewhere it loses nothing unseen as long as the places hold what was loaded.
bool headerPlacesAsLoaded(const qh::ui::HexView& view, const std::string& path) {
  for (const qh::header::HeaderPlace& place : qh::header::kHeaderPlaces) {
    if (!view.fileBytesAsLoaded(path, place.offset, place.width)) return false;
  }
  return true;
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
  // The header writer reports a missing file itself, and writes nothing.
  if (change == FileChange::Removed && kind == SaveKind::Header) return true;

  qh::ui::Question question;
  question.text = "文件“" + desktop_.displayPath(path) + "”" + whatHappened(change) + "。\n";
  // Saving over it is offered only where that loses nothing the user has not
  // seen: the view can still read all it showed (the file is gone, or another
  // file took its name), or (for the header save) the header places are as
  // they were loaded.
  const bool canSaveAnyway =
      change == FileChange::Removed && kind == SaveKind::Hex && HexView->contentReadable();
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
  const bool offerSaveAnyway =
      kind == SaveKind::Hex ? HexView->contentReadable() : headerPlacesAsLoaded(*HexView, path);
  if (offerSaveAnyway) {
    question.text += kind == SaveKind::Hex
                         ? "重新载入它（未保存的修改将丢失）、仍然保存（用视图中的内容覆盖其他程序的修改），还是取消保存？"
                         : "文件头的内容未被改动：重新载入它（未保存的修改将丢失）、仍然保存文件头，还是取消保存？";
    question.answers = {kReload, kSaveAnyway, kCancel};
    question.cancelAnswer = 2;
    question.defaultAnswer = 2;
    const int answer = dialogs().ask(question);
    if (answer == 0) LoadMrpFile(path);
    // The user chose to write over the file another program put there.
    if (answer == 1 && kind == SaveKind::Hex) HexView->acceptFileNowAt(path);
    return answer == 1;
  }
  question.text += "重新载入它（未保存的修改将丢失），还是取消保存？";
  question.answers = {kReload, kCancel};
  question.cancelAnswer = 1;
  question.defaultAnswer = 1;
  if (dialogs().ask(question) == 0) LoadMrpFile(path);
  return false;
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
  question.text += "重新载入它（未保存的修改将丢失）？";
  question.answers = {kReload, kCancel};
  question.cancelAnswer = 1;
  question.defaultAnswer = 1;
  if (dialogs().ask(question) == 0) LoadMrpFile(path);
}
