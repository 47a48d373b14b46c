#pragma once
// A window with a package open and the hex view shown, into which the test
// types unsaved byte changes or box values with real keys, as a user would.

#include <gtest/gtest.h>

#include <QTest>

#include <string>

#include "tests/support/hex_view_places.h"
#include "tests/window/open_save/open_save_fixture.h"

namespace qh::test {

// What the test leaves unsaved before the action.
enum class Unsaved { Nothing, Bytes, Boxes };

inline const char* unsavedName(Unsaved u) {
  switch (u) {
    case Unsaved::Nothing: return "NothingUnsaved";
    case Unsaved::Bytes: return "UnsavedBytes";
    case Unsaved::Boxes: return "UnsavedBoxes";
  }
  return "";
}

inline const HeaderValues kOther{"Other", "other.mrp", "00CD", 7, 9, "Someone", "another one"};

struct UnsavedTest : OpenSaveTest {
  std::string original = mrpFile(kSnake);
  std::string path;   // the open package
  std::string other;  // a second package to open
  bool sessionMayEnd = false;

  UnsavedTest() {
    path = fixture("game.mrp", original);
    other = fixture("other.mrp", mrpFile(kOther));
    form.LoadMrpFile(path);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    clickHexCheck();
    // The caret away from the start, so that a reload of the view shows.
    clickByte(100);
  }

  void clickHexCheck() { QTest::mouseClick(form.HexCheck, Qt::LeftButton); }
  void clickByte(std::uint64_t offset) {
    const QRect cell = shownByteRect(*form.HexView, offset, qh::hex::Pane::Hex);
    ASSERT_FALSE(cell.isEmpty()) << "byte " << offset << " cannot be shown";
    QTest::mouseClick(form.HexView->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  }

  void leave(Unsaved what) {
    switch (what) {
      case Unsaved::Nothing: break;
      case Unsaved::Bytes:
        clickByte(230);
        QTest::keyClicks(form.HexView, QStringLiteral("ee"));
        clickByte(100);
        break;
      case Unsaved::Boxes:
        form.Edit1->setFocus();
        QTest::keyClick(form.Edit1, Qt::Key_End);
        QTest::keyClicks(form.Edit1, QStringLiteral("X"));
        break;
    }
    ASSERT_EQ(form.unsavedWork(TForm1::kAllUnsavedWork),
              what == Unsaved::Nothing ? 0u : what == Unsaved::Bytes ? 1u : 2u);
  }
};

}  // namespace qh::test
