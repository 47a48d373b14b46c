// Opening and saving files: the open dialog, the open sequence and the save command.
#include <QFile>

#include <optional>
#include <utility>

#include "platform/os/errors.h"
#include "header/header_access.h"
#include "platform/os/paths.h"
#include "window/form1.h"

namespace {

// Label9 keeps the exact path bytes beside the text it shows.
constexpr char kPathBytesProperty[] = "pathBytes";

QString displayPath(std::string_view bytes) {
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace

std::string TForm1::currentPath() const {
  return Label9->property(kPathBytesProperty).toByteArray().toStdString();
}

void TForm1::setCurrentPath(const std::string& path) {
  const QByteArray bytes = QByteArray::fromStdString(path);
  Label9->setProperty(kPathBytesProperty, bytes);
  Label9->setText(QFile::decodeName(bytes));
}

void TForm1::openmrpClick() {
  qh::ui::OpenFileRequest request;
  request.title = QString::fromUtf8("打开mrp");
  request.filterText = QString::fromUtf8("mrp文件");
  request.filterPattern = QStringLiteral("*.mrp");
  // The dialog comes back to the file chosen last, as a kept dialog would.
  if (!openDialogFile_.empty()) {
    request.startFolder = displayPath(qh::os::folderPart(openDialogFile_));
    request.startName = displayPath(qh::os::namePart(openDialogFile_));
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
    dialogs().messageBox(QString::fromUtf8("无效路径！"));
    return;
  }
  AskAboutInterruptedSaves(&path);
  setCurrentPath(path);
  setWindowTitle(QString::fromUtf8("Quillhaven[支持拖放打开]   分析文件→") + displayPath(path));
  HexCheck->setEnabled(true);
  ReloadHexView();
  // Each value goes into its box as soon as it is read, so the box's change rules run for it.
  qh::header::ReadHeader(path, [this](qh::header::Member member, const std::string& value) {
    switch (member) {
      case qh::header::Member::displayName: Edit1->setText(value); break;
      case qh::header::Member::internalName: Edit2->setText(value); break;
      case qh::header::Member::code: Edit3->setText(value); break;
      case qh::header::Member::appId: Edit4->setText(value); break;
      case qh::header::Member::version: Edit5->setText(value); break;
      case qh::header::Member::author: Edit6->setText(value); break;
      case qh::header::Member::description: Edit7->setText(value); break;
    }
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
  ShowNotice(QString::fromUtf8("修改成功！"));
  ReloadHexView();
}
