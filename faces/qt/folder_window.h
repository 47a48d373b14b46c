#pragma once
// The Qt face of the folder window (window/folder_controls.h): a modeless,
// resizable window beside the main window, built from its description; the
// table of packages and the list of other files grow with it. The close box
// asks the form, and the window's keys reach the form before any control.

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include <optional>
#include <string>

#include "faces/qt/data_table_view.h"
#include "faces/qt/form_builder.h"
#include "faces/qt/gbk_line_edit.h"
#include "faces/qt/window_frame.h"
#include "ui/form_window.h"
#include "window/folder_controls.h"

class QKeyEvent;

namespace qh::ui::qt {

// The stroke a key press stands for among the window's own keys: a function
// key, or a letter with Ctrl or Alt; none for typing and moving keys.
std::optional<KeyStroke> windowKeyStroke(const QKeyEvent& key);

class QtFolderWindow : public QWidget, public FolderWindow {
  Q_OBJECT

 public:
  // `owner`: the main window, which the folder window stays in front of.
  explicit QtFolderWindow(QWidget* owner = nullptr);

  const FolderControls& controls() const override { return controls_; }
  void show() override;
  bool isShown() const override { return isVisible(); }

  // The Qt widgets by their designer names, for pixel tests and real input.
  QLabel* FolderLabel = nullptr;
  GbkLineEdit* FilterBox = nullptr;
  QPushButton* SaveButton = nullptr;
  DataTableView* PackageTable = nullptr;
  QTableWidget* OtherList = nullptr;
  QLabel* StatusLabel = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The window as the neutral form sees it.
  class Frame : public QtWindowFrame {
   public:
    using QtWindowFrame::QtWindowFrame;
    void setOuterWidth(int width) override;
  };

  Frame frame_;
  QtFormBuilder builder_;
  FolderControls controls_;
  bool placed_ = false;  // centred over its owner once, then where the user leaves it
};

}  // namespace qh::ui::qt
