// Opening and saving files: the open dialog, the open sequence and the save command.
#include <optional>
#include <utility>

#include "header/header_access.h"
#include "platform/os/errors.h"
#include "platform/os/paths.h"
#include "window/form1.h"

void TForm1::setCurrentPath(const std::string& path) {
  currentPath_ = path;
  Label9->setText(desktop_.displayPath(path));
}

void TForm1::openmrpClick() {
  // Under an open question a click is ignored, like any other request.
  if (dialogs_.questionOpen()) return;
  qh::ui::OpenFileRequest request;
  request.title = "打开mrp";
  request.filterText = "mrp文件";
  request.filterPattern = "*.mrp";
  // The dialog comes back to the file chosen last, as a kept dialog would.
  if (!openDialogFile_.empty()) {
    request.startFolder = desktop_.displayPath(qh::os::folderPart(openDialogFile_));
    request.startName = desktop_.displayPath(qh::os::namePart(openDialogFile_));
  }
  const std::optional<std::string> chosen = dialogs().chooseOpenFile(request);
  if (!chosen) return;
  // The open refills the boxes and reloads the hex view.
  if (!mayDropUnsavedWork(kAllUnsavedWork)) return;
  openDialogFile_ = *chosen;
  LoadMrpFile(*chosen);
}

// Steps done before a failure stay done: the path and caption show the new file
// even when no value could be read, and boxes keep what had arrived.
void TForm1::LoadMrpFile(const std::string& path) {
  if (path.empty()) {
    dialogs().messageBox("无效路径！");
    return;
  }
  AskAboutInterruptedSaves(&path);
  setCurrentPath(path);
  // What was done to the file before speaks of another load.
  fileState().event.clear();
  ShowFileState();
  window_.setCaption("Quillhaven[支持拖放打开]   分析文件→" + desktop_.displayPath(path));
  HexCheck->setEnabled(true);
  ReloadHexView();
  // Each value goes into its box as soon as it is read, so the box's change rules run for it.
  qh::header::ReadHeader(path, [this](qh::header::Member member, const std::string& value) {
    box(member).setText(value);
    // As the box shows it (the description box turns line feeds into CR LF).
    rememberBoxValue(member, boxText(member));
  });
}

void TForm1::InfoSaveBtnClick() {
  if (!confirmFileUnchanged(SaveKind::Header)) return;
  // The save reloads the hex view once its file was opened.
  if (!mayDropUnsavedWork(kUnsavedBytes)) return;
  const std::string path = currentPath();
  // A value counts as saved once the writer has come back for the next one, or
  // has finished: a failed write leaves its box counted as unsaved.
  std::optional<std::pair<qh::header::Member, std::string>> written;
  const auto settle = [this, &written] {
    if (written) rememberBoxValue(written->first, written->second);
    written.reset();
  };
  try {
    // Each value is fetched from its box just before it is written.
    qh::header::WriteHeader(path, [this, &written, &settle](qh::header::Member member) -> std::string {
      settle();
      std::string value = boxText(member);
      written.emplace(member, value);
      return value;
    });
    settle();
  } catch (const qh::os::OpenError&) {
    // Nothing was written, so the hex view keeps what it shows.
    throw;
  } catch (const std::exception&) {
    // Part of the header may be written: the hex view shows the file as it now is.
    // Should that reload fail as well, its error is the one reported.
    const std::exception_ptr saveError = std::current_exception();
    ReloadHexView();
    std::rethrow_exception(saveError);
  }
  ShowNotice("修改成功！");
  ReloadHexView();
}
