#include "faces/qt/qt_controls.h"


namespace qh::ui::qt {

QtLabel::QtLabel(QLabel* label) : QtControl<Label>(label), label_(label) {}

QtLabel::QtLabel(DoubleClickLabel* label) : QtControl<Label>(label), label_(label) {
  QObject::connect(label, &DoubleClickLabel::doubleClicked, label, [this] {
    if (onDoubleClick) onDoubleClick();
  });
}

QtButton::QtButton(QAbstractButton* button) : QtControl<Button>(button), button_(button) {
  QObject::connect(button, &QAbstractButton::clicked, button, [this] {
    if (onClick) onClick();
  });
}

QtCheckBox::QtCheckBox(QAbstractButton* box) : QtControl<CheckBox>(box), box_(box) {
  QObject::connect(box, &QAbstractButton::clicked, box, [this] {
    if (onClick) onClick();
  });
}

QtMenuItem::QtMenuItem(QAction* action) : action_(action) {
  QObject::connect(action, &QAction::triggered, action, [this] {
    if (onClick) onClick();
  });
}

QtTimer::QtTimer(NoticeTimer* timer) : timer_(timer) {
  QObject::connect(timer, &NoticeTimer::timeout, timer, [this] {
    if (onTimer) onTimer();
  });
}

QtHexView::QtHexView(qh::hex::HexEditorControl* view) : QtControl<qh::hex::HexViewAdapter>(view), view_(view) {
  QObject::connect(view, &qh::hex::HexEditorControl::clicked, view, [this] {
    if (onClick) onClick();
  });
  QObject::connect(view, &qh::hex::HexEditorControl::fileChangedOnDisk, view, [this] {
    if (onFileChanged) onFileChanged();
  });
  QObject::connect(view, &qh::hex::HexEditorControl::pasteRefused, view, [this] {
    if (onPasteRefused) onPasteRefused();
  });
}

}  // namespace qh::ui::qt
