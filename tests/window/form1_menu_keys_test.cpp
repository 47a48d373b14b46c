// The Qt face's keys: the menus show the window's keys beside their items,
// and Escape closes the About and the package contents windows.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "form1_fixture.h"
#include "faces/qt/form2_window.h"
#include "faces/qt/package_contents_window.h"

namespace qh::test {
namespace {

// The whole text is compared, caption and key together, because the tab is part of it: Qt draws
// what follows a tab in a menu item's text in the shortcut column. "打开mrp\tCtrl+O" therefore shows
// as 打开mrp on the left and Ctrl+O on the right.
TEST_F(Form1Test, MenuItemsShowTheirKeys) {
  const struct {
    QAction* item;
    const char* text;
  } cases[] = {
      {form.N2, "打开mrp\tCtrl+O"},          {form.PackageContentsItem, "包内容...\tCtrl+L"},
      {form.FixCrcItem, "修复 CRC\tCtrl+Shift+R"}, {form.N8, "保存修改\tCtrl+S"},
      {form.N7, "保存修改\tCtrl+S"},          {form.HexFindItem, "查找...\tCtrl+F"},
      {form.HexFindNextItem, "查找下一个\tF3"}, {form.HexGoToItem, "转到偏移...\tCtrl+G"},
      {form.HexCopyItem, "复制\tCtrl+C"},      {form.HexPasteItem, "粘贴\tCtrl+V"},
      {form.HexSelectAllItem, "全选\tCtrl+A"},
      {form.PreviousPackageItem, "上一个包\tF7"}, {form.NextPackageItem, "下一个包\tF8"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.item->text(), u(c.text)) << c.text;
}

// Escape, pressed in the window shown modally, closes it.
struct EscapeCase {
  const char* name;
  // Builds the window only when the test body runs, because its parent is the fixture's form; the
  // test then owns the result.
  std::function<std::unique_ptr<QDialog>(QWidget* parent)> make;
};

class EscapeCloses : public Form1Test, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeCloses, TheWindowShownModally) {
  std::unique_ptr<QDialog> window = GetParam().make(&form);
  QPointer<QDialog> shown = window.get();
  bool escaped = false, forced = false;
  // exec() blocks until the window closes, so the key press is queued beforehand; a zero timer
  // fires once exec() runs its event loop.
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    // If some other window is modal, or none is, no key is sent and escaped stays false, so the
    // test fails rather than passing on a press that went elsewhere.
    if (modal == shown) {
      // The press goes to the focused control, as a user's would, so a control that swallows
      // Escape makes the test fail.
      QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
      QTest::keyClick(target, Qt::Key_Escape);
      escaped = true;
    }
    // Should Escape do nothing, the test ends all the same.
    QTimer::singleShot(2000, [&] {
      if (shown && shown->isVisible()) {
        forced = true;
        shown->done(QDialog::Accepted);
      }
    });
  });
  window->exec();
  EXPECT_TRUE(escaped);
  EXPECT_FALSE(forced) << "Escape did not close " << GetParam().name;
}

// The last argument names each case after its window, so names here must be unique and hold only
// letters, digits or underscores, which is what googletest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(
    Windows, EscapeCloses,
    ::testing::Values(EscapeCase{"About",
                                 [](QWidget* parent) -> std::unique_ptr<QDialog> {
                                   return std::make_unique<qh::ui::qt::Form2Window>(parent);
                                 }},
                      EscapeCase{"PackageContents",
                                 [](QWidget* parent) -> std::unique_ptr<QDialog> {
                                   return std::make_unique<qh::ui::qt::PackageContentsDialog>(parent);
                                 }}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qh::test
