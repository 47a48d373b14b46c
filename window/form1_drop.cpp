// Files dropped onto the window. The window is the one drop target: the boxes
// and the hex view refuse drops, so a drop anywhere on the window arrives here,
// once the drag has ended (the face hands it over then).
#include <algorithm>

#include "platform/os/folder_list.h"
#include "platform/os/header_file.h"
#include "platform/os/paths.h"
#include "platform/os/portable_name.h"
#include "window/form1.h"

namespace {
// Phones write upper-case names on FAT cards, and the open dialog takes any case.
bool namesAnMrpFile(const std::string& name) {
  return qh::os::sameNameIgnoringCase(qh::os::extensionPart(name), ".mrp");
}

// A file named on the command line came from the desktop's MIME type, which
// hands over packages by their content too ("MRPG" at the start), or from a
// user who named it: it opens unless it plainly is something else. A file that
// cannot be read opens too, so that the open says why (not found, a folder, a
// device) instead of calling it no MRP file.
bool opensFromCommandLine(const std::string& name) {
  if (namesAnMrpFile(name)) return true;
  try {
    qh::os::HeaderFile file(name, qh::os::FileAccess::ReadOnly);
    return file.readUpTo(0, 4) == "MRPG";
  } catch (const std::exception&) {
    return true;
  }
}
}  // namespace

// A failure while opening one name ends the whole drop: the names after it are not handled.
void TForm1::WMDropFiles(const std::vector<std::string>& names) { openNamedFiles(names, namesAnMrpFile); }

void TForm1::OpenCommandLineFiles(const std::vector<std::string>& names) {
  openNamedFiles(names, opensFromCommandLine);
}

void TForm1::openNamedFiles(const std::vector<std::string>& allNames, bool (*opens)(const std::string&)) {
  // A drop under an open question is ignored, like any other request.
  if (dialogs_.questionOpen()) return;
  // A folder opens the folder window (the last one named, as the window shows
  // one folder) once the files are handled as before.
  std::vector<std::string> names;
  std::optional<std::string> folder;
  for (const std::string& name : allNames) {
    if (qh::os::isFolder(name)) {
      folder = name;
    } else {
      names.push_back(name);
    }
  }
  std::vector<bool> opening;
  for (const std::string& name : names) opening.push_back(opens(name));
  // A drop that would open a file asks once, before any name is handled: once
  // the first file is open, the next ones find nothing unsaved to drop.
  const bool opensAFile = std::find(opening.begin(), opening.end(), true) != opening.end();
  if (!opensAFile || mayDropUnsavedWork(kAllUnsavedWork)) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string& name = names[i];
      if (opening[i]) {
        LoadMrpFile(name);
      } else {
        dialogs().messageBox(desktop_.displayPath(qh::os::namePart(name)) + "不是mrp文件(" +
                             desktop_.displayPath(qh::os::extensionPart(name)) + ")");
      }
    }
  }
  // The folder window keeps its own edits and asks about them itself.
  if (folder) ShowFolderWindow(*folder);
}

// A row of the folder window, double-clicked: its file starts with "MRPG", so it
// opens whatever its name ends in, after the unsaved-work question of any open.
void TForm1::openFromFolderWindow(const std::string& path) {
  runCommand([this, &path] { openNamedFiles({path}, opensFromCommandLine); });
}
