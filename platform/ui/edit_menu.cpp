/*
 * Builds the context menu of an edit box from a snapshot of its state and a set of commands. The
 * state is read only while the menu is built, so a menu kept open or reused does not follow later
 * changes. Choosing an entry runs the caller's command; nothing here edits text.
 */
#include "platform/ui/edit_menu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>

namespace qh::ui {
namespace {

// The lambda holds its own copy of the command, so the caller's EditMenuCommands may be gone by
// the time the entry is chosen. An enabled entry needs a non-empty function, as calling an empty
// one throws.
QAction* addEntry(QMenu* menu, const char* name, const char* caption, QKeySequence::StandardKey key, bool enabled,
                  const std::function<void()>& command) {
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(QKeySequence(key));  // shown beside the entry; the box handles the key itself
  action->setShortcutContext(Qt::WidgetShortcut);
  action->setEnabled(enabled);
  QObject::connect(action, &QAction::triggered, menu, [command] { command(); });
  return action;
}

}  // namespace

bool clipboardHasText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
  // The clipboard may offer no data at all, and empty text counts as none.
  return data && data->hasText() && !data->text().isEmpty();
}

QMenu* createEditMenu(QWidget* parent, const EditMenuState& s, const EditMenuCommands& c) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("editMenu"));
  // Entries that change the text also need a writable box: with a selection in a read-only box,
  // copy stays enabled while cut and delete are greyed.
  addEntry(menu, "edit-undo", "撤消(&U)", QKeySequence::Undo, s.canUndo && !s.readOnly, c.undo);
  menu->addSeparator();
  addEntry(menu, "edit-cut", "剪切(&T)", QKeySequence::Cut, s.hasSelection && !s.readOnly, c.cut);
  addEntry(menu, "edit-copy", "复制(&C)", QKeySequence::Copy, s.hasSelection, c.copy);
  addEntry(menu, "edit-paste", "粘贴(&P)", QKeySequence::Paste, s.canPaste && !s.readOnly, c.paste);
  addEntry(menu, "edit-delete", "删除(&D)", QKeySequence::Delete, s.hasSelection && !s.readOnly, c.deleteSelection);
  menu->addSeparator();
  addEntry(menu, "select-all", "全选(&A)", QKeySequence::SelectAll, s.hasText, c.selectAll);
  return menu;
}

}  // namespace qh::ui
