#include "faces/qt/gbk_memo.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "faces/qt/gbk_text.h"
#include "faces/qt/edit_menu.h"
#include "faces/qt/typed_characters.h"
#include "ui/box_input.h"

namespace qh::ui {
namespace {

constexpr std::size_t kLineBreakBytes = 2;  // CR LF

// The document's text with CR LF between lines, nothing else changed
// (toPlainText() would turn no-break spaces into spaces).
QString crLfText(const QTextDocument& document) {
  QString raw = document.toRawText();
  QString out;
  out.reserve(raw.size() + 8);
  for (QChar c : raw) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QLatin1Char('\n')) {
      out += QLatin1String("\r\n");
    } else {
      out += c;
    }
  }
  return out;
}

// Any line break (CR LF, lone CR, lone LF, and the Unicode line and paragraph
// separators, which the document stores as breaks too) becomes one line of the
// document, so each is counted as the CR LF it becomes.
QString documentLines(const QString& text) {
  QString out = text;
  out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  out.replace(QChar::LineSeparator, QLatin1Char('\n'));
  out.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return out;
}

}  // namespace

GbkMemo::GbkMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setAcceptDrops(false);
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Without the focus the selection is not drawn (it is kept, and shows again
  // with the focus), as the system's multi-line box does.
  QPalette palette = this->palette();
  palette.setBrush(QPalette::Inactive, QPalette::Highlight, Qt::transparent);
  palette.setBrush(QPalette::Inactive, QPalette::HighlightedText, palette.brush(QPalette::Inactive, QPalette::Text));
  setPalette(palette);
  connect(this, &QPlainTextEdit::textChanged, this, &GbkMemo::onQtTextChanged);
}

std::string GbkMemo::text() const { return toGbk(crLfText(*document())).value_or(std::string()); }

void GbkMemo::setText(const std::string& bytes) {
  const std::string normalized = withCrLf(bytes);
  if (normalized == lastBytes_) return;
  settingText_ = true;
  setPlainText(documentLines(fromGbk(normalized)));
  settingText_ = false;
  lastBytes_ = normalized;
  rules_.dispatchChange([this] { emit changed(); });
}

void GbkMemo::onQtTextChanged() {
  if (settingText_) return;
  std::optional<std::string> bytes = acceptedEdit(u16(crLfText(*document())), lastBytes_, 0);
  if (!bytes) {
    const QSignalBlocker block(this);
    setPlainText(documentLines(fromGbk(lastBytes_)));
    return;
  }
  if (*bytes == lastBytes_) return;
  lastBytes_ = std::move(*bytes);
  rules_.dispatchChange([this] { emit changed(); });
}

std::size_t GbkMemo::selectedBytes() const {
  QTextDocument selection;
  selection.setPlainText(textCursor().selection().toRawText());
  // selection() keeps line breaks as paragraph separators; count them as CR LF.
  return toGbk(crLfText(selection)).value_or(std::string()).size();
}

void GbkMemo::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
    event->ignore();  // Tab moves the focus; it never types
    return;
  }
  const std::u32string typed = typedCharacters(*event);
  if (typed.empty()) {
    if (event->modifiers().testFlag(Qt::AltModifier) && !event->modifiers().testFlag(Qt::ControlModifier)) {
      event->ignore();
      return;
    }
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  for (char32_t key : typed) typeCharacter(key);
  event->accept();
}

void GbkMemo::typeCharacter(char32_t key) {
  key = rules_.filter(key);
  switch (key) {
    case 0: return;
    case kBackspace: {
      QTextCursor cursor = textCursor();
      if (cursor.hasSelection()) {
        cursor.removeSelectedText();
      } else {
        cursor.deletePreviousChar();
      }
      setTextCursor(cursor);
      return;
    }
    case kEnter:
    case kLineFeed: insertTyped(QStringLiteral("\n"), kLineBreakBytes); return;
    case kCtrlA: selectAll(); return;
    case kCtrlC: copy(); return;
    case kCtrlV: paste(); return;
    case kCtrlX: cut(); return;
    case kCtrlZ: undo(); return;
    default: break;
  }
  if (key < 0x20 || key == 0x7F) return;
  const std::size_t bytes = gbkLengthOf(key);
  if (bytes == 0) return;
  insertTyped(QString::fromUcs4(&key, 1), bytes);
}

void GbkMemo::insertTyped(const QString& text, std::size_t bytes) {
  if (bytes > rules_.room(byteLength(), selectedBytes())) return;
  QTextCursor cursor = textCursor();
  cursor.insertText(text);
  setTextCursor(cursor);
  ensureCursorVisible();
}

void GbkMemo::insertFromMimeData(const QMimeData* source) {
  if (isReadOnly() || !source || !source->hasText()) return;
  // Line breaks of any kind arrive as CR LF pairs, each counting two bytes (ui/box_input.h).
  const PasteText pasted = pasteText(u16(source->text()), true, rules_.room(byteLength(), selectedBytes()));
  if (pasted.refused) {
    emit pasteRefused();  // a character GBK cannot hold: nothing is pasted, and the owner says so
    return;
  }
  if (pasted.text.empty()) return;
  QTextCursor cursor = textCursor();
  cursor.insertText(documentLines(fromU16(pasted.text)));
  setTextCursor(cursor);
  ensureCursorVisible();
}

void GbkMemo::inputMethodEvent(QInputMethodEvent* event) {
  if (event->commitString().isEmpty()) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  const QString committed = event->commitString();
  QInputMethodEvent rest(event->preeditString(), event->attributes());
  rest.setCommitString(QString(), event->replacementStart(), event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&rest);
  for (char32_t key : codePoints(committed)) typeCharacter(key);
  event->accept();
}

QMenu* GbkMemo::createEditMenu() {
  EditMenuState state;
  state.canUndo = document()->isUndoAvailable();
  state.hasSelection = textCursor().hasSelection();
  state.canPaste = clipboardHasText();
  state.hasText = !document()->isEmpty();
  state.readOnly = isReadOnly();
  EditMenuCommands commands;
  commands.undo = [this] { undo(); };
  commands.cut = [this] { cut(); };
  commands.copy = [this] { copy(); };
  commands.paste = [this] { paste(); };
  commands.deleteSelection = [this] { textCursor().removeSelectedText(); };
  commands.selectAll = [this] { selectAll(); };
  return qh::ui::createEditMenu(this, state, commands);
}

void GbkMemo::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createEditMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
  event->accept();
}

}  // namespace qh::ui
