// The window's shortcut keys, and the hex view's editing commands in its
// context menu. Keys come from any face as neutral strokes; where a key's
// meaning depends on the focus, the hex view's focus decides.
#include "window/form1.h"

bool TForm1::FormKeyDown(const qh::ui::KeyStroke& key) {
  // Under an open question nothing new starts.
  if (dialogs_.questionOpen()) return false;
  const bool ctrlOnly = key.ctrl && !key.shift && !key.alt;
  const bool plain = !key.ctrl && !key.shift && !key.alt;
  if (ctrlOnly && key.letter == 'O') {
    openmrp->click();
    return true;
  }
  if (ctrlOnly && key.letter == 'S') {
    // The view's bytes while it has the focus; the header otherwise (as the
    // header's save button, so only once a box was changed).
    if (hexViewShown() && HexView->hasFocus()) {
      N7->click();
    } else {
      InfoSaveBtn->click();
    }
    return true;
  }
  if (!hexViewShown()) return false;
  if (ctrlOnly && key.letter == 'F') {
    runCommand([this] { HexFindClick(); });
    return true;
  }
  if (plain && key.functionKey == 3) {
    runCommand([this] { HexFindNextClick(); });
    return true;
  }
  if (ctrlOnly && key.letter == 'G') {
    runCommand([this] { HexGoToClick(); });
    return true;
  }
  return false;
}

void TForm1::HexCopyItemClick() { HexView->runEditCommand(qh::ui::HexEditCommand::copy); }
void TForm1::HexPasteItemClick() { HexView->runEditCommand(qh::ui::HexEditCommand::paste); }
void TForm1::HexSelectAllItemClick() { HexView->runEditCommand(qh::ui::HexEditCommand::selectAll); }
