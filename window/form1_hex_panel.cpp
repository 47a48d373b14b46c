// The hex view panel: switching it on and off, the cursor in the status bar,
// and saving the view's bytes from its context menu.
#include <string>

#include "model/hex/hex_file_error.h"
#include "platform/os/errors.h"
#include "window/form1.h"

namespace {

constexpr int kWidthWithHexView = 1035;
constexpr int kWidthWithoutHexView = 400;

// A failed load leaves the view holding the bytes of the file loaded before it,
// while Label9 already names the new file. Saving then would write one file's
// bytes over another, so the save is refused before anything is written.
void refuseSaveOverAnotherFile(const qh::ui::Desktop& desktop, const std::string& held, const std::string& current) {
  if (current.empty()) throw qh::hex::HexFileError(kNoFileOpen, 0);
  if (held == current) return;
  const std::string shown = "当前文件是 " + desktop.displayPath(current) + "，未保存任何内容";
  if (held.empty()) throw qh::hex::HexFileError("Hex 查看中没有文件，而" + shown, 0);
  throw qh::hex::HexFileError("Hex 查看中是 " + desktop.displayPath(held) + "，而" + shown, 0);
}

}  // namespace

void TForm1::HexCheckClick() {
  // Under an open question the click is ignored: the tick goes back.
  if (dialogs_.questionOpen()) {
    HexCheck->setChecked(!HexCheck->isChecked());
    return;
  }
  if (HexCheck->isChecked()) {
    if (!mayDropUnsavedWork(kUnsavedBytes)) {
      // Cancelled: the tick goes back, as if never clicked.
      HexCheck->setChecked(false);
      return;
    }
    window_.setOuterWidth(kWidthWithHexView);
    HexView->setVisible(true);
    // Switching on always shows the file as it is now; unsaved byte changes go
    // once the user has agreed.
    ReloadHexView();
  } else {
    // Hidden byte changes could be neither seen nor saved: they go only once
    // the user agrees; 取消 keeps the view shown and ticked.
    if (!mayDropUnsavedWork(kUnsavedBytes)) {
      HexCheck->setChecked(true);
      return;
    }
    // The changes go now, so none is left hidden. Should the file be gone, the
    // view stays shown with them.
    if (HexView->isModified()) {
      try {
        ReloadHexView();
      } catch (...) {
        HexCheck->setChecked(true);
        throw;
      }
    }
    window_.setOuterWidth(kWidthWithoutHexView);
    HexView->setVisible(false);
  }
}

void TForm1::HexViewClick() {
  StatusBar1->setPanelText(2, "偏移：" + std::to_string(HexView->HexCursorOffset()));
  StatusBar1->setPanelText(3, "数值：" + std::to_string(HexView->HexCurrentValue()));
}

void TForm1::N7Click() {
  refuseSaveOverAnotherFile(desktop_, HexView->fileName(), currentPath());
  if (!confirmFileUnchanged(SaveKind::Hex)) return;
  // The boxes are filled again from the saved file.
  if (!mayDropUnsavedWork(kUnsavedBoxes, false)) return;
  // A cancelled save leaves the file, and the view with its changes, as they were.
  // Its progress box counts as a question: requests wait until it is gone.
  bool saved = false;
  for (int tries = 0;; ++tries) {
    try {
      const qh::ui::Dialogs::QuestionOpen busy(dialogs_);
      saved = HexView->SaveHexFile(currentPath());
      break;
    } catch (const qh::hex::HexFileError& e) {
      // Another program wrote the file while the save waited for its lock:
      // the same question as before the save, about what it finds now.
      if (e.code() != qh::os::iocode::kChangedSinceLoad || tries > 0 ||
          HexView->fileChangeAt(currentPath()) == qh::os::FileChange::None) {
        throw;
      }
      if (!confirmFileUnchanged(SaveKind::Hex)) return;
    }
  }
  if (!saved) return;
  // The boxes and the view are filled again from what was just written; the
  // view stays where the user was in it.
  const qh::ui::HexViewPlace place = HexView->place();
  LoadMrpFile(currentPath());
  if (HexView->fileName() == currentPath()) HexView->setPlace(place);
  fileState().event = "已保存";
  ShowFileState();
}

void TForm1::ReloadHexView() { HexView->LoadHexFile(currentPath()); }

void TForm1::reloadHexViewKeepingPlace() {
  const qh::ui::HexViewPlace place = HexView->place();
  ReloadHexView();
  if (HexView->fileName() == currentPath()) HexView->setPlace(place);
}
