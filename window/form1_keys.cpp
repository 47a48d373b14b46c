// The window's shortcut keys (form1_shortcuts.h), and the hex view's editing
// commands in its context menu. Keys come from any face as neutral strokes;
// where a key's meaning depends on the focus, the hex view's focus decides.
#include "window/form1.h"
#include "window/form1_shortcuts.h"

bool TForm1::FormKeyDown(const qh::ui::KeyStroke& key) {
  // Under an open question nothing new starts.
  if (dialogs_.questionOpen()) return false;
  const Form1Key* match = nullptr;
  for (const Form1Key& known : kForm1Keys) {
    if (known.window && sameStroke(known.stroke, key)) match = &known;
  }
  if (match == nullptr) return false;
  switch (match->command) {
    case Form1Command::open: openmrp->click(); return true;
    case Form1Command::save:
      // The view's bytes while it has the focus; the header otherwise (as the
      // header's save button, so only once a box was changed).
      if (hexViewShown() && HexView->hasFocus()) {
        N7->click();
      } else {
        InfoSaveBtn->click();
      }
      return true;
    case Form1Command::packageContents: PackageContentsItem->click(); return true;
    case Form1Command::openFolder: OpenFolderItem->click(); return true;
    case Form1Command::fixCrc: FixCrcItem->click(); return true;
    case Form1Command::previousPackage: PreviousPackageItem->click(); return true;
    case Form1Command::nextPackage: NextPackageItem->click(); return true;
    default: break;
  }
  if (!hexViewShown()) return false;
  switch (match->command) {
    case Form1Command::find: runCommand([this] { HexFindClick(); }); return true;
    case Form1Command::findNext: runCommand([this] { HexFindNextClick(); }); return true;
    case Form1Command::goTo: runCommand([this] { HexGoToClick(); }); return true;
    default: return false;
  }
}

void TForm1::HexCopyItemClick() { HexView->runEditCommand(qh::ui::HexEditCommand::copy); }
void TForm1::HexPasteItemClick() { HexView->runEditCommand(qh::ui::HexEditCommand::paste); }
void TForm1::HexSelectAllItemClick() { HexView->runEditCommand(qh::ui::HexEditCommand::selectAll); }
