// 上一个包 / 下一个包: the package before or after the open one among the
// packages of its folder (package/folder_packages.h gives the order), opened
// as any other open is, after the question about unsaved work.
#include "package/folder_packages.h"
#include "platform/os/errors.h"
#include "window/form1.h"

void TForm1::PreviousPackageItemClick() { stepThroughFolder(false); }

void TForm1::NextPackageItemClick() { stepThroughFolder(true); }

void TForm1::stepThroughFolder(bool forward) {
  if (dialogs_.questionOpen()) return;
  if (currentPath().empty()) throw qh::os::MrpError(kNoFileOpen);
  const std::optional<std::string> next = qh::package::neighbourPackage(currentPath(), forward);
  if (!next) {
    ShowNotice(forward ? "已是文件夹中的最后一个包" : "已是文件夹中的第一个包");
    return;
  }
  if (!mayDropUnsavedWork(kAllUnsavedWork)) return;
  LoadMrpFile(*next);
}
