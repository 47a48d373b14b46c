// Saves written in place that were killed or failed part-way: at start and
// when such a file is opened again, one question: restore the new content from
// the copy kept, or keep the file as it is.
#include <exception>

#include "platform/os/save_journal.h"
#include "ui/error_text.h"
#include "window/form1.h"

namespace {

const char kRestore[] = "恢复";
const char kKeepFile[] = "保留当前文件";

}  // namespace

void TForm1::AskAboutInterruptedSaves(const std::string* path) {
  std::vector<qh::os::PendingSave> pending;
  try {
    pending = path ? qh::os::pendingSavesFor(*path) : qh::os::pendingSaves();
  } catch (const std::exception&) {
    return;  // no journals to be read: nothing to ask about
  }
  for (const qh::os::PendingSave& save : pending) {
    qh::ui::Question question;
    question.text = "文件“" + desktop_.displayPath(save.target) + "”上次保存时被中断";
    if (!save.problem.empty()) {
      // Nothing is touched: the question says what was found instead.
      question.text += "，但" + save.problem + "\n恢复：不可用，什么也不写。保留当前文件：文件保持现状，删除这份保存记录。";
    } else if (save.copy.empty()) {
      question.text += "，可能混有新旧内容。\n恢复：写完这次保存。保留当前文件：文件保持现状，删除这份保存记录。";
    } else {
      question.text += "，可能混有新旧内容。要保存的完整内容留在“" + desktop_.displayPath(save.copy) +
                       "”。\n恢复：用它写回文件。保留当前文件：文件保持现状，删除这份内容。";
    }
    question.answers = {kRestore, kKeepFile};
    // Escape restores: what the user last asked to save stays the safe default.
    question.cancelAnswer = 0;
    question.defaultAnswer = 0;
    try {
      if (dialogs().ask(question) == 0) {
        qh::os::restorePendingSave(save);
      } else {
        qh::os::discardPendingSave(save);
      }
    } catch (const std::exception&) {
      // The journal and the copy stay: asked again at the next start.
      qh::ui::reportError(dialogs(), std::current_exception());
    }
  }
}
