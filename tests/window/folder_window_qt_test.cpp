// The folder window's Qt face: the main window makes it; it is modeless and
// beside its owner; closing asks the form and only hides it; the window's keys
// reach the form once, wherever the focus is, a cell editor included; the
// tables grow with the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "faces/fake/recording_dialogs.h"
#include "faces/qt/folder_window.h"
#include "faces/qt/form1_window.h"
#include "window/folder_design.h"

namespace qh::ui::qt {
namespace {

// Puts the modifiers in one fixed order, Ctrl, Shift, Alt, so that a stroke has a single spelling
// to compare with. A nonzero functionKey wins over the letter: 5 gives "F5", while ctrl and shift
// with 'L' give "Ctrl+Shift+L".
std::string strokeName(const KeyStroke& k) {
  std::string name = std::string(k.ctrl ? "Ctrl+" : "") + (k.shift ? "Shift+" : "") + (k.alt ? "Alt+" : "");
  return k.functionKey ? name + "F" + std::to_string(k.functionKey) : name + k.letter;
}

// Hands the test the built window's own control set, so it can call makeFolderWindow itself
// without running FormCreate.
class MainWindowWithFolder : public Form1Window {
 public:
  using Form1Window::Form1Window;
  const Form1Controls& builtControls() const { return Form1Widgets::controls(); }
};

TEST(FolderWindowQt, TheMainWindowMakesAModelessWindowInFrontOfIt) {
  RecordingDialogs dialogs;
  MainWindowWithFolder form(dialogs);
  ASSERT_TRUE(form.builtControls().makeFolderWindow);
  // The window has two holders, this pointer and its Qt parent, the form. The pointer is declared
  // after the form and so goes first; a dying QObject takes itself off its parent's list, so
  // nothing is deleted twice.
  std::unique_ptr<FolderWindow> made = form.builtControls().makeFolderWindow();
  auto* window = dynamic_cast<QtFolderWindow*>(made.get());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->parentWidget(), &form);
  // A widget with a parent is normally drawn inside it; this one must stay a top-level window that
  // merely has an owner.
  EXPECT_TRUE(window->isWindow());
  EXPECT_FALSE(window->isModal());
  EXPECT_FALSE(made->isShown());
  made->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  EXPECT_TRUE(made->isShown());
  // Its controls are the ones the form is given.
  EXPECT_EQ(made->controls().window->outerWidth(), window->frameGeometry().width());
  EXPECT_NE(made->controls().PackageTable, nullptr);
}

TEST(FolderWindowQt, ClosingAsksTheFormAndOnlyHides) {
  QtFolderWindow window;
  const FolderControls& c = window.controls();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  int asked = 0;
  bool letClose = false;
  // The answer is read from letClose at each call, so one handler serves the refused close and the
  // allowed one.
  c.window->onCloseQuery = [&] {
    ++asked;
    return letClose;
  };
  // This close goes through the form's control and the later one through the widget itself; each
  // must ask exactly once.
  c.window->close();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(window.isShown());

  letClose = true;
  window.close();  // as the close box does
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(window.isShown());
  // Hidden, not gone: it shows again with its controls.
  window.show();
  EXPECT_TRUE(window.isShown());
  EXPECT_EQ(window.controls().PackageTable, c.PackageTable);
}

TEST(FolderWindowQt, TheWindowsKeysReachTheFormOnceWhereverTheFocusIs) {
  QtFolderWindow window;
  const FolderControls& c = window.controls();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  std::vector<std::string> heard;
  // F5 and Ctrl+S are taken and Ctrl+Shift+L is declined, so both answers are covered. A declined
  // key travels on through Qt's handling, where it could be heard a second time.
  c.window->onKeyStroke = [&](const KeyStroke& key) {
    heard.push_back(strokeName(key));
    return key.functionKey == 5 || (key.ctrl && key.letter == 'S');
  };
  c.PackageTable->setColumns({{"名称", 100}, {"制作人", 100}});
  c.PackageTable->cell = [](std::size_t, int) { return TableCell{"x", false}; };
  c.PackageTable->onEditStart = [](std::size_t, int, TextBox& editor) {
    editor.setText("ab");
    return true;
  };
  c.PackageTable->setRowCount(3);

  struct Case {
    const char* where;
    std::function<QWidget*()> focus;
  };
  const std::vector<Case> cases = {
      {"filter box", [&] { return static_cast<QWidget*>(window.FilterBox); }},
      {"table", [&] { return static_cast<QWidget*>(window.PackageTable); }},
      {"cell editor", [&]() -> QWidget* {
         // Opening the editor moves the focus into it, so the application's focus widget is then
         // the editor. Row 1, column 1 exists because three rows and two columns were set above.
         c.PackageTable->editCell(1, 1);
         return QApplication::focusWidget();
       }},
      {"other files", [&] { return static_cast<QWidget*>(window.OtherList); }},
  };
  for (const Case& place : cases) {
    SCOPED_TRACE(place.where);
    heard.clear();
    // Must come before the focus lookup: QApplication::focusWidget() is null while no window of
    // the application is active.
    window.activateWindow();
    QWidget* target = place.focus();
    ASSERT_NE(target, nullptr);
    target->setFocus();
    for (const auto& [key, mods] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_F5, {}}, {Qt::Key_S, Qt::ControlModifier}, {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier}}) {
      // The receiver is looked up again for each key, so the key goes where the focus really is,
      // even if the key before moved it.
      QTest::keyClick(window.focusWidget(), key, mods);
    }
    // Comparing the whole list catches a lost stroke, a doubled one and a wrong order alike.
    EXPECT_EQ(heard, (std::vector<std::string>{"F5", "Ctrl+S", "Ctrl+Shift+L"}));
  }
  // Typing is no stroke of the window's: it goes to the box.
  heard.clear();
  window.FilterBox->setFocus();
  QTest::keyClicks(window.FilterBox, "ab");
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(window.FilterBox->text(), "ab");
}

