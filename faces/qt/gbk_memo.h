#pragma once
// A multi-line box whose text is GBK bytes with CR LF between lines.
//
// Same rules as GbkLineEdit, and: Enter types CR LF (two bytes against the
// limit); text set here has every lone CR or LF turned into CR LF; a pasted line
// break of any kind (CR, LF, CR LF, U+2028, U+2029) becomes CR LF and counts two
// bytes; long lines wrap; there are no scroll bars; the selection is drawn only
// while the box has the focus.

#include <QPlainTextEdit>
#include <string>

#include "ui/box_rules.h"

class QMenu;

namespace qh::ui {

class GbkMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit GbkMemo(QWidget* parent = nullptr);

  std::string text() const;
  void setText(const std::string& bytes);
  std::size_t byteLength() const { return text().size(); }

  void setMaxBytes(std::size_t maxBytes) { rules_.maxBytes = maxBytes; }
  std::size_t maxBytes() const { return rules_.maxBytes; }
  void setKeyHook(KeyHook hook) { rules_.keyHook = std::move(hook); }
  void setErrorSink(ErrorSink sink) { rules_.errorSink = std::move(sink); }

  // The box's own context menu (see GbkLineEdit); a child of the box.
  QMenu* createEditMenu();

 signals:
  void changed();
  // A paste held a character GBK cannot hold, so nothing was pasted.
  void pasteRefused();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Every paste (Ctrl+V, Shift+Insert, the menu, the X11 selection) comes here.
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void typeCharacter(char32_t key);
  void insertTyped(const QString& text, std::size_t bytes);
  std::size_t selectedBytes() const;
  void onQtTextChanged();

  BoxRules rules_;
  std::string lastBytes_;
  bool settingText_ = false;
};

}  // namespace qh::ui
