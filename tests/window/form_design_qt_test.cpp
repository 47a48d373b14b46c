// The Qt face builds each window as its description says: every control by
// its designer name and kind, at its place (labels where their text fits), in
// its font, colour and start state; the tab order; the menus; the status
// panels and the timer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

#include <string>
#include <vector>

#include "about/form2_design.h"
#include "faces/fake/recording_dialogs.h"
#include "faces/qt/data_table_view.h"
#include "faces/qt/folder_window.h"
#include "faces/qt/form1_window.h"
#include "faces/qt/form2_window.h"
#include "faces/qt/label_sizing.h"
#include "faces/qt/package_contents_window.h"
#include "window/folder_design.h"
#include "window/form1_design.h"
#include "window/package_contents_design.h"

namespace qh::ui::qt {
namespace {

QString q(const std::string& utf8) { return QString::fromStdString(utf8); }

// Which Qt class stands for each kind.
bool isOfKind(QWidget* widget, ControlKind kind) {
  // There is no default case, so a compiler that checks enum switches can point out a kind added
  // without a class here.
  switch (kind) {
    case ControlKind::label: return qobject_cast<QLabel*>(widget) != nullptr;
    case ControlKind::edit: return qobject_cast<GbkLineEdit*>(widget) != nullptr;
    case ControlKind::memo: return qobject_cast<GbkMemo*>(widget) != nullptr;
    case ControlKind::button: return qobject_cast<QPushButton*>(widget) != nullptr;
    case ControlKind::checkBox: return qobject_cast<QCheckBox*>(widget) != nullptr;
    case ControlKind::statusBar: return qobject_cast<PanelStatusBar*>(widget) != nullptr;
    // A picture is a QLabel just as a label is, so this check cannot tell the two kinds apart.
    case ControlKind::picture: return qobject_cast<QLabel*>(widget) != nullptr;
    case ControlKind::listTable: return qobject_cast<QTableWidget*>(widget) != nullptr;
    case ControlKind::dataTable: return qobject_cast<DataTableView*>(widget) != nullptr;
    // This is a looser test than the casts above: it looks only for "Hex" in the class name that
    // Qt's meta-object gives.
    case ControlKind::hexView: return QByteArray(widget->metaObject()->className()).contains("Hex");
  }
  return false;
}

// Covers the two families of widgets that carry a caption; push buttons and check boxes are both
// QAbstractButton. Other widgets give an empty string.
QString captionOf(QWidget* widget) {
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  return QString();
}

// Every control of `design` as it stands in `window`; `placed`: whether the
// places are the face's too (the package contents window lays its out in a column).
void expectBuiltAsDesigned(QWidget& top, QWidget& window, const FormDesign& design, bool placed) {
  // top carries the name and title, window the controls, colours and font. They differ for the
  // main window, whose controls sit on its central widget; the other windows pass themselves
  // twice.
  EXPECT_EQ(top.objectName(), q(design.name));
  EXPECT_EQ(top.windowTitle(), q(design.caption));
  if (design.background) EXPECT_EQ(window.palette().color(QPalette::Window), qtColour(*design.background));
  if (design.font) {
    EXPECT_EQ(window.font().family(), q(design.font->family));
    EXPECT_EQ(window.font().pixelSize(), design.font->pixels);
  }
  for (const ControlDesign& control : design.controls) {
    SCOPED_TRACE(control.name);
    auto* widget = window.findChild<QWidget*>(q(control.name));
    // An ASSERT returns from this function only. The controls after a missing one and the tab
    // order go unchecked, but the calling test carries on with its own checks.
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(isOfKind(widget, control.kind));
    // The windows are not shown in these tests, so isVisible() would be false throughout.
    // isHidden() tells whether the control itself was hidden, which is what the design states.
    EXPECT_EQ(!widget->isHidden(), control.visible);
    EXPECT_EQ(widget->isEnabled(), control.enabled);
    if (control.kind == ControlKind::label || control.kind == ControlKind::button ||
        control.kind == ControlKind::checkBox) {
      EXPECT_EQ(captionOf(widget), q(control.caption));
    }
    if (control.font) {
      EXPECT_EQ(widget->font().family(), q(control.font->family));
      EXPECT_EQ(widget->font().pixelSize(), control.font->pixels);
      EXPECT_EQ(widget->font().bold(), control.font->bold);
      // A control without a font of its own is expected to take the window's, and only the size is
      // compared for it.
      EXPECT_EQ(widget->font().underline(), control.font->underline);
    } else if (design.font && control.kind != ControlKind::hexView) {  // the hex view has its own font
      EXPECT_EQ(widget->font().pixelSize(), design.font->pixels);
    }
    // Disabled controls keep the system's grey; the colour is the enabled one.
    if (control.colour) EXPECT_EQ(widget->palette().color(QPalette::Active, QPalette::WindowText), qtColour(*control.colour));
    if (auto* edit = qobject_cast<GbkLineEdit*>(widget)) EXPECT_EQ(edit->hint(), q(control.hint));
    // Leaves out the geometry alone; name, kind, state, caption, font and colour have been
    // compared by now, and the tab order still is after the loop.
    if (!placed) continue;
    const QRect designed(control.place.x, control.place.y, control.place.width, control.place.height);
    if (control.kind == ControlKind::statusBar) {
      // Only the lower edge is checked. QRect's bottom() is y + height - 1, so in a client area
      // 428 high the bar must end at 427.
      EXPECT_EQ(widget->geometry().bottom(), design.clientHeight - 1);
    } else if (control.kind == ControlKind::label && !control.fixedSize) {
      // Where the label's text fits, as the rule for every face says.
      auto* label = qobject_cast<QLabel*>(widget);
      const QSize text = labelTextSize(*label);
      // The expected place is worked out from the text as measured in the label's actual font, so
      // it follows the fonts of the machine running the test and not a fixed width.
      const LabelPlace fitted = fittedLabel(control.sizing, {designed.x(), designed.y(), designed.width(), designed.height()},
                                            text.width(), text.height(), design.labelColumnLeft, design.labelColumnRight);
      EXPECT_EQ(widget->geometry(), QRect(fitted.x, fitted.y, fitted.width, fitted.height));
    } else {
      EXPECT_EQ(widget->geometry(), designed);
    }
  }
  // Tab moves through the controls in the described order, and through no other.
  std::vector<std::string> tabbed;
  // The focus chain is a ring that includes the window itself, so the walk starts after the window
  // and ends on coming back to it.
  for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain()) {
    const std::string name = w->objectName().toStdString();
    // Only an immediate repeat of a name is dropped. A control met again later in the ring is
    // recorded twice and makes the comparison fail.
    if (design.inTabOrder(name) && (tabbed.empty() || tabbed.back() != name)) tabbed.push_back(name);
  }
  EXPECT_EQ(tabbed, design.tabOrder);
}

void expectMenu(QMenu* menu, const MenuDesign& design) {
  ASSERT_NE(menu, nullptr) << design.name;
  EXPECT_EQ(menu->objectName(), q(design.name));
  // An empty caption in the design means that the title is not checked.
  if (!design.caption.empty()) EXPECT_EQ(menu->title(), q(design.caption));
  const QList<QAction*> actions = menu->actions();
  // The design lists separators as items too, so the counts match and index i means the same entry
  // on both sides. Asserting the count first keeps the loop within the actions.
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(design.items.size())) << design.name;
  for (std::size_t i = 0; i < design.items.size(); ++i) {
    const MenuItemDesign& item = design.items[i];
    QAction* action = actions[static_cast<qsizetype>(i)];
    EXPECT_EQ(action->isSeparator(), item.separator()) << design.name << " " << i;
    if (item.separator()) continue;
    EXPECT_EQ(action->objectName(), q(item.name));
    EXPECT_EQ(action->text(), q(item.caption));
  }
}

