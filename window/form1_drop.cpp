// Files dropped onto the window. The window is the one drop target: the boxes
// and the hex view refuse drops, so a drop anywhere on the window arrives here,
// once the drag has ended (the face hands it over then).
#include <algorithm>

#include "platform/os/paths.h"
#include "platform/os/portable_name.h"
#include "window/form1.h"

namespace {
// Phones write upper-case names on FAT cards, and the open dialog takes any case.
bool namesAnMrpFile(const std::string& name) {
  return qh::os::sameNameIgnoringCase(qh::os::extensionPart(name), ".mrp");
}
}  // namespace

// A failure while opening one name ends the whole drop: the names after it are not handled.
void TForm1::WMDropFiles(const std::vector<std::string>& names) {
  // A drop under an open question is ignored, like any other request.
  if (dialogs_.questionOpen()) return;
  // A drop that would open a file asks once, before any name is handled: once
  // the first file is open, the next ones find nothing unsaved to drop.
  const bool opensAFile = std::any_of(names.begin(), names.end(),
                                      namesAnMrpFile);
  if (opensAFile && !mayDropUnsavedWork(kAllUnsavedWork)) return;
  for (const std::string& name : names) {
    if (namesAnMrpFile(name)) {
      LoadMrpFile(name);
    } else {
      dialogs().messageBox(desktop_.displayPath(qh::os::namePart(name)) + "不是mrp文件(" +
                           desktop_.displayPath(qh::os::extensionPart(name)) + ")");
    }
  }
}
