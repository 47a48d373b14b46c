// The main window's way into the folder window: 打开文件夹..., a dropped folder
// and a folder on the command line. The window is built once and kept.
#include "platform/os/paths.h"
#include "window/form1.h"

void TForm1::OpenFolderItemClick() {
  if (dialogs_.questionOpen()) return;
  const std::string start = currentPath_.empty() ? std::string() : std::string(qh::os::folderPart(currentPath_));
  const std::optional<std::string> folder = dialogs_.chooseFolder("打开文件夹", start);
  if (folder) ShowFolderWindow(*folder);
}

void TForm1::ShowFolderWindow(const std::string& folder) {
  if (!folderForm_) {
    folderWindow_ = controls_.makeFolderWindow();
    folderForm_ = std::make_unique<FolderForm>(folderWindow_->controls(), dialogs_, desktop_,
                                               [this](const std::string& path) { openFromFolderWindow(path); });
  }
  // The user kept the edits of the folder shown: that folder stays.
  if (!folderForm_->ShowFolder(folder)) return;
  folderWindow_->show();
}