TEST(FormDesignQt, TheMainWindowIsBuiltAsDescribed) {
  RecordingDialogs dialogs;
  Form1Window form(dialogs);
  const FormDesign& design = form1Design();
  expectBuiltAsDesigned(form, *form.centralWidget(), design, true);
  EXPECT_EQ(form.windowTitle(), q(design.caption));
  EXPECT_EQ(form.pos(), QPoint(design.screenPlace->x, design.screenPlace->y));

  ASSERT_EQ(form.menuBar()->actions().size(), static_cast<qsizetype>(design.mainMenu.size()));
  for (std::size_t i = 0; i < design.mainMenu.size(); ++i) {
    // A top-level entry without a menu gives null here, which expectMenu reports as a failure.
    expectMenu(form.menuBar()->actions()[static_cast<qsizetype>(i)]->menu(), design.mainMenu[i]);
  }
  for (const MenuDesign& menu : design.popupMenus) {
    // The search stays with the form's direct children, so a menu of the same name deeper in the
    // tree is not taken for the popup.
    expectMenu(form.findChild<QMenu*>(q(menu.name), Qt::FindDirectChildrenOnly), menu);
  }
  ASSERT_EQ(form.StatusBar1->panelCount(), static_cast<int>(design.statusPanels.size()));
  for (std::size_t i = 0; i < design.statusPanels.size(); ++i) {
    EXPECT_EQ(form.StatusBar1->panelText(static_cast<int>(i)), q(design.statusPanels[i].text)) << i;
  }
  ASSERT_EQ(design.timers.size(), 1u);
  EXPECT_EQ(form.Timer1->objectName(), q(design.timers[0].name));
  EXPECT_EQ(form.Timer1->interval(), design.timers[0].intervalMs);
  // focusWidget() gives the control that will have the keyboard once the window is active, so it
  // can be asked before the window is shown.
  EXPECT_EQ(form.focusWidget(), form.Edit1);
}

