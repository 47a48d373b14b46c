/*
 * Turns a form description into live Qt widgets, menus and timers, and registers a neutral adapter
 * for nearly everything it makes. A window calls applyWindowLook first, then buildControls, since
 * the controls inherit the window's font. Each control passes through makeControl and is stored by
 * its designer name in a map that fitting, tab order and resizing later read. The adapters belong
 * to the builder while the widgets belong to their Qt parents, so the builder has to live as long
 * as the form uses its controls.
 */
#include "faces/qt/form_builder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

#include "faces/qt/data_table_view.h"
#include "faces/qt/double_click_label.h"
#include "faces/qt/gbk_line_edit.h"
#include "faces/qt/gbk_memo.h"
#include "faces/qt/label_sizing.h"
#include "faces/qt/notice_timer.h"
#include "faces/qt/package_contents_window.h"
#include "faces/qt/panel_status_bar.h"
#include "faces/qt/qt_controls.h"
#include "faces/qt/qt_data_table.h"
#include "faces/qt/system_palette.h"

namespace qh::ui::qt {

QColor qtColour(const Rgb& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// A font that differs from the inherited one at most by its underline starts as a copy, so the
// rest of the inherited settings survive. Any other font is made fresh from its family and takes
// only pixel size, weight and underline from the description. An inherited font sized in points
// reports a pixel size of -1, so it does not count as equal.
QFont qtFont(const FontDesign& font, const QFont& inherited) {
  const bool onlyUnderlined = QString::fromStdString(font.family) == inherited.family() &&
                              font.pixels == inherited.pixelSize() && font.bold == inherited.bold();
  QFont made = onlyUnderlined ? inherited : QFont(QString::fromStdString(font.family));
  if (!onlyUnderlined) {
    made.setPixelSize(font.pixels);
    made.setBold(font.bold);
  }
  if (font.underline) made.setUnderline(true);
  return made;
}

void setTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  // The Disabled group is left out on purpose: setting it too would make a disabled control look
  // enabled.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, colour);
    palette.setColor(group, QPalette::Text, colour);
  }
  widget->setPalette(palette);
}

