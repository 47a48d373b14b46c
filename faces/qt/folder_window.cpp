// The folder window's Qt face: its controls built from the description, kept
// in place as the window grows, and Qt's close and key events turned into the
// form's.
#include "faces/qt/folder_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>

#include "faces/qt/qt_data_table.h"
#include "window/folder_design.h"

namespace qh::ui::qt {

std::optional<KeyStroke> windowKeyStroke(const QKeyEvent& key) {
  const Qt::KeyboardModifiers mods = key.modifiers();
  KeyStroke stroke;
  stroke.ctrl = mods.testFlag(Qt::ControlModifier);
  stroke.shift = mods.testFlag(Qt::ShiftModifier);
  stroke.alt = mods.testFlag(Qt::AltModifier);
  if (key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F12) {
    stroke.functionKey = key.key() - Qt::Key_F1 + 1;
    return stroke;
  }
  if (key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z && (stroke.ctrl || stroke.alt)) {
    stroke.letter = static_cast<char>('A' + (key.key() - Qt::Key_A));
    return stroke;
  }
  return std::nullopt;
}

void QtFolderWindow::Frame::setOuterWidth(int width) {
  const int frame = window_.frameGeometry().width() - window_.geometry().width();
  window_.resize(width - frame, window_.height());
}

QtFolderWindow::QtFolderWindow(QWidget* owner)
    : QWidget(owner, Qt::Window), frame_(*this), builder_(folderDesign(), *this) {
  const FormDesign& design = folderDesign();
  builder_.applyWindowLook();
  builder_.buildControls(*this);
  FolderLabel = builder_.widget<QLabel>("FolderLabel");
  FilterBox = builder_.widget<GbkLineEdit>("FilterBox");
  SaveButton = builder_.widget<QPushButton>("SaveButton");
  PackageTable = builder_.widget<DataTableView>("PackageTable");
  OtherList = builder_.widget<QTableWidget>("OtherList");
  StatusLabel = builder_.widget<QLabel>("StatusLabel");
  controls_ = folderControlsFrom(builder_.built(), frame_);

  // The window's keys (F5, Ctrl+S...) go to the form before the control that
  // has the focus, the cell editors included.
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  if (auto* table = dynamic_cast<QtDataTable*>(controls_.PackageTable)) {
    table->onEditorMade = [this](GbkLineEdit* editor) { editor->installEventFilter(this); };
  }

  setMinimumSize(design.clientWidth, design.clientHeight);
  resize(design.clientWidth, design.clientHeight);
}

void QtFolderWindow::show() {
  if (!placed_) {
    placed_ = true;
    if (QWidget* owner = parentWidget()) move(owner->window()->frameGeometry().center() - rect().center());
  }
  setWindowState(windowState() & ~Qt::WindowMinimized);
  QWidget::show();
  raise();
  activateWindow();
}

void QtFolderWindow::closeEvent(QCloseEvent* event) {
  // The close box and FormWindow::close both come here; a closed window is only hidden.
  if (frame_.onCloseQuery && !frame_.onCloseQuery()) {
    event->ignore();
  } else {
    event->accept();
  }
}

void QtFolderWindow::resizeEvent(QResizeEvent* event) {
  builder_.placeControls(event->size());
  QWidget::resizeEvent(event);
}

bool QtFolderWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only where the key arrives: a key the control leaves goes on to its
  // parents, and the form hears of each stroke once.
  if (event->type() == QEvent::KeyPress && frame_.onKeyStroke) {
    QWidget* target = focusWidget() ? focusWidget() : this;
    if (watched == target) {
      const std::optional<KeyStroke> stroke = windowKeyStroke(*static_cast<QKeyEvent*>(event));
      if (stroke && frame_.onKeyStroke(*stroke)) return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qh::ui::qt
