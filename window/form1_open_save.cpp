// Opening and saving files: the open dialog, the open sequence and the save command.
#include <optional>
#include <utility>

#include "header/header_access.h"
#include "platform/os/errors.h"
#include "platform/os/header_file.h"
#include "platform/os/paths.h"
#include "window/form1.h"
#include "window/form1_boxes.h"

namespace {

constexpr const char* kNotPackage = "不是 MRP 包";

// The load stopped before every value arrived: the reason as raised, and the
// boxes that were emptied for it.
class LoadStoppedError : public qh::os::MrpError {
 public:
  LoadStoppedError(const std::string& reason, const std::vector<qh::header::Member>& missing)
      : MrpError(reason + "\n" + missingLine(missing)) {}

 private:
  static std::string missingLine(const std::vector<qh::header::Member>& missing) {
    std::string labels;
    for (qh::header::Member member : missing) labels += (labels.empty() ? "" : "、") + std::string(boxRow(member).label);
    return "未读到的值（输入框已清空）：" + labels;
  }
};

}  // namespace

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
// even when no value could be read, and boxes keep what had arrived. The boxes
// that a failure kept from their values are emptied: they showed the previous
// file's values, which a save would have written into this one.
void TForm1::LoadMrpFile(const std::string& path) {
  if (path.empty()) {
    dialogs().messageBox("无效路径！");
    return;
  }
  AskAboutInterruptedSaves(&path);
  stopCrcCheck();
  setCurrentPath(path);
  // What was done to the file before speaks of another load.
  fileState().event.clear();
  ShowFileState();
  window_.setCaption("Quillhaven[支持拖放打开]   分析文件→" + desktop_.displayPath(path));
  HexCheck->setEnabled(true);
  showPackageSignature(path);
  try {
    try {
      ReloadHexView();
    } catch (const std::exception&) {
      const std::vector<qh::header::Member> all(qh::header::kAllMembers.begin(), qh::header::kAllMembers.end());
      emptyBoxes(all);
      throw LoadStoppedError(qh::ui::errorMessage(std::current_exception()), all);
    }
    readHeaderIntoBoxes(path);
  } catch (...) {
    startCrcCheck();
    throw;
  }
  // The checksum follows the boxes: the whole file is read for it elsewhere.
  startCrcCheck();
}

void TForm1::readHeaderIntoBoxes(const std::string& path) {
  std::size_t arrived = 0;
  try {
    // Each value goes into its box as soon as it is read, so the box's change rules run for it.
    qh::header::ReadHeader(path, [this, &arrived](qh::header::Member member, const std::string& value) {
      box(member).setText(value);
      // As the box shows it (the description box turns line feeds into CR LF).
      rememberBoxValue(member, boxText(member));
      ++arrived;
    });
  } catch (const std::exception&) {
    // Values arrive in the order of kAllMembers.
    const std::vector<qh::header::Member> missing(qh::header::kAllMembers.begin() + static_cast<std::ptrdiff_t>(arrived),
                                                  qh::header::kAllMembers.end());
    emptyBoxes(missing);
    throw LoadStoppedError(qh::ui::errorMessage(std::current_exception()), missing);
  }
}

void TForm1::emptyBoxes(const std::vector<qh::header::Member>& members) {
  // An empty number box is no number: a load that empties it raises no error.
  struct Emptying {
    bool& flag;
    explicit Emptying(bool& f) : flag(f) { flag = true; }
    ~Emptying() { flag = false; }
  } emptying(emptyingBoxes_);
  for (qh::header::Member member : members) {
    box(member).setText(std::string());
    rememberBoxValue(member, std::string());
  }
}

void TForm1::showPackageSignature(const std::string& path) {
  std::string head;
  bool read = false;
  try {
    qh::os::HeaderFile file(path, qh::os::FileAccess::ReadOnly);
    head = file.readUpTo(0, 4);
    read = true;
  } catch (const std::exception&) {
    // A file that cannot be read says nothing here; the load reports it.
  }
  const bool notPackage = read && head != "MRPG";
  notPackage_ = notPackage;
  // Only this load's own word is replaced: another part may have set the event.
  if (notPackage) {
    fileState_.event = kNotPackage;
  } else if (fileState_.event == kNotPackage) {
    fileState_.event.clear();
  }
  ShowFileState();
}

void TForm1::InfoSaveBtnClick() {
  // Said as every command that needs a file says it, not as a missing file.
  if (currentPath().empty()) throw qh::os::MrpError(kNoFileOpen);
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
    writeHeaderKeepingCrc(path, [this, &written, &settle](qh::header::Member member) -> std::string {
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
  // A save whose wait for the checksum was cancelled left it alone, and says so.
  ShowNotice(crcWaitCancelled_ ? "修改成功！CRC 未更新" : "修改成功！");
  ReloadHexView();
}
