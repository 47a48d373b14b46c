/*
 * Builds the boxes' context menu from a snapshot of the box's state: what is enabled is settled
 * once, at creation, and choosing an entry runs its callback.
 */
#include "faces/qt/edit_menu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace qh::ui {
namespace {

// No shortcut is set: the system's edit menu shows no shortcut column, and the
// boxes handle (or, under a key filter, refuse) the keys themselves.
QAction* addEntry(QMenu* menu, const char* name, const char* caption, bool enabled,
                  const std::function<void()>& command) {
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setObjectName(QString::fromLatin1(name));
  action->setEnabled(enabled);
  // The capture copies the command, so the caller's EditMenuCommands may be gone by the time the
  // entry is chosen.
  QObject::connect(action, &QAction::triggered, menu, [command] { command(); });
  return action;
}

}  // namespace

bool clipboardHasText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
  // The clipboard may give no data at all, or offer text that is empty; neither counts.
  return data && data->hasText() && !data->text().isEmpty();
}

QMenu* createEditMenu(QWidget* parent, const EditMenuState& s, const EditMenuCommands& c) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("editMenu"));
  addEntry(menu, "edit-undo", "撤消(&U)", s.canUndo && !s.readOnly, c.undo);
  menu->addSeparator();
  // With both hasSelection and readOnly set, copy stays enabled while cut and delete are grey.
  addEntry(menu, "edit-cut", "剪切(&T)", s.hasSelection && !s.readOnly, c.cut);
  addEntry(menu, "edit-copy", "复制(&C)", s.hasSelection, c.copy);
  addEntry(menu, "edit-paste", "粘贴(&P)", s.canPaste && !s.readOnly, c.paste);
  addEntry(menu, "edit-delete", "删除(&D)", s.hasSelection && !s.readOnly, c.deleteSelection);
  menu->addSeparator();
  addEntry(menu, "select-all", "全选(&A)", s.hasText, c.selectAll);
  return menu;
}

}  // namespace qh::ui
