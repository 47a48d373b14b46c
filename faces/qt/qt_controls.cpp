#include "faces/qt/qt_controls.h"

#include <algorithm>

#include "ui/hex/hex_find.h"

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

QtHexView::QtHexView(qh::hex::HexEditorControl* view) : QtControl<HexView>(view), view_(view) {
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

HexViewPlace QtHexView::place() const {
  return HexViewPlace{view_->caret().offset, view_->caret().pane == qh::hex::Pane::Char, view_->topRow()};
}

void QtHexView::setPlace(const HexViewPlace& place) {
  const qh::hex::Pane pane = place.characterPane ? qh::hex::Pane::Char : qh::hex::Pane::Hex;
  view_->moveCaret(std::min(place.caret, view_->caretLimit()), pane, 0, false);
  view_->scrollToRow(place.topRow);
}

void QtHexView::goToOffset(std::uint64_t offset) { qh::hex::goToOffset(view_->editor(), offset); }

HexFindResult QtHexView::findNext(const std::string& pattern) {
  switch (qh::hex::findNext(view_->editor(), pattern)) {
    case qh::hex::SearchOutcome::found: return HexFindResult::found;
    case qh::hex::SearchOutcome::notFound: return HexFindResult::notFound;
    case qh::hex::SearchOutcome::cancelled: break;
  }
  return HexFindResult::cancelled;
}

void QtHexView::runEditCommand(HexEditCommand command) {
  switch (command) {
    case HexEditCommand::copy: view_->copy(); break;
    case HexEditCommand::paste: view_->paste(); break;
    case HexEditCommand::selectAll: view_->selectAll(); break;
  }
}

}  // namespace qh::ui::qt
