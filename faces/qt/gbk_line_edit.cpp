#include "faces/qt/gbk_line_edit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>

#include "faces/qt/gbk_text.h"
#include "faces/qt/edit_menu.h"
#include "faces/qt/hover_hint.h"
#include "faces/qt/typed_characters.h"
#include "ui/box_input.h"

namespace qh::ui {

GbkLineEdit::GbkLineEdit(QWidget* parent) : QLineEdit(parent) {
  // Files dropped on a box belong to the window, the one drop target.
  setAcceptDrops(false);
  setMaxLength(32767);
  connect(this, &QLineEdit::textChanged, this, &GbkLineEdit::onQtTextChanged);
}

std::string GbkLineEdit::text() const {
  // Only characters with a GBK form ever get in, so this always succeeds.
  return toGbk(QLineEdit::text()).value_or(std::string());
}

void GbkLineEdit::setText(const std::string& bytes) {
  if (bytes == lastBytes_) return;
  settingText_ = true;
  QLineEdit::setText(fromGbk(bytes));
  settingText_ = false;
  lastBytes_ = bytes;
  rules_.dispatchChange([this] { emit changed(); });
}

void GbkLineEdit::onQtTextChanged(const QString& qtText) {
  if (settingText_) return;
  // Typing and pasting keep the byte limit themselves; here only a character GBK cannot hold is refused.
  std::optional<std::string> bytes = acceptedEdit(u16(qtText), lastBytes_, 0);
  if (!bytes) {
    // A road we do not guard brought in a character GBK cannot hold: refuse it.
    const QSignalBlocker block(this);
    QLineEdit::setText(fromGbk(lastBytes_));
    return;
  }
  if (*bytes == lastBytes_) return;
  lastBytes_ = std::move(*bytes);
  rules_.dispatchChange([this] { emit changed(); });
}

void GbkLineEdit::setHint(const QString& hint) {
  if (!hint_) hint_ = new HoverHint(this);
  hint_->setText(hint);
}

QString GbkLineEdit::hint() const { return hint_ ? hint_->text() : QString(); }

std::size_t GbkLineEdit::selectedBytes() const {
  return toGbk(selectedText()).value_or(std::string()).size();
}

void GbkLineEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
    event->ignore();  // Tab moves the focus; it never types
    return;
  }
  const std::u32string typed = typedCharacters(*event);
  if (typed.empty()) {
    if (event->matches(QKeySequence::Paste)) {  // Shift+Insert: pasted, not typed
      pasteText();
      event->accept();
      return;
    }
    if (event->modifiers().testFlag(Qt::AltModifier) && !event->modifiers().testFlag(Qt::ControlModifier)) {
      event->ignore();
      return;
    }
    QLineEdit::keyPressEvent(event);
    return;
  }
  for (char32_t key : typed) typeCharacter(key);
  event->accept();
}

void GbkLineEdit::typeCharacter(char32_t key) {
  key = rules_.filter(key);
  switch (key) {
    case 0: return;
    case kBackspace: backspace(); return;
    case kCtrlA: selectAll(); return;
    case kCtrlC: copy(); return;
    case kCtrlV: pasteText(); return;
    case kCtrlX: cut(); return;
    case kCtrlZ: undo(); return;
    default: break;
  }
  if (key < 0x20 || key == 0x7F) return;  // Enter, Escape and the other codes type nothing here
  insertTyped(QString::fromUcs4(&key, 1));
}

void GbkLineEdit::insertTyped(const QString& text) {
  const std::optional<std::string> bytes = toGbk(text);
  if (!bytes) return;
  if (bytes->size() > rules_.room(byteLength(), selectedBytes())) return;
  insert(text);
}

void GbkLineEdit::pasteText() { pasteFrom(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); }

void GbkLineEdit::pasteFrom(const QString& clipboardText) {
  if (isReadOnly()) return;
  // One line only: the paste ends at the first line break, of whatever kind (ui/box_input.h).
  const PasteText pasted = qh::ui::pasteText(u16(clipboardText), false, rules_.room(byteLength(), selectedBytes()));
  if (pasted.refused) {
    emit pasteRefused();  // a character GBK cannot hold: the paste is refused whole, and the owner says so
    return;
  }
  if (pasted.text.empty()) return;
  insert(fromU16(pasted.text));
}

void GbkLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (event->commitString().isEmpty()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  // Committed input-method text counts as typed, character by character.
  const QString committed = event->commitString();
  QInputMethodEvent rest(event->preeditString(), event->attributes());
  rest.setCommitString(QString(), event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&rest);
  for (char32_t key : codePoints(committed)) typeCharacter(key);
  event->accept();
}

void GbkLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    // The X11 selection paste goes through the paste rules like any other.
    if (QGuiApplication::clipboard()->supportsSelection()) {
      pasteFrom(QGuiApplication::clipboard()->text(QClipboard::Selection));
    }
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

QMenu* GbkLineEdit::createEditMenu() {
  EditMenuState state;
  state.canUndo = isUndoAvailable();
  state.hasSelection = hasSelectedText();
  state.canPaste = clipboardHasText();
  state.hasText = !QLineEdit::text().isEmpty();
  state.readOnly = isReadOnly();
  EditMenuCommands commands;
  commands.undo = [this] { undo(); };
  commands.cut = [this] { cut(); };
  commands.copy = [this] { copy(); };
  commands.paste = [this] { pasteText(); };
  commands.deleteSelection = [this] {
    if (hasSelectedText()) del();
  };
  commands.selectAll = [this] { selectAll(); };
  return qh::ui::createEditMenu(this, state, commands);
}

void GbkLineEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createEditMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
  event->accept();
}

}  // namespace qh::ui
