#pragma once
// The main window. One class, plain C++: it holds the window's state and rules
// and talks to its controls only through the toolkit-neutral interfaces of
// ui/, which a face builds (Qt: faces/qt/form1_window.h; tests:
// faces/fake/fake_form1.h). Its sources are split by concern:
//   form1_startup.cpp       wiring of the controls, start-up, notices, exit
//   form1_input_rules.cpp   the change and key rules of the seven boxes
//   form1_open_save.cpp     the open dialog and the open sequence
//   form1_header_save.cpp   the header save: the changed places, through the owner of the package
//   form1_drop.cpp          files dropped onto the window
//   form1_rename.cpp        renaming the current file after a box
//   form1_hex_panel.cpp     the hex view: switching it, its status panels, saving from it
//   form1_hex_find.cpp      find and go-to in the hex view
//   form1_keys.cpp          the window's shortcut keys, the hex view's editing commands
//   form1_file_changed.cpp  the question when another program changed the open file
//   form1_unsaved_work.cpp  what is not saved yet, and the question before it is dropped
//   form1_preset.cpp        the built-in QQ preset from the settings file
//   form1_help_menu.cpp     About window and update page
//   form1_file_state.cpp    the file's state in status panel 1
//   form1_package_crc.cpp   the package checksum: its state, kept by saves, mended on demand
//   form1_package_contents.cpp  the package's entries in a window of their own
//   form1_folder_steps.cpp  the package before or after the open one in its folder
//   form1_recent_files.cpp  the recent files in 文件, kept in the settings file
// The seven boxes are described once, in form1_boxes.h.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "header/header_layout.h"
#include "model/open_package.h"
#include "package/background_crc.h"
#include "model/settings/profile_file.h"
#include "ui/desktop.h"
#include "ui/dialogs.h"
#include "ui/error_text.h"
#include "ui/form_window.h"
#include "window/form1_controls.h"
#include "window/folder_form.h"
#include "window/form1_file_state.h"

class TForm2;

// The one message of every command that needs an open file when none is.
inline constexpr const char* kNoFileOpen = "没有打开的文件";

class TForm1 {
 public:
  // Takes the controls a face built in their start state and wires their
  // events; FormCreate is a separate step. `dialogs` shows every box of the
  // window; the controls, `dialogs` and `desktop` must outlive the form.
  TForm1(const Form1Controls& controls, qh::ui::Dialogs& dialogs, qh::ui::Desktop& desktop);
  virtual ~TForm1() = default;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  qh::ui::Dialogs& dialogs() const { return dialogs_; }
  // The About window, created hidden by the program entry.
  TForm2* Form2 = nullptr;

  // The owner of the open package: what was read, the file's identity, the
  // checksum state, the hex document both faces show. The window presents it.
  const qh::model::OpenPackage& openPackage() const { return package_; }

  // The current file path is what Label9 shows: the exact bytes, which every
  // file operation uses; the label shows them decoded.
  const std::string& currentPath() const { return currentPath_; }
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
  // The files named on the program's command line: as a drop, but a file that
  // starts with "MRPG" opens whatever its extension, and one that cannot be
  // read goes to the open, which says why.
  void OpenCommandLineFiles(const std::vector<std::string>& names);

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
  // would be lost, when any of it is unsaved. True to go on. While any question
  // is open every further request is refused, so no second action slips in.
  // With `offerSave`, 保存 is offered where one save keeps all of that work.
  bool mayDropUnsavedWork(unsigned kinds, bool offerSave = true);
  bool isAskingAboutUnsavedWork() const { return dialogs_.questionOpen(); }
  // The box's text, by the header value it holds.
  std::string boxText(qh::header::Member member) const;
  // What the last load or save put into the box.
  const std::string& savedBoxValue(qh::header::Member member) const { return savedBoxValues_[member]; }
  // The system is ending the session: whether the program may go with it.
  // Without leave to interact nothing is asked, and nothing is written either.
  bool mayEndSession(bool interactionAllowed);
  // The window is asked to close ("退出", the menu's "退出", the close box, a quit
  // of the whole program): whether it may.
  bool FormCloseQuery();

