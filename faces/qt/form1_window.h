#pragma once
// The Qt face of the main window: a QMainWindow that builds the controls at
// their designed places and looks, turns Qt's events (clicks, keys, drops, the
// close box, the end of the session) into the controls' events, and carries
// the window's behaviour, TForm1, which knows none of this.
//
// Code that needs the toolkit itself (pixel tests, real input) finds every
// control's Qt widget under its designer name here; TForm1's members of the
// same names are the neutral controls standing for the same widgets.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSessionManager>

#include <memory>
#include <vector>

#include "faces/qt/hex/hex_editor_control.h"
#include "ui/dialogs.h"
#include "ui/form_window.h"
#include "faces/qt/gbk_line_edit.h"
#include "faces/qt/gbk_memo.h"
#include "faces/qt/notice_timer.h"
#include "faces/qt/panel_status_bar.h"
#include "faces/qt/qt_controls.h"
#include "faces/qt/qt_desktop.h"
#include "faces/qt/form_builder.h"
#include "faces/qt/window_frame.h"
#include "window/form1.h"

namespace qh::ui::qt {

// The window itself as the neutral form sees it.
class QtForm1Frame : public QtWindowFrame {
 public:
  explicit QtForm1Frame(QMainWindow& window) : QtWindowFrame(window) {}
  void setOuterWidth(int width) override;
  // The frame is known only once the window system has framed the window, so
  // the width is applied again when it shows or its frame changes.
  void applyOuterWidth();

 private:
  int outerWidth_ = 0;
};

// The Qt widgets of the main window and the neutral controls standing for
// them, built before the form that is given them.
class Form1Widgets {
 protected:
  explicit Form1Widgets(QMainWindow& window);

 public:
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
  GbkLineEdit* Edit1;
  GbkLineEdit* Edit2;
  GbkLineEdit* Edit3;
  GbkLineEdit* Edit4;
  GbkLineEdit* Edit5;
  GbkLineEdit* Edit6;
  GbkMemo* Edit7;
  QPushButton* InfoSaveBtn;
  QPushButton* openmrp;
  QPushButton* backBtn;
  QPushButton* ReName1;
  QPushButton* ReName2;
  QCheckBox* HexCheck;
  qh::hex::HexEditorControl* HexView;
  PanelStatusBar* StatusBar1;
  NoticeTimer* Timer1;

  QMenuBar* MainMenu1;
  QMenu* N1;  // 文件
  QAction* N2;
  QAction* PackageContentsItem;  // 包内容...
  QAction* FixCrcItem;           // 修复 CRC
  QAction* PreviousPackageItem;  // 上一个包
  QAction* NextPackageItem;      // 下一个包
  QMenu* RecentFilesList;        // 最近的文件: its items are the form's
  QAction* N3;
  QMenu* N4;  // 帮助
  QAction* N5;
  QAction* N6;
  QMenu* PopupMenu2;  // the window's context menu
  QAction* QQ1;
  QAction* N8;
  QMenu* PopupMenu1;  // the hex view's context menu
  QAction* N7;
  QAction* HexCopyItem;
  QAction* HexPasteItem;
  QAction* HexSelectAllItem;
  QAction* HexFindItem;
  QAction* HexFindNextItem;
  QAction* HexGoToItem;

 protected:
  const Form1Controls& controls() const { return controls_; }
  QtDesktop& desktop() { return desktop_; }
  const QtDesktop& desktop() const { return desktop_; }
  QtForm1Frame& frame() { return frame_; }
  QWidget* client() const { return client_; }

 private:
  QWidget* client_;
  QtDesktop desktop_;
  QtForm1Frame frame_;
  QtFormBuilder builder_;
  std::unique_ptr<QtHexView> hexView_;
  Form1Controls controls_;
};

class Form1Window : public QMainWindow, public Form1Widgets, public TForm1 {
  Q_OBJECT

 public:
  // `dialogs` shows every box of the window and must outlive it.
  explicit Form1Window(qh::ui::Dialogs& dialogs, QWidget* parent = nullptr);

  // The controls by their Qt widgets (see above).
  using Form1Widgets::Edit1;
  using Form1Widgets::Edit2;
  using Form1Widgets::Edit3;
  using Form1Widgets::Edit4;
  using Form1Widgets::Edit5;
  using Form1Widgets::Edit6;
  using Form1Widgets::Edit7;
  using Form1Widgets::HexCheck;
  using Form1Widgets::HexView;
  using Form1Widgets::InfoSaveBtn;
  using Form1Widgets::Label1;
  using Form1Widgets::Label10;
  using Form1Widgets::Label2;
  using Form1Widgets::Label3;
  using Form1Widgets::Label4;
  using Form1Widgets::Label5;
  using Form1Widgets::Label6;
  using Form1Widgets::Label7;
  using Form1Widgets::Label8;
  using Form1Widgets::Label9;
  using Form1Widgets::N2;
  using Form1Widgets::N3;
  using Form1Widgets::N5;
  using Form1Widgets::N6;
  using Form1Widgets::N7;
  using Form1Widgets::N8;
  using Form1Widgets::FixCrcItem;
  using Form1Widgets::PackageContentsItem;
  using Form1Widgets::PreviousPackageItem;
  using Form1Widgets::NextPackageItem;
  using Form1Widgets::RecentFilesList;
  using Form1Widgets::HexCopyItem;
  using Form1Widgets::HexPasteItem;
  using Form1Widgets::HexSelectAllItem;
  using Form1Widgets::HexFindItem;
  using Form1Widgets::HexFindNextItem;
  using Form1Widgets::HexGoToItem;
  using Form1Widgets::QQ1;
  using Form1Widgets::ReName1;
  using Form1Widgets::ReName2;
  using Form1Widgets::StatusBar1;
  using Form1Widgets::Timer1;
  using Form1Widgets::backBtn;
  using Form1Widgets::openmrp;

  // Outer width in pixels (frame included once the window system reports it).
  void setOuterWidth(int width) { frame().setOuterWidth(width); }
  int outerWidth() const { return frameGeometry().width(); }

  // The user's date and time settings, read once when the window is built.
  const LocaleTimeSettings& localeSettings() const { return desktop().localeSettings(); }
  void setLocaleSettings(const LocaleTimeSettings& s) { desktop().setLocaleSettings(s); }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The session manager asks the program to save before the session ends.
  void commitData(QSessionManager& manager);
  // The window's shortcut keys go to the form as neutral strokes.
  void addShortcuts();
};

}  // namespace qh::ui::qt
