#pragma once
// The main window. One class; its sources are split by concern:
//   form1_startup.cpp       controls, start-up, notices, exit
//   form1_input_rules.cpp   the change and key rules of the seven boxes
//   form1_open_save.cpp     the open dialog, the open sequence, the save command
//   form1_drop.cpp          files dropped onto the window
//   form1_rename.cpp        renaming the current file after a box
//   form1_hex_panel.cpp     the hex view: switching it, its status panels, saving from it
//   form1_file_changed.cpp  the question when another program changed the open file
//   form1_unsaved_work.cpp  what is not saved yet, and the question before it is dropped
//   form1_preset.cpp        the built-in QQ preset from the settings file
//   form1_help_menu.cpp     About window and update page

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSessionManager>

#include "header/header_layout.h"
#include "platform/hex/hex_editor_control.h"
#include "platform/ui/gbk_line_edit.h"
#include "platform/ui/gbk_memo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/locale_time.h"
#include "platform/ui/notice_timer.h"
#include "platform/ui/panel_status_bar.h"

class TForm2;

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/profile/profile_file.h"
#include "platform/ui/error_text.h"

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // Builds every control in its start state; FormCreate is a separate step.
  // `dialogs` shows every box of the window and must outlive it.
  explicit TForm1(qh::ui::Dialogs& dialogs, QWidget* parent = nullptr);

  qh::ui::Dialogs& dialogs() const { return dialogs_; }
  // The About window, created hidden by the program entry.
  TForm2* Form2 = nullptr;

  // Outer width in pixels (frame included once the window system reports it).
  void setOuterWidth(int width);
  int outerWidth() const { return frameGeometry().width(); }

  // The current file path is the text of Label9. The label shows it decoded for
  // display and keeps the exact bytes, which every file operation uses.
  std::string currentPath() const;
  void setCurrentPath(const std::string& path);

  // The open sequence: path label, caption, hex view, header values into the boxes.
  void LoadMrpFile(const std::string& path);
  // Saves written in place that did not end (form1_interrupted_saves.cpp): all
  // of them, or those of the file at `path`; each asked about once.
  void AskAboutInterruptedSaves(const std::string* path = nullptr);
  // Loads the file at the current path into the hex view, visible or not.
  void ReloadHexView();

  // Opening, dropping and saving
  // Handles the names of one drop (exact path bytes) in the order given.
  void WMDropFiles(const std::vector<std::string>& names);

  // Unsaved work (form1_unsaved_work.cpp). Kinds of work an action may drop.
  enum UnsavedWork : unsigned {
    kNothingUnsaved = 0,
    kUnsavedBytes = 1,  // byte changes in the hex view
    kUnsavedBoxes = 2,  // box values that differ from what the last load or save put there
    kAllUnsavedWork = kUnsavedBytes | kUnsavedBoxes,
  };
  // Which of `kinds` holds work that is not saved.
  unsigned unsavedWork(unsigned kinds) const;
  // Before an action that would drop work of `kinds`: asks the user, naming what
  // would be lost, when any of it is unsaved. True to go on. While a question
  // is open every further request is refused, so no second action slips in.
  bool mayDropUnsavedWork(unsigned kinds);
  bool isAskingAboutUnsavedWork() const { return askingAboutUnsavedWork_; }
  // The box's text, by the header value it holds.
  std::string boxText(qh::header::Member member) const;
  // What the last load or save put into the box.
  const std::string& savedBoxValue(qh::header::Member member) const { return savedBoxValues_[member]; }
  // The system is ending the session: whether the program may go with it.
  // Without leave to interact nothing is asked, and nothing is written either.
  bool mayEndSession(bool interactionAllowed);

  // Runs one command as the top-level handler of its message: an error ends the
  // command and goes to the error box; the program goes on.
  template <class Handler>
  void runCommand(Handler&& handler);

  // The user's date and time settings, read once when the window is built.
  const qh::ui::LocaleTimeSettings& localeSettings() const { return localeSettings_; }
  void setLocaleSettings(const qh::ui::LocaleTimeSettings& s) { localeSettings_ = s; }

  // Controls, by their designer names.
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Label8;
  QLabel* Label9;   // the current file path
  QLabel* Label10;  // the notice label
  qh::ui::GbkLineEdit* Edit1;  // display name
  qh::ui::GbkLineEdit* Edit2;  // internal name
  qh::ui::GbkLineEdit* Edit3;  // code field
  qh::ui::GbkLineEdit* Edit4;  // App ID
  qh::ui::GbkLineEdit* Edit5;  // version
  qh::ui::GbkLineEdit* Edit6;  // author
  qh::ui::GbkMemo* Edit7;      // description
  QPushButton* InfoSaveBtn;
  QPushButton* openmrp;
  QPushButton* backBtn;
  QPushButton* ReName1;
  QPushButton* ReName2;
  QCheckBox* HexCheck;
  qh::hex::HexEditorControl* HexView;
  qh::ui::PanelStatusBar* StatusBar1;
  qh::ui::NoticeTimer* Timer1;

  QMenuBar* MainMenu1;
  QMenu* N1;  // 文件
  QAction* N2;
  QAction* N3;
  QMenu* N4;  // 帮助
  QAction* N5;
  QAction* N6;
  QMenu* PopupMenu2;  // the window's context menu
  QAction* QQ1;
  QAction* N8;
  QMenu* PopupMenu1;  // the hex view's context menu
  QAction* N7;

  // The settings file of the preset (form1_preset.cpp): made by FormCreate, read
  // by QQ1Click, freed by FormDestroy.
  std::unique_ptr<qh::profile::ProfileFile> SettingsFile;

 public slots:
  // Start-up, notices, exit (form1_startup.cpp)
  void FormCreate();
  void FormDestroy();
  void ShowNotice(const QString& text);
  void Timer1Timer();
  void backBtnClick();
  void N3Click();
  // The session manager asks the program to save before the session ends.
  void commitData(QSessionManager& manager);

  // Input rules (form1_input_rules.cpp)
  void Edit1Change();
  void Edit2Change();
  void Edit3Change();
  void Edit4Change();
  void Edit5Change();
  void Edit6Change();
  void Edit7Change();
  void Edit3KeyPress(char32_t& Key);
  void Edit4KeyPress(char32_t& Key);
  void Edit5KeyPress(char32_t& Key);

  // Commands (one source per concern, see above)
  void openmrpClick();
  void InfoSaveBtnClick();
  void ReName1Click();
  void ReName2Click();
  void HexCheckClick();
  void HexViewClick();
  void QQ1Click();
  void N5Click();
  void N6Click();
  void N7Click();
  // The hex view could not read more of a file another program wrote.
  void HexViewFileChanged();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  // Opening, dropping and saving
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildControls();
  void buildMenus();
  void connectRules();
  void connectCommands();
  void applyOuterWidth();
  void showNoticeAtLength(std::size_t length, std::size_t threshold, const char* text);
  // Renames the current file to `gbkName` (box bytes) in its folder (form1_rename.cpp).
  void renameCurrentFile(const std::string& gbkName);
  // Before a save: when another program changed, replaced or removed the file
  // since it was loaded, asks what to do (form1_file_changed.cpp). True: go on
  // with the save.
  enum class SaveKind { Hex, Header };
  bool confirmFileUnchanged(SaveKind kind);
  // The box now holds what a load or save put there (form1_unsaved_work.cpp).
  void rememberBoxValue(qh::header::Member member, const std::string& value);
  QString unsavedWorkQuestion(unsigned unsaved) const;

  qh::ui::Dialogs& dialogs_;
  qh::ui::LocaleTimeSettings localeSettings_;
  QWidget* client_;
  int outerWidth_ = 0;

  // Opening, dropping and saving
  std::string openDialogFile_;  // the file last chosen in the open dialog (exact bytes)

  // Unsaved work
  qh::header::MrpHeaderFields savedBoxValues_;  // what the last load or save put into each box
  bool askingAboutUnsavedWork_ = false;
  // The user let the session end with this work unsaved: the close that follows
  // need not ask again, unless something changed since.
  struct SessionEndLeave {
    bool given = false;
    std::uint64_t hexChange = 0;
    qh::header::MrpHeaderFields boxes;
  } sessionEndLeave_;
};

template <class Handler>
void TForm1::runCommand(Handler&& handler) {
  try {
    handler();
  } catch (const std::exception&) {
    qh::ui::reportError(dialogs_, std::current_exception());
  }
}