  // Runs one command as the top-level handler of its message: an error ends the
  // command and goes to the error box; the program goes on.
  template <class Handler>
  void runCommand(Handler&& handler);

  // Controls, by their designer names (see Form1Controls).
  qh::ui::Label* Label1;
  qh::ui::Label* Label2;
  qh::ui::Label* Label3;
  qh::ui::Label* Label4;
  qh::ui::Label* Label5;
  qh::ui::Label* Label6;
  qh::ui::Label* Label7;
  qh::ui::Label* Label8;
  qh::ui::Label* Label9;   // the current file path
  qh::ui::Label* Label10;  // the notice label
  qh::ui::TextBox* Edit1;  // display name
  qh::ui::TextBox* Edit2;  // internal name
  qh::ui::TextBox* Edit3;  // code field
  qh::ui::TextBox* Edit4;  // App ID
  qh::ui::TextBox* Edit5;  // version
  qh::ui::TextBox* Edit6;  // author
  qh::ui::TextBox* Edit7;  // description
  qh::ui::Button* InfoSaveBtn;
  qh::ui::Button* openmrp;
  qh::ui::Button* backBtn;
  qh::ui::Button* ReName1;
  qh::ui::Button* ReName2;
  qh::ui::CheckBox* HexCheck;
  qh::ui::HexView* HexView;
  qh::ui::StatusBar* StatusBar1;
  qh::ui::Timer* Timer1;
  qh::ui::MenuItem* N2;
  qh::ui::MenuItem* N3;
  qh::ui::MenuItem* N5;
  qh::ui::MenuItem* N6;
  qh::ui::MenuItem* QQ1;
  qh::ui::MenuItem* N8;
  qh::ui::MenuItem* N7;
  qh::ui::MenuItem* FixCrcItem;           // 文件 → 修复 CRC
  qh::ui::MenuItem* PackageContentsItem;  // 文件 → 包内容...
  qh::ui::MenuItem* OpenFolderItem;       // 文件 → 打开文件夹...
  qh::ui::MenuItem* PreviousPackageItem;  // 文件 → 上一个包
  qh::ui::MenuItem* NextPackageItem;      // 文件 → 下一个包
  qh::ui::MenuList* RecentFilesList;      // 文件 → 最近的文件
  qh::ui::MenuItem* HexCopyItem;       // the hex view's context menu: 复制
  qh::ui::MenuItem* HexPasteItem;      // the hex view's context menu: 粘贴
  qh::ui::MenuItem* HexSelectAllItem;  // the hex view's context menu: 全选
  qh::ui::MenuItem* HexFindItem;       // the hex view's context menu: 查找...
  qh::ui::MenuItem* HexFindNextItem;   // the hex view's context menu: 查找下一个
  qh::ui::MenuItem* HexGoToItem;       // the hex view's context menu: 转到偏移...

  // The settings file of the preset (form1_preset.cpp): made by FormCreate, read
  // by QQ1Click, freed by FormDestroy.
  std::unique_ptr<qh::profile::ProfileFile> SettingsFile;

