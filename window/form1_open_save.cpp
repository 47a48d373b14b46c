// Opening files: the open dialog and the open sequence.
#include <optional>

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
  package_.reset(path);
  // What the question above left pending (a restore that failed) stays with the file.
  package_.refreshPendingSaves();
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
    // Opened: it stays at hand even when its header turns out short.
    rememberRecentFile(path);
    readHeaderIntoBoxes();
  } catch (...) {
    startCrcCheck();
    throw;
  }
  // The checksum follows the boxes: the whole file is read for it elsewhere.
  startCrcCheck();
}

void TForm1::readHeaderIntoBoxes() {
  std::size_t arrived = 0;
  try {
    // Each value goes into its box as soon as it is read, so the box's change rules run for it.
    package_.readHeader([this, &arrived](qh::header::Member member, const std::string& value) {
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
