#pragma once
// A shown main window whose hex view is driven as the user drives it: the check
// box by mouse, clicks on the view's cells, keys typed into it, and "保存修改"
// from its context menu. Fixture files live in a temporary folder.

#include <gtest/gtest.h>

#include <QTest>

#include <cstdint>
#include <string>

#include "faces/qt/hex/hex_editor_control.h"
#include "tests/support/hex_view_places.h"
#include "tests/support/test_files.h"
#include "tests/window/form1_fixture.h"

namespace qh::test {

// Bytes 0, 1, 2 ... wrapping at 256.
inline std::string counting(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i & 0xFF);
  return s;
}

struct HexPanelTest : Form1Test {
  TempDir dir;

  HexPanelTest() {
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  }

  std::string fixture(const std::string& name, const std::string& bytes) {
    const std::string path = dir.file(name);
    writeFile(path, bytes);
    return path;
  }

  // As an open leaves it: the path in Label9 and the check box usable.
  void makeCurrent(const std::string& path) {
    form.setCurrentPath(path);
    form.HexCheck->setEnabled(true);
  }

  void clickHexCheck() { QTest::mouseClick(form.HexCheck, Qt::LeftButton); }

  // Current file `path`, hex view switched on.
  void showInView(const std::string& path) {
    makeCurrent(path);
    if (form.HexCheck->isChecked()) clickHexCheck();
    clickHexCheck();
  }

  void clickAt(QPoint at) { QTest::mouseClick(form.HexView->viewport(), Qt::LeftButton, Qt::NoModifier, at); }
  void clickByte(std::uint64_t offset) {
    const QRect cell = shownByteRect(*form.HexView, offset, qh::hex::Pane::Hex);
    ASSERT_FALSE(cell.isEmpty()) << "byte " << offset << " cannot be shown";
    clickAt(cell.center());
  }

  // Hex digits typed at `offset` in the hex pane.
  void typeAt(std::uint64_t offset, const char* digits) {
    form.HexView->moveCaret(offset, qh::hex::Pane::Hex, 0, false);
    QTest::keyClicks(form.HexView, QString::fromLatin1(digits));
  }

  // "保存修改" in the view's context menu.
  void chooseN7() { form.N7->trigger(); }

  QString panel(int index) const { return form.StatusBar1->panelText(index); }
  std::string viewBytes() const {
    return form.HexView->contentBytes(0, form.HexView->contentSize()).toStdString();
  }
};

}  // namespace qh::test