// The recent files' submenu: its actions are the items the form sets, shown
// as plain text, and choosing one reaches the form with its index.
TEST(FormDesignQt, AMenuListShowsTheItemsSetAndHandsOnTheOneChosen) {
  RecordingDialogs dialogs;
  Form1Window form(dialogs);
  QMenu* submenu = form.RecentFilesList;
  ASSERT_NE(submenu, nullptr);
  EXPECT_TRUE(form.N1->actions().contains(submenu->menuAction())) << "in 文件";
  EXPECT_FALSE(submenu->menuAction()->isEnabled()) << "empty: nothing to choose";
  // Form1Window has a RecentFilesList of its own, the QMenu used above, which hides the base's
  // member. The cast to TForm1 reaches the MenuList that the form's own code works with.
  qh::ui::MenuList& list = *static_cast<TForm1&>(form).RecentFilesList;
  std::vector<std::size_t> chosen;
  list.onChoose = [&](std::size_t index) { chosen.push_back(index); };

  // In a menu text a single & marks the accelerator letter, so a&b must become a&&b to be
  // displayed as written. The escaped bytes are the UTF-8 form of 游.
  list.setItems({"1 /m/a&b.mrp", "2 /m/\xE6\xB8\xB8.mrp", "3 /m/c.mrp"});
  EXPECT_TRUE(submenu->menuAction()->isEnabled());
  QStringList texts;
  for (QAction* action : submenu->actions()) texts << action->text();
  EXPECT_EQ(texts, (QStringList{QString::fromUtf8("1 /m/a&&b.mrp"), QString::fromUtf8("2 /m/游.mrp"), QString::fromUtf8("3 /m/c.mrp")}));
  submenu->actions()[1]->trigger();  // as the user's click does
  // Choosing through the list itself must end in the same callback as a click on the action, hence
  // 1 from the trigger and 2 from this call.
  list.choose(2);
  EXPECT_EQ(chosen, (std::vector<std::size_t>{1, 2}));

  // A new list replaces the old one and its indexes start over, so the single remaining action
  // reports 0.
  list.setItems({"1 /m/d.mrp"});
  ASSERT_EQ(submenu->actions().size(), 1);
  submenu->actions()[0]->trigger();
  EXPECT_EQ(chosen.back(), 0u);
  list.setItems({});
  EXPECT_TRUE(submenu->actions().isEmpty());
  EXPECT_FALSE(submenu->menuAction()->isEnabled());
}

TEST(FormDesignQt, TheAboutWindowIsBuiltAsDescribed) {
  Form2Window about;
  const FormDesign& design = form2Design();
  expectBuiltAsDesigned(about, about, design, true);
  EXPECT_EQ(about.size(), QSize(design.clientWidth, design.clientHeight));
  EXPECT_EQ(about.pos(), QPoint(design.screenPlace->x, design.screenPlace->y));
}

TEST(FormDesignQt, ThePackageContentsWindowHasTheDescribedControls) {
  PackageContentsDialog contents;
  const FormDesign& design = packageContentsDesign();
  // The places are not compared since this window lays its controls out in a column; its overall
  // size still has to match the design.
  expectBuiltAsDesigned(contents, contents, design, false);
  EXPECT_EQ(contents.size(), QSize(design.clientWidth, design.clientHeight));
}

TEST(FormDesignQt, TheFolderWindowIsBuiltAsDescribed) {
  QtFolderWindow folder;
  const FormDesign& design = folderDesign();
  expectBuiltAsDesigned(folder, folder, design, true);
  EXPECT_EQ(folder.size(), QSize(design.clientWidth, design.clientHeight));
  // The folder window must be a top-level window in its own right, not a widget embedded in
  // another.
  EXPECT_TRUE(folder.isWindow());
  EXPECT_EQ(folder.focusWidget(), folder.FilterBox);
}

}  // namespace
}  // namespace qh::ui::qt