  // Start-up, notices, exit (form1_startup.cpp)
  void FormCreate();
  void FormDestroy();
  void ShowNotice(const std::string& text);
  // Status panel 1: the file's state (fileState_) when any part of it is set,
  // the panel's own line otherwise.
  void ShowFileState();
  FileStateLine& fileState() { return fileState_; }
  void Timer1Timer();
  void backBtnClick();
  void N3Click();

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
  // Drops a key the value's box does not take, with its notice (window/value_keys.h).
  void refuseKey(qh::header::Member member, char32_t& key);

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
  // The package checksum (form1_package_crc.cpp): stores the computed one.
  void FixCrcItemClick();
  // The package's entries and problems, and taking entries out (form1_package_contents.cpp).
  void PackageContentsItemClick();
  // A folder of packages in its own window (form1_folder.cpp): 打开文件夹... asks
  // for the folder; a dropped folder and one named on the command line come here too.
  void OpenFolderItemClick();
  void ShowFolderWindow(const std::string& folder);
  // The folder window, once a folder was opened; none before.
  FolderForm* folderForm() const { return folderForm_.get(); }
  // The package before or after the open one in its folder (form1_folder_steps.cpp).
  void PreviousPackageItemClick();
  void NextPackageItemClick();
  // Recent files (form1_recent_files.cpp): the files the list shows, newest
  // first; opening the one at `index` of them.
  const std::vector<std::string>& recentFiles() const { return recentFiles_; }
  void RecentFilesListChoose(std::size_t index);
  // The checksum's state as last worked out for the current file; none while it
  // is being worked out.
  std::optional<qh::package::CrcOutcome> crcOutcome() const;
  // Find and go-to in the hex view (form1_hex_find.cpp), while it is shown.
  void HexFindClick();      // asks what to find (bytes or GBK text), then finds it
  void HexFindNextClick();  // the same again, after the match found last
  void HexGoToClick();      // asks for an offset and puts the caret there
  // The hex view's context menu (form1_keys.cpp).
  void HexCopyItemClick();
  void HexPasteItemClick();
  void HexSelectAllItemClick();
  // A shortcut key of the window (form1_keys.cpp): whether it was used.
  bool FormKeyDown(const qh::ui::KeyStroke& key);

 private:
  void connectRules();
  void connectCommands();
  // The box that holds a header value (form1_boxes.h).
  qh::ui::TextBox& box(qh::header::Member member) const;
  // The change rule of a text box: the notice once its bytes reach the typing limit.
  void textBoxChange(qh::header::Member member);
  // The change rule of a number box: the notice once the value is above the largest 32-bit one.
  void numberBoxChange(qh::header::Member member);
  // A box took or lost the focus, or changed: the status bar's box use follows.
  void boxFocusChanged(qh::header::Member member, bool focused);
  void showBoxUse(qh::header::Member member);
  // The header values of the current file, read by the owner of the package,
  // into the boxes (form1_open_save.cpp). A read that stops
  // early empties the boxes it did not reach and names them in its error.
  void readHeaderIntoBoxes();
  // Empties the boxes of `members` as a load that found no values for them.
  void emptyBoxes(const std::vector<qh::header::Member>& members);
  // Status: whether the file begins as an MRP package does.
  void showPackageSignature(const std::string& path);
  // The names of a drop or of the command line, each opened when `opens` says so.
  void openNamedFiles(const std::vector<std::string>& names, bool (*opens)(const std::string&));
  bool notPackage_ = false;  // the loaded file lacks "MRPG" at 0
  // Opens the package next to the open one, after (`forward`) or before it.
  void stepThroughFolder(bool forward);
  // The recent files: `path` put first (and `replaced`, a name it had, taken
  // out), kept in the settings file, shown in the menu.
  void rememberRecentFile(const std::string& path, const std::string& replaced = {});
  void forgetRecentFile(const std::string& path);
  // The list as stored now (another window of the program may have added to it).
  std::vector<std::string> storedRecentFiles() const;
  // Shows `list` and stores it; a settings file that takes no writes keeps it
  // for this run only.
  void setRecentFiles(const std::vector<std::string>& list);
  std::vector<std::string> recentFiles_;
  // Renames the current file to `gbkName` (box bytes) in its folder (form1_rename.cpp).
  void renameCurrentFile(const std::string& gbkName);
  // Before a save: when another program changed, replaced or removed the file
  // since it was loaded, asks what to do (form1_file_changed.cpp). True: go on
  // with the save.
  enum class SaveKind { Hex, Header, FixCrc };
  bool confirmFileUnchanged(SaveKind kind);
  // The one question when the file is not the version read (before the write,
  // or found under its lock). `plan`: a header save's places, for 仍然保存.
  enum class OutsideAnswer { unchanged, reload, saveAnyway, cancel };
  OutsideAnswer askAboutOutsideChange(SaveKind kind, qh::os::FileChange change, const qh::model::HeaderSavePlan* plan);
  // Asks when the file under the path is no longer the version read; on
  // 仍然保存, `accepted` is the version found.
  OutsideAnswer askIfChangedOutside(SaveKind kind, const qh::model::HeaderSavePlan* plan,
                                    std::optional<qh::os::FileIdentity>& accepted);
  // How `found` differs from the version read.
  qh::os::FileChange changeFrom(const qh::os::FileIdentity& found) const;
  // The question's line for 重新载入, naming the unsaved work it drops.
  std::string reloadLine() const;
  // The boxes that differ from what the load or last save put there: their texts.
  qh::model::MemberValues changedBoxValues() const;
  // The box now holds what a load or save put there (form1_unsaved_work.cpp).
  void rememberBoxValue(qh::header::Member member, const std::string& value);
  std::string unsavedWorkQuestion(unsigned unsaved, bool withSave) const;
  // The unsaved work of `kinds`, named for the user; empty when there is none.
  std::string unsavedWorkNames(unsigned kinds) const;
  // The package checksum (form1_package_crc.cpp). Cancels the work on the file
  // before; starts it for the current one.
  void stopCrcCheck();
  void startCrcCheck();
  // The check's outcome on the window's thread: it describes the file only when
  // nothing wrote it while it was read.
  void crcCheckHandOver(const qh::package::CrcOutcome& outcome);
  void crcCheckDone(const qh::package::CrcOutcome& outcome, const std::optional<qh::os::FileIdentity>& forFile);
  // The checksum's state, waiting for it with a progress box while it is being
  // worked out. None: the user chose 取消, or no check runs.
  std::optional<qh::package::CrcOutcome> awaitCrcOutcome(bool& cancelled);
  // Loads the hex view again; the caret, pane and top row stay where they were.
  void reloadHexViewKeepingPlace();
  // The hex view is shown with a file in it: find and go-to apply.
  bool hexViewShown() const;
  // Finds the bytes looked for after the caret; with `fromStartAfterTheLast`
  // (F3) on from the first byte when there is no match after it.
  void findInHexView(bool fromStartAfterTheLast);

