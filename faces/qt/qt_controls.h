/*
 * Forwards calls on the neutral controls to Qt objects held by plain pointer. Adapters of widgets
 * share QtControl for visibility, enabling and focus and keep a second, typed pointer to the same
 * widget; menu items, menu lists, the status bar and the timer implement their interfaces
 * directly. Labels and status panels convert between UTF-8 and QString, while text boxes hand
 * their GBK bytes to the box as they are.
 */
#pragma once
// The Qt face of the neutral controls (ui/controls.h): each adapter
// stands for one Qt widget, which stays the widget's parent's to own, and turns
// its signals into the interface's events.

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>

#include "faces/qt/hex/hex_editor_control.h"
#include "ui/controls.h"
#include "ui/menu_list.h"
#include "ui/hex_view.h"
#include "ui/hex/hex_view_adapter.h"
#include "faces/qt/double_click_label.h"
#include "faces/qt/gbk_line_edit.h"
#include "faces/qt/gbk_memo.h"
#include "faces/qt/notice_timer.h"
#include "faces/qt/panel_status_bar.h"

namespace qh::ui::qt {

// Visible, enabled and focus of any widget.
template <class Interface>
class QtControl : public Interface {
 public:
  // The widget must not be null and must live through every later call; no method here tests it.
  explicit QtControl(QWidget* widget) : widget_(widget) {}
  void setVisible(bool visible) override { widget_->setVisible(visible); }
  // Asks for the control's own hidden flag: QWidget::isVisible() would also be false while the
  // window around it is not shown.
  bool isVisible() const override { return !widget_->isHidden(); }
  void setEnabled(bool enabled) override { widget_->setEnabled(enabled); }
  // Unlike isVisible, this also depends on the parents: a widget in a disabled parent counts as
  // disabled.
  bool isEnabled() const override { return widget_->isEnabled(); }
  void setFocus() override { widget_->setFocus(); }

 private:
  QWidget* widget_;
};

class QtLabel : public QtControl<Label> {
 public:
  explicit QtLabel(QLabel* label);
  explicit QtLabel(DoubleClickLabel* label);
  void setText(const std::string& utf8) override {
    label_->setText(QString::fromStdString(utf8));
    // Comes after setText, so that the fitting measures the new text.
    if (fit) fit();
  }
  std::string text() const override { return label_->text().toStdString(); }
  // Puts the label where its new text fits (label_sizing.h); none: it stays.
  std::function<void()> fit;

 private:
  QLabel* label_;
};

// Reports a widget's focus in and out; a child of the widget.
class FocusEvents : public QObject {
 public:
  // The report is called without a test, so it must not be empty.
  FocusEvents(QWidget* widget, std::function<void(bool focused)> report)
      : QObject(widget), report_(std::move(report)) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
      report_(event->type() == QEvent::FocusIn);
    }
    // The filter only watches: the base returns false, and the widget still gets its focus event.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(bool focused)> report_;
};

// GbkLineEdit or GbkMemo.
template <class Box>
class QtTextBox : public QtControl<TextBox> {
 public:
  explicit QtTextBox(Box* box) : QtControl<TextBox>(box), box_(box) {
    box_->setErrorSink([this](std::exception_ptr error) {
      // With no onChangeError the error is thrown on into the box that reported it;
      // rethrow_exception does not return, so the next line runs only when there is a handler.
      if (!onChangeError) std::rethrow_exception(error);
      onChangeError(error);
    });
    // The key comes by reference, so onKeyPress can change it for the box.
    box_->setKeyHook([this](char32_t& key) {
      if (onKeyPress) onKeyPress(key);
    });
    QObject::connect(box_, &Box::changed, box_, [this] {
      if (onChange) onChange();
    });
    QObject::connect(box_, &Box::pasteRefused, box_, [this] {
      if (onPasteRefused) onPasteRefused();
    });
    focusEvents_ = new FocusEvents(box_, [this](bool focused) {
      if (onFocusChange) onFocusChange(focused);
    });
  }
  // The widget may outlive the adapter (a focus out while the window goes).
  ~QtTextBox() override { delete focusEvents_.data(); }
  // The box's hooks hold this object's address, so a copy would get none of the events.
  QtTextBox(const QtTextBox&) = delete;
  QtTextBox& operator=(const QtTextBox&) = delete;
  std::string text() const override { return box_->text(); }
  void setText(const std::string& gbk) override { box_->setText(gbk); }
  std::size_t byteLength() const override { return box_->byteLength(); }
  void setMaxBytes(std::size_t maxBytes) override { box_->setMaxBytes(maxBytes); }
  std::size_t maxBytes() const override { return box_->maxBytes(); }

 private:
  Box* box_;
  // A child of the box, so it may be deleted with it; the QPointer is then null and the
  // destructor's delete does nothing.
  QPointer<FocusEvents> focusEvents_;
};

class QtButton : public QtControl<Button> {
 public:
  explicit QtButton(QAbstractButton* button);
  // Acts as a user's click and so runs onClick; a disabled button ignores it.
  void click() override { button_->click(); }

 private:
  QAbstractButton* button_;
};

class QtCheckBox : public QtControl<CheckBox> {
 public:
  explicit QtCheckBox(QAbstractButton* box);
  // Qt emits no clicked signal for this, so setting the box from code does not run onClick;
  // click() toggles it and does.
  void setChecked(bool checked) override { box_->setChecked(checked); }
  bool isChecked() const override { return box_->isChecked(); }
  void click() override { box_->click(); }

 private:
  QAbstractButton* box_;
};

class QtMenuItem : public MenuItem {
 public:
  explicit QtMenuItem(QAction* action);
  void click() override { action_->trigger(); }

 private:
  QAction* action_;
};

// A submenu whose actions the form sets; each action's index reaches onChoose.
class QtMenuList : public MenuList {
 public:
  explicit QtMenuList(QMenu* menu);
  void setItems(const std::vector<std::string>& captions) override;
  std::vector<std::string> items() const override { return items_; }
  void choose(std::size_t index) override;

 private:
  QMenu* menu_;
  // The captions before their menu marks are escaped, so items() returns them as they were given.
  std::vector<std::string> items_;
};

class QtStatusBar : public StatusBar {
 public:
  explicit QtStatusBar(PanelStatusBar* bar) : bar_(bar) {}
  int panelCount() const override { return bar_->panelCount(); }
  void setPanelText(int index, const std::string& utf8) override {
    bar_->setPanelText(index, QString::fromStdString(utf8));
  }
  std::string panelText(int index) const override { return bar_->panelText(index).toStdString(); }

 private:
  PanelStatusBar* bar_;
};

class QtTimer : public Timer {
 public:
  explicit QtTimer(NoticeTimer* timer);
  void setEnabled(bool enabled) override { timer_->setEnabled(enabled); }
  bool isEnabled() const override { return timer_->isEnabled(); }

 private:
  NoticeTimer* timer_;
};

// The hex view: the window's control is the behaviour's own (hex_view_adapter.h).
class QtHexView : public QtControl<qh::hex::HexViewAdapter> {
 public:
  explicit QtHexView(qh::hex::HexEditorControl* view);

 protected:
  // Both overloads return the behaviour inside the widget, so the adapter keeps no state of its
  // own for it.
  qh::hex::HexViewBehaviour& behaviour() override { return view_->behaviour(); }
  const qh::hex::HexViewBehaviour& behaviour() const override { return view_->behaviour(); }

 private:
  qh::hex::HexEditorControl* view_;
};

}  // namespace qh::ui::qt