namespace {

QString qtText(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
QRect qtRect(const DesignPlace& p) { return QRect(p.x, p.y, p.width, p.height); }

QTableWidget* makeListTable(QWidget* parent) {
  auto* table = new QTableWidget(parent);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // This stops editing by the user only; code can still fill and change the cells.
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->setVisible(false);
  table->setAlternatingRowColors(true);
  return table;
}

}  // namespace

// Both arguments are kept by reference, so the description and the window must outlive the
// builder.
QtFormBuilder::QtFormBuilder(const FormDesign& design, QWidget& window) : design_(design), window_(window) {}

template <class Adapter, class Widget>
Adapter* QtFormBuilder::adapt(Widget* widget) {
  // The shared_ptr<void> in the list still remembers how to destroy the adapter's real type. The
  // raw pointer stays good when the vector grows, because only the shared_ptr moves and not the
  // adapter.
  auto adapter = std::make_shared<Adapter>(widget);
  Adapter* raw = adapter.get();
  adapters_.push_back(std::move(adapter));
  return raw;
}

void QtFormBuilder::applyWindowLook() {
  window_.setObjectName(QString::fromStdString(design_.name));
  window_.setWindowTitle(qtText(design_.caption));
  if (design_.background) {
    QPalette palette = window_.palette();
    palette.setColor(QPalette::Window, qtColour(*design_.background));
    window_.setPalette(palette);
    // A child widget paints its palette's Window colour only with this set.
    window_.setAutoFillBackground(true);
  }
  if (design_.font) {
    QFont font(QString::fromStdString(design_.font->family));
    font.setPixelSize(design_.font->pixels);
    font.setBold(design_.font->bold);
    window_.setFont(font);
  }
}

QWidget* QtFormBuilder::makeLabel(const ControlDesign& control, QWidget& client) {
  const QString caption = qtText(control.caption);
  QLabel* label = nullptr;
  if (control.sizing == LabelSizing::path) {
    label = new PathLabel(caption, &client);
  } else if (control.doubleClicks) {
    auto* clicked = new DoubleClickLabel(caption, &client);
    // Registered here, while the pointer still has its own type, so that QtLabel is constructed
    // from a DoubleClickLabel. The has() test below then passes over it, which also leaves it
    // without a fit hook.
    built_.add(control.name, adapt<QtLabel>(clicked));
    label = clicked;
  } else {
    label = new QLabel(caption, &client);
  }
  if (!built_.has(control.name)) {
    // The hook holds its own copy of the control's description but calls back into this builder.
    // It finds the label by name, so it can run only after buildControls has stored the widget.
    QtLabel* adapter = adapt<QtLabel>(label);
    // The path and the notice fit each new text; the other labels never change theirs.
    if (control.sizing != LabelSizing::toText && !control.fixedSize) adapter->fit = [this, control] { fit(control); };
    built_.add(control.name, adapter);
  }
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Only a label with a fixed box wraps; the others have their box fitted to the text instead.
  label->setWordWrap(control.fixedSize);
  if (control.selectable) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

void QtFormBuilder::fit(const ControlDesign& control) {
  auto* label = widget<QLabel>(control.name);
  const int pixels = control.font ? control.font->pixels : 0;
  // The font's pixel size is passed for a notice label only; it is 0 for the other kinds, and for
  // a notice without a font of its own.
  fitLabel(*label, control.sizing, qtRect(control.place), design_.labelColumnLeft, design_.labelColumnRight,
           control.sizing == LabelSizing::notice ? pixels : 0);
}

QWidget* QtFormBuilder::makeControl(const ControlDesign& control, QWidget& client, const MakeControl& makeOther) {
  switch (control.kind) {
    case ControlKind::label:
      return makeLabel(control, client);
    case ControlKind::edit: {
      auto* edit = new GbkLineEdit(&client);
      if (!control.hint.empty()) edit->setHint(qtText(control.hint));
      built_.add(control.name, adapt<QtTextBox<GbkLineEdit>>(edit));
      return edit;
    }
    case ControlKind::memo: {
      auto* memo = new GbkMemo(&client);
      built_.add(control.name, adapt<QtTextBox<GbkMemo>>(memo));
      return memo;
    }
    case ControlKind::button: {
      auto* button = new QPushButton(qtText(control.caption), &client);
      // Enter presses the focused button (the window's key rule), never a default one.
      button->setAutoDefault(false);
      built_.add(control.name, adapt<QtButton>(button));
      return button;
    }
    case ControlKind::checkBox: {
      auto* box = new QCheckBox(qtText(control.caption), &client);
      built_.add(control.name, adapt<QtCheckBox>(box));
      return box;
    }
    case ControlKind::statusBar: {
      QList<int> widths;
      for (const StatusPanelDesign& panel : design_.statusPanels) widths << panel.width;
      auto* bar = new PanelStatusBar(widths, &client);
      for (std::size_t i = 0; i < design_.statusPanels.size(); ++i) {
        const std::string& text = design_.statusPanels[i].text;
        if (!text.empty()) bar->setPanelText(static_cast<int>(i), qtText(text));
      }
      built_.add(control.name, adapt<QtStatusBar>(bar));
      return bar;
    }
    case ControlKind::picture: {
      auto* picture = new QLabel(&client);
      // The picture is scaled to a square by the shorter side, so a place of 64 by 48 gives at
      // most 48 by 48, set at the top left.
      const int side = std::min(control.place.width, control.place.height);
      picture->setPixmap(QPixmap(QStringLiteral(":/quillhaven/quillhaven.png"))
                             .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
      picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return picture;
    }
    case ControlKind::listTable: {
      QTableWidget* table = makeListTable(&client);
      built_.add(control.name, adapt<QtListTable>(table));
      return table;
    }
    case ControlKind::dataTable: {
      auto* table = new DataTableView(&client);
      built_.add(control.name, adapt<QtDataTable>(table));
      return table;
    }
    case ControlKind::hexView:
      break;
  }
  // Only a kind that leaves the switch without returning gets here, as the hex view does. Without
  // a maker the build stops with an exception rather than leaving a hole in the form.
  if (!makeOther) throw std::logic_error("no face for " + control.name);
  Made made = makeOther(control, &client);
  built_.add(control.name, made.part);
  return made.widget;
}

void QtFormBuilder::buildControls(QWidget& client, const MakeControl& makeOther) {
  for (const ControlDesign& control : design_.controls) {
    QWidget* widget = makeControl(control, client, makeOther);
    widget->setObjectName(QString::fromStdString(control.name));
    widgets_[control.name] = widget;
    if (control.kind == ControlKind::statusBar) {
      // The bar's designed place is ignored: it takes the full client width and the bottom kHeight
      // pixels.
      widget->setGeometry(0, design_.clientHeight - PanelStatusBar::kHeight, design_.clientWidth,
                          PanelStatusBar::kHeight);
    } else {
      widget->setGeometry(qtRect(control.place));
    }
    // The widget's own font is at this point the one inherited from the window, which qtFont
    // compares with the designed one.
    if (control.font) widget->setFont(qtFont(*control.font, widget->font()));
    if (control.colour) setTextColour(widget, qtColour(*control.colour));
    if (!control.enabled) widget->setEnabled(false);
    if (!control.visible) widget->hide();
  }
  // Fitting waits for a second pass because it looks the label up by name and measures it in its
  // final font.
  for (const ControlDesign& control : design_.controls) {
    if (control.kind == ControlKind::label && !control.fixedSize) fit(control);
  }
  // Recorded after fitting, so a resize starts from the fitted sizes and not the designed ones.
  for (const ControlDesign& control : design_.controls) builtPlaces_[control.name] = widgets_.at(control.name)->geometry();
  for (const TimerDesign& timer : design_.timers) {
    auto* made = new NoticeTimer(timer.intervalMs, &window_);
    made->setObjectName(QString::fromStdString(timer.name));
    built_.add(timer.name, adapt<QtTimer>(made));
  }
  // Links neighbours in pairs: A, B, C gives A to B, then B to C. An empty list or a single name
  // links nothing, and a name that was never built makes at() throw.
  for (std::size_t i = 1; i < design_.tabOrder.size(); ++i) {
    QWidget::setTabOrder(widgets_.at(design_.tabOrder[i - 1]), widgets_.at(design_.tabOrder[i]));
  }
  if (!design_.tabOrder.empty()) widgets_.at(design_.tabOrder.front())->setFocus();
}

void QtFormBuilder::placeControls(const QSize& size) {
  const int wider = size.width() - design_.clientWidth;
  const int taller = size.height() - design_.clientHeight;
  // Ends up as the highest bottom edge among the data tables. With no table it stays at the client
  // height, so controls inside the designed area do not move down.
  int tablesEnd = design_.clientHeight;
  for (const ControlDesign& control : design_.controls) {
    if (control.kind == ControlKind::dataTable) tablesEnd = std::min(tablesEnd, control.place.y + control.place.height);
  }
  for (const ControlDesign& control : design_.controls) {
    if (control.kind == ControlKind::statusBar) continue;  // the window keeps it at its bottom
    const DesignPlace& p = control.place;
    // Each call starts from the built place and not the current one, so repeated resizes do not
    // add up.
    QRect place = builtPlaces_.at(control.name);
    // From the left half to as near the right edge as its left is to the left edge: it spans the window.
    if (2 * p.x < design_.clientWidth && p.x + p.width >= design_.clientWidth - p.x) {
      // In a design 600 wide, a control at x 10 with width 580 ends at 590, which reaches 600 -
      // 10, so it spans. At a window width of 700 it becomes 680 wide.
      place.setWidth(place.width() + wider);
    } else if (2 * p.x + p.width > design_.clientWidth) {
      // The test is whether the control's centre lies right of the middle. In the same 600 design,
      // x 400 with width 80 gives 880 > 600, so at 700 it moves to x 500; x 10 with width 100
      // gives 120 and stays.
      place.translate(wider, 0);
    }
    if (control.kind == ControlKind::dataTable) {
      // Every data table grows by the whole extra height, which suits tables standing side by
      // side.
      place.setHeight(place.height() + taller);
    } else if (p.y >= tablesEnd) {
      place.translate(0, taller);
    }
    widgets_.at(control.name)->setGeometry(place);
  }
}

void QtFormBuilder::fillMenu(QMenu* menu, const MenuDesign& design) {
  menu->setObjectName(QString::fromStdString(design.name));
  menus_[design.name] = menu;
  for (const MenuItemDesign& item : design.items) {
    if (item.separator()) {
      menu->addSeparator();
      continue;
    }
    if (item.list) {
      // A list item becomes an empty submenu, filled later through its QtMenuList. It is stored
      // both as a menu and as an action, so either lookup finds it under the same name.
      QMenu* submenu = menu->addMenu(qtText(item.caption));
      submenu->setObjectName(QString::fromStdString(item.name));
      menus_[item.name] = submenu;
      submenu->menuAction()->setObjectName(QString::fromStdString(item.name));
      actions_[item.name] = submenu->menuAction();
      submenu->setPalette(systemPalette());
      submenu->setFont(QApplication::font());
      built_.add(item.name, adapt<QtMenuList>(submenu));
      continue;
    }
    QAction* action = menu->addAction(qtText(item.caption));
    action->setObjectName(QString::fromStdString(item.name));
    actions_[item.name] = action;
    built_.add(item.name, adapt<QtMenuItem>(action));
  }
  // Menus keep the system's look, not the window's colour and font.
  menu->setPalette(systemPalette());
  menu->setFont(QApplication::font());
}

void QtFormBuilder::buildMenus(QMenuBar* bar) {
  if (bar) {
    for (const MenuDesign& design : design_.mainMenu) fillMenu(bar->addMenu(qtText(design.caption)), design);
  }
  // Context menus are built even when there is no menu bar. They are children of the window, which
  // deletes them.
  for (const MenuDesign& design : design_.popupMenus) fillMenu(new QMenu(&window_), design);
}

}  // namespace qh::ui::qt