  qh::ui::FormWindow& window_;
  // Before every member that may hold work on it (the checksum's thread).
  qh::model::OpenPackage package_;
  qh::ui::Dialogs& dialogs_;
  qh::ui::Desktop& desktop_;
  Form1Controls controls_;
  std::string currentPath_;  // exact bytes; Label9 shows them decoded
  FileStateLine fileState_;
  std::string websiteLine_;  // status panel 1 as the face made it
  std::optional<qh::header::Member> focusedBox_;  // the box whose use the status bar shows
  bool emptyingBoxes_ = false;  // boxes are emptied by a load: no number is parsed then

  // The package checksum of the current file: worked out on a thread of its own,
  // its outcome handed back to the window's thread. A new token per check drops
  // the outcome of a check that was replaced, or of a form that is gone.
  std::unique_ptr<qh::package::BackgroundCrc> crcCheck_;
  std::optional<qh::os::FileIdentity> crcCheckStart_;  // the file as the running check began
  std::shared_ptr<int> crcToken_;

  // Opening, dropping and saving
  std::string openDialogFile_;  // the file last chosen in the open dialog (exact bytes)

  // Find and go-to: what was typed last, and the bytes looked for.
  struct HexFindState {
    std::string text;
    int kind = 0;  // 0: hex bytes, 1: GBK text
    std::string pattern;
  } hexFind_;
  std::string hexGoToText_;

  // The folder window: built the first time a folder is opened, kept after; the
  // form goes before the face's window whose controls it uses.
  std::unique_ptr<FolderWindow> folderWindow_;
  std::unique_ptr<FolderForm> folderForm_;
  // A package the folder window asks for, under the rules of a drop of it.
  void openFromFolderWindow(const std::string& path);

  // Unsaved work
  qh::header::MrpHeaderFields savedBoxValues_;  // what the last load or save put into each box
  // The user let the session end with this work unsaved: the close that follows
  // need not ask again, unless something changed since.
  struct SessionEndLeave {
    bool given = false;
    std::uint64_t hexChange = 0;
    qh::header::MrpHeaderFields boxes;
    bool folderEdits = false;  // the folder window's edits were let go too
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
