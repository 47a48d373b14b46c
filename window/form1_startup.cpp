// The main window's wiring, start-up, notices and exit.
#include "model/settings/settings_file.h"
#include "window/form1.h"
#include "window/form1_boxes.h"

TForm1::TForm1(const Form1Controls& controls, qh::ui::Dialogs& dialogs, qh::ui::Desktop& desktop)
    : Label1(controls.Label1),
      Label2(controls.Label2),
      Label3(controls.Label3),
      Label4(controls.Label4),
      Label5(controls.Label5),
      Label6(controls.Label6),
      Label7(controls.Label7),
      Label8(controls.Label8),
      Label9(controls.Label9),
      Label10(controls.Label10),
      Edit1(controls.Edit1),
      Edit2(controls.Edit2),
      Edit3(controls.Edit3),
      Edit4(controls.Edit4),
      Edit5(controls.Edit5),
      Edit6(controls.Edit6),
      Edit7(controls.Edit7),
      InfoSaveBtn(controls.InfoSaveBtn),
      openmrp(controls.openmrp),
      backBtn(controls.backBtn),
      ReName1(controls.ReName1),
      ReName2(controls.ReName2),
      HexCheck(controls.HexCheck),
      HexView(controls.HexView),
      StatusBar1(controls.StatusBar1),
      Timer1(controls.Timer1),
      N2(controls.N2),
      N3(controls.N3),
      N5(controls.N5),
      N6(controls.N6),
      QQ1(controls.QQ1),
      N8(controls.N8),
      N7(controls.N7),
      FixCrcItem(controls.FixCrcItem),
      PackageContentsItem(controls.PackageContentsItem),
      OpenFolderItem(controls.OpenFolderItem),
      PreviousPackageItem(controls.PreviousPackageItem),
      NextPackageItem(controls.NextPackageItem),
      RecentFilesList(controls.RecentFilesList),
      HexCopyItem(controls.HexCopyItem),
      HexPasteItem(controls.HexPasteItem),
      HexSelectAllItem(controls.HexSelectAllItem),
      HexFindItem(controls.HexFindItem),
      HexFindNextItem(controls.HexFindNextItem),
      HexGoToItem(controls.HexGoToItem),
      window_(*controls.window),
      dialogs_(dialogs),
      desktop_(desktop),
      controls_(controls),
      websiteLine_(controls.StatusBar1->panelText(1)) {
  // The view shows the one document of the open package; it owns no file state.
  HexView->showDocument(package_.document());
  connectRules();
  connectCommands();
}

qh::ui::TextBox& TForm1::box(qh::header::Member member) const { return *(controls_.*boxRow(member).box); }

void TForm1::connectCommands() {
  // Each command runs as the top-level handler of its message (see runCommand).
  const auto command = [this](void (TForm1::*handler)()) {
    return [this, handler] { runCommand([this, handler] { (this->*handler)(); }); };
  };
  Timer1->onTimer = command(&TForm1::Timer1Timer);
  backBtn->onClick = command(&TForm1::backBtnClick);
  N3->onClick = command(&TForm1::N3Click);

  openmrp->onClick = command(&TForm1::openmrpClick);
  N2->onClick = command(&TForm1::openmrpClick);
  InfoSaveBtn->onClick = command(&TForm1::InfoSaveBtnClick);
  N8->onClick = command(&TForm1::InfoSaveBtnClick);
  ReName1->onClick = command(&TForm1::ReName1Click);
  ReName2->onClick = command(&TForm1::ReName2Click);
  HexCheck->onClick = command(&TForm1::HexCheckClick);
  QQ1->onClick = command(&TForm1::QQ1Click);
  N5->onClick = command(&TForm1::N5Click);
  N6->onClick = command(&TForm1::N6Click);
  N7->onClick = command(&TForm1::N7Click);
  FixCrcItem->onClick = command(&TForm1::FixCrcItemClick);
  PackageContentsItem->onClick = command(&TForm1::PackageContentsItemClick);
  OpenFolderItem->onClick = command(&TForm1::OpenFolderItemClick);
  PreviousPackageItem->onClick = command(&TForm1::PreviousPackageItemClick);
  NextPackageItem->onClick = command(&TForm1::NextPackageItemClick);
  RecentFilesList->onChoose = [this](std::size_t index) { runCommand([this, index] { RecentFilesListChoose(index); }); };
  HexCopyItem->onClick = command(&TForm1::HexCopyItemClick);
  HexPasteItem->onClick = command(&TForm1::HexPasteItemClick);
  HexSelectAllItem->onClick = command(&TForm1::HexSelectAllItemClick);
  HexFindItem->onClick = command(&TForm1::HexFindClick);
  HexFindNextItem->onClick = command(&TForm1::HexFindNextClick);
  HexGoToItem->onClick = command(&TForm1::HexGoToClick);
  HexView->onClick = command(&TForm1::HexViewClick);
  HexView->onFileChanged = command(&TForm1::HexViewFileChanged);

  // Opening, dropping and saving (form1_drop.cpp)
  window_.onDropFiles = [this](const std::vector<std::string>& names) {
    runCommand([this, &names] { WMDropFiles(names); });
  };
  // Closing and the end of the session ask before unsaved work goes (form1_unsaved_work.cpp).
  window_.onCloseQuery = [this] { return FormCloseQuery(); };
  // Shortcut keys (form1_keys.cpp).
  window_.onKeyStroke = [this](const qh::ui::KeyStroke& key) { return FormKeyDown(key); };
  window_.onSessionEnd = [this](bool interactionAllowed) { return mayEndSession(interactionAllowed); };
}

void TForm1::FormCreate() {
  window_.setOuterWidth(400);
  // Files dropped anywhere on the window arrive here (form1_drop.cpp).
  window_.setAcceptDrops(true);
  StatusBar1->setPanelText(4, "当前时间系统：" + desktop_.dateTimeNow());
  // A refused write ("Unable to write to ...") leaves here: the caller shows it and
  // the program starts all the same, with SettingsFile already made.
  try {
    qh::profile::prepareSettingsFile(SettingsFile);
  } catch (...) {
    // The list is read all the same: a file that takes no writes may still be read.
    setRecentFiles(storedRecentFiles());
    throw;
  }
  setRecentFiles(storedRecentFiles());
}

void TForm1::FormDestroy() {
  stopCrcCheck();
  SettingsFile.reset();
}

void TForm1::ShowNotice(const std::string& text) {
  Label10->setText(text);
  Timer1->setEnabled(true);
  Label10->setVisible(true);
}

void TForm1::Timer1Timer() {
  Label10->setVisible(false);
  Timer1->setEnabled(false);
}

// Both close the window, which asks first when work would be lost (FormCloseQuery).
void TForm1::backBtnClick() { window_.close(); }

void TForm1::N3Click() { window_.close(); }
