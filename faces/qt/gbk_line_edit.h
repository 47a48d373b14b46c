#pragma once
// A single-line box whose text is GBK bytes.
//
// - text()/setText() work in bytes; a text equal to the current one is no change.
// - Every other change, typed, pasted or set here, emits changed() exactly once;
//   for setText() the receivers have run before it returns.
// - Each typed character passes the key hook first (control characters of
//   Backspace, Enter, Escape and the Ctrl shortcuts included); text that
//   arrives without typing (paste through the menu or Shift+Insert, setText)
//   passes only the change rules.
// - The byte limit binds typing and pasting, never setText(); a paste that
//   does not fit is cut on a character boundary.
// - A character GBK cannot hold never enters the box; a paste holding one
//   pastes nothing and emits pasteRefused().
// - A paste ends at its first line break (CR, LF, U+2028, U+2029).

#include <QLineEdit>
#include <QPointer>
#include <string>

#include "ui/box_rules.h"

class QMenu;

namespace qh::ui {

class HoverHint;

class GbkLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit GbkLineEdit(QWidget* parent = nullptr);

  std::string text() const;
  void setText(const std::string& bytes);
  std::size_t byteLength() const { return text().size(); }

  void setMaxBytes(std::size_t maxBytes) { rules_.maxBytes = maxBytes; }
  std::size_t maxBytes() const { return rules_.maxBytes; }
  void setKeyHook(KeyHook hook) { rules_.keyHook = std::move(hook); }
  void setErrorSink(ErrorSink sink) { rules_.errorSink = std::move(sink); }

  // A hint shown after the mouse rests 500 ms on the box, for 2500 ms at most.
  void setHint(const QString& hint);
  QString hint() const;

  // The box's own context menu (undo, cut, copy, paste, delete, select all);
  // its paste goes through the same limit and code page rules. A child of the box.
  QMenu* createEditMenu();

  // Paste from the clipboard under the paste rules (also behind Ctrl+V, Shift+Insert).
  void pasteText();

 signals:
  void changed();
  // A paste held a character GBK cannot hold, so nothing was pasted.
  void pasteRefused();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void typeCharacter(char32_t key);
  void insertTyped(const QString& text);
  void pasteFrom(const QString& clip);
  std::size_t selectedBytes() const;
  void onQtTextChanged(const QString& text);

  BoxRules rules_;
  std::string lastBytes_;
  bool settingText_ = false;
  HoverHint* hint_ = nullptr;
};

}  // namespace qh::ui