// The window goes with a cell being edited (the main window closing): the edit
// is dropped, and the table calls nothing of its owner on the way out.
TEST(FolderWindowQt, GoingWithAnEditOpenCallsNothing) {
  // Declared outside the block because the table's callback holds a reference to it and may run
  // while the window is being destroyed.
  int done = 0;
  {
    QtFolderWindow window;
    DataTable& table = *window.controls().PackageTable;
    table.setColumns({{"名称", 100}});
    table.cell = [](std::size_t, int) { return TableCell{"x", false}; };
    table.onEditStart = [](std::size_t, int, TextBox&) { return true; };
    table.onEditDone = [&](std::size_t, int, const std::string&) { ++done; };
    table.setRowCount(2);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    table.editCell(0, 0);
    // Without an open editor at the end of the block, the zero count below would prove nothing.
    ASSERT_NE(table.cellEditor(), nullptr);
  }
  // Gives anything queued during the destruction its chance to run before the count is read.
  QApplication::processEvents();
  EXPECT_EQ(done, 0);
}

TEST(FolderWindowQt, TheTablesGrowWithTheWindow) {
  QtFolderWindow window;
  const FormDesign& design = folderDesign();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.size(), QSize(design.clientWidth, design.clientHeight));
  // The design size is also the smallest size, so the window can only grow from the places in the
  // design.
  EXPECT_EQ(window.minimumSize(), QSize(design.clientWidth, design.clientHeight));
  window.resize(design.clientWidth + 200, design.clientHeight + 100);
  QApplication::processEvents();
  const auto placeOf = [&](const char* name) {
    const DesignPlace& p = design.control(name).place;
    return QRect(p.x, p.y, p.width, p.height);
  };
  // adjusted() moves the left, top, right and bottom edges in that order. The package table takes
  // up all the growth, 200 wider and 100 taller; the lower list moves down by 100 and widens, but
  // keeps its height.
  EXPECT_EQ(window.PackageTable->geometry(), placeOf("PackageTable").adjusted(0, 0, 200, 100));
  EXPECT_EQ(window.OtherList->geometry(), placeOf("OtherList").adjusted(0, 100, 200, 100));
  EXPECT_EQ(window.StatusLabel->geometry(), placeOf("StatusLabel").adjusted(0, 100, 200, 100));
  EXPECT_EQ(window.FolderLabel->geometry(), placeOf("FolderLabel").adjusted(0, 0, 200, 0));
  // Moved whole by the added width, the button keeps its distance from the right edge.
  EXPECT_EQ(window.SaveButton->geometry(), placeOf("SaveButton").translated(200, 0));
  EXPECT_EQ(window.FilterBox->geometry(), placeOf("FilterBox"));
  const QRect others = window.findChild<QWidget*>(QStringLiteral("OthersLabel"))->geometry();
  EXPECT_EQ(others.top(), placeOf("OthersLabel").top() + 100);
  EXPECT_EQ(others.left(), placeOf("OthersLabel").left());
}

}  // namespace
}  // namespace qh::ui::qt
