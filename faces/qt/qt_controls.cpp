/*
 * Connects the signals of Qt widgets, actions and timers to the events of the neutral controls.
 * Each handler looks at its event when the signal comes, so a form may set it after construction,
 * and an event left empty is passed over. The connections end with the Qt object, while the
 * lambdas hold the adapter, which has to live as long as signals can come.
 */
#include "faces/qt/qt_controls.h"
#include <algorithm>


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

QtMenuList::QtMenuList(QMenu* menu) : menu_(menu) { menu_->menuAction()->setEnabled(false); }

void QtMenuList::setItems(const std::vector<std::string>& captions) {
  // Deletes the menu's own old actions, and their connections with them.
  menu_->clear();
  // Captions past kMaxItems are dropped. The kept ones stay here as given; only the action's text
  // is altered below, "a&b" becoming "a&&b".
  items_.assign(captions.begin(), captions.begin() + static_cast<std::ptrdiff_t>(std::min(captions.size(), kMaxItems)));
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // A name's "&" is shown as itself, not taken as an accelerator mark.
    QAction* action = menu_->addAction(QString::fromStdString(items_[i]).replace(QLatin1Char('&'), QStringLiteral("&&")).replace(QLatin1Char('\t'), QLatin1Char(' ')));
    QObject::connect(action, &QAction::triggered, menu_, [this, i] {
      if (onChoose) onChoose(i);
    });
  }
  menu_->menuAction()->setEnabled(!items_.empty());
}

void QtMenuList::choose(std::size_t index) {
  const QList<QAction*> actions = menu_->actions();
  // Takes the same way as a user's choice, through triggered to onChoose; an index past the end
  // does nothing.
  if (index < static_cast<std::size_t>(actions.size())) actions[static_cast<qsizetype>(index)]->trigger();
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
