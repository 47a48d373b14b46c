// The hex view's behaviour on a face that draws nothing: the scroll bar over
// 64-bit rows, load and save, the long work's titles, bytes per row and font
// size, the rows that can no longer be read, and the window's control over it.
// No toolkit; on Linux and, under wine, on Windows.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "tests/ui/hex/hex_face_rig.h"
#include "ui/hex/hex_scroll.h"
#include "ui/hex/hex_view_adapter.h"

namespace qh::hex {
namespace {

using test::FacedBehaviour;

// A loaded file of zero bytes only, of any size, that takes no memory.
class ZeroBase : public BaseBytes {
 public:
  void read(std::uint64_t, unsigned char* out, std::size_t count) const override { std::fill_n(out, count, 0); }
};

void showZeros(HexViewBehaviour& b, std::uint64_t size) {
  b.document().model().resetToBase(std::make_shared<ZeroBase>(), size);
  b.editor().resetForNewContent();
  b.contentChanged();
}

struct ScrollCase {
  const char* name;
  std::uint64_t size;
  int bytesPerRow;
};

void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class HexBehaviourScroll : public ::testing::TestWithParam<ScrollCase> {};

// Both faces' bars: the last position shows the last row and the first the
// first, also past the bar's int range, and the page is the rows in view.
TEST_P(HexBehaviourScroll, TheBarsEndsAreTheContentsEnds) {
  FacedBehaviour v;
  v.behaviour.setBytesPerRow(GetParam().bytesPerRow);
  showZeros(v.behaviour, GetParam().size);
  HexViewBehaviour& b = v.behaviour;
  const std::uint64_t maxTop = b.maxTopRow();
  ASSERT_EQ(maxTop, std::max<std::uint64_t>(b.rowCount(), 21) - 21);  // 21 rows of 18 pixels under the ruler

  const HexViewBehaviour::ScrollBar atStart = b.verticalBar();
  EXPECT_EQ(atStart.position, 0);
  EXPECT_EQ(atStart.page, 21);
  EXPECT_LE(atStart.maximum, static_cast<int>(kScrollRange));

  b.scrolledTo(atStart.maximum);
  EXPECT_EQ(b.topRow(), maxTop);
  EXPECT_EQ(b.verticalBar().position, atStart.maximum);
  b.scrolledTo(atStart.maximum / 2);
  EXPECT_LT(b.topRow(), maxTop == 0 ? 1 : maxTop);
  b.scrolledTo(0);
  EXPECT_EQ(b.topRow(), 0u);

  // Asked for a row past the end, the view stands at the last one there is.
  b.scrollToRow(UINT64_MAX);
  EXPECT_EQ(b.topRow(), maxTop);
  EXPECT_EQ(b.verticalBar().position, atStart.maximum);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, HexBehaviourScroll,
    ::testing::Values(ScrollCase{"Empty", 0, 16}, ScrollCase{"OneScreen", 300, 16},
                      ScrollCase{"FiveGibibytes", std::uint64_t{5} << 30, 16},
                      // A byte a row: past the bar's range of positions.
                      ScrollCase{"TwoGibibytesByteByByte", std::uint64_t{2} << 30, 1},
                      ScrollCase{"LargestContent", UINT64_MAX / 2, 1}),
    [](const ::testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

TEST(HexBehaviour, ALoadPutsCaretAndScrollingBackToTheStart) {
  qh::test::TempDir dir;
  const std::string path = dir.file("data.bin");
  qh::test::writeFile(path, std::string(4096, 'x'));
  FacedBehaviour v;
  HexViewBehaviour& b = v.behaviour;
  b.load(path);
  b.editor().moveCaret(4000, Pane::Char, 0, false);
  b.editor().selectRange(10, 20);
  ASSERT_GT(b.topRow(), 0u);
  v.face.leftScrolls = 0;

  b.load(path);
  EXPECT_EQ(b.topRow(), 0u);
  EXPECT_EQ(b.editor().caret().offset, 0u);
  EXPECT_EQ(b.editor().caret().pane, Pane::Hex);
  EXPECT_FALSE(b.editor().hasSelection());
  EXPECT_EQ(v.face.leftScrolls, 1);
  EXPECT_EQ(b.geometry().offsetDigitCount(), 3);  // the last row starts at 0xFF0
}

TEST(HexBehaviour, LongWorkIsTitledByWhatItDoes) {
  qh::test::TempDir dir;
  const std::string path = dir.file("data.bin");
  qh::test::writeFile(path, std::string(64, 'x') + "needle");
  FacedBehaviour v;
  HexViewBehaviour& b = v.behaviour;
  b.load(path);
  EXPECT_EQ(b.findNext("needle"), ui::HexFindResult::found);
  EXPECT_TRUE(b.save(path));
  // Each asks for its box (which shows only once the work takes long), titled
  // by what it does (the Win32 face once titled a find as a copy).
  EXPECT_EQ(v.face.longWorkTitles, (std::vector<std::string>{"正在查找…", "正在保存…"}));
  EXPECT_EQ(longWorkTitle(HexLongWork::Copy), "正在复制…");
}

// Ctrl+wheel and Ctrl+Shift+wheel keep the caret in view, on both faces.
TEST(HexBehaviour, FewerBytesPerRowOrALargerFontKeepTheCaretInView) {
  for (const bool font : {false, true}) {
    FacedBehaviour v;
    HexViewBehaviour& b = v.behaviour;
    showZeros(b, 64 * 1024);
    b.editor().moveCaret(16 * 20, Pane::Hex, 0, false);  // the last whole row in view
    ASSERT_EQ(b.topRow(), 0u);
    if (font) {
      b.setFontPixelSize(30);
    } else {
      b.setBytesPerRow(4);
    }
    const std::uint64_t caretRow = b.editor().caret().offset / static_cast<std::uint64_t>(b.bytesPerRow());
    EXPECT_GE(caretRow, b.topRow()) << font;
    EXPECT_LT(caretRow, b.topRow() + static_cast<std::uint64_t>(b.visibleRowCount())) << font;
  }
}

TEST(HexBehaviour, FontSizeAndBytesPerRowStayInTheirRanges) {
  FacedBehaviour v;
  HexViewBehaviour& b = v.behaviour;
  struct Case {
    int asked, font, perRow;
  };
  for (const Case& c : {Case{0, 6, 1}, Case{5, 6, 5}, Case{40, 40, 40}, Case{300, 72, 256}}) {
    b.setFontPixelSize(c.asked);
    b.setBytesPerRow(c.asked);
    EXPECT_EQ(b.fontPixelSize(), c.font) << c.asked;
    EXPECT_EQ(b.bytesPerRow(), c.perRow) << c.asked;
    EXPECT_DOUBLE_EQ(b.geometry().charWidth(), 9.0 * c.font / 15) << c.asked;  // measured by the face
  }
}

#ifndef _WIN32
// Cut short by another program, the file no longer holds the rows in view:
// nothing of it is shown, and the window is told once a load.
TEST(HexBehaviour, RowsThatCanNoLongerBeReadAreNotShown) {
  qh::test::TempDir dir;
  const std::string path = dir.file("data.bin");
  FacedBehaviour v;
  HexViewBehaviour& b = v.behaviour;
  for (int load = 1; load <= 2; ++load) {
    qh::test::writeFile(path, std::string(1 << 20, 'z'));
    b.load(path);
    ASSERT_NE(b.screen(), nullptr);
    EXPECT_EQ(b.screen()->rows.size(), 21u);
    ASSERT_EQ(::truncate(path.c_str(), 100), 0);
    b.scrollToRow(40000);  // rows not read before
    EXPECT_EQ(b.screen(), nullptr);
    EXPECT_EQ(b.screen(), nullptr);
    EXPECT_EQ(v.face.fileChangedReports, load);
  }
}
#endif

// The main window's control, written once: where the view stands, and back.
class PlainControl : public HexViewAdapter {
 public:
  explicit PlainControl(HexViewBehaviour& behaviour) : behaviour_(behaviour) {}
  void setVisible(bool) override {}
  bool isVisible() const override { return true; }
  void setEnabled(bool) override {}
  bool isEnabled() const override { return true; }
  void setFocus() override {}

 protected:
  HexViewBehaviour& behaviour() override { return behaviour_; }
  const HexViewBehaviour& behaviour() const override { return behaviour_; }

 private:
  HexViewBehaviour& behaviour_;
};

TEST(HexViewAdapter, PlaceGoesBackInsideTheContent) {
  qh::test::TempDir dir;
  const std::string path = dir.file("data.bin");
  qh::test::writeFile(path, std::string(1000, 'y'));
  FacedBehaviour v;
  PlainControl control(v.behaviour);
  control.LoadHexFile(path);
  EXPECT_EQ(control.fileName(), path);
  EXPECT_EQ(control.contentSize(), 1000u);
  control.setPlace(ui::HexViewPlace{900, true, 40});
  ui::HexViewPlace place = control.place();
  EXPECT_EQ(place.caret, 900u);
  EXPECT_TRUE(place.characterPane);
  EXPECT_EQ(place.topRow, 40u);
  EXPECT_EQ(control.HexCursorOffset(), 900);
  EXPECT_EQ(control.HexCurrentValue(), 'y');

  control.setPlace(ui::HexViewPlace{5000, false, 1000});
  place = control.place();
  EXPECT_EQ(place.caret, 999u);
  EXPECT_FALSE(place.characterPane);
  EXPECT_EQ(place.topRow, 42u);  // the last top row: 63 rows, 21 in view

  control.goToOffset(10);
  EXPECT_EQ(control.place().caret, 10u);
  control.runEditCommand(ui::HexEditCommand::selectAll);
  control.runEditCommand(ui::HexEditCommand::copy);
  EXPECT_EQ(v.face.clipboard, std::string(1000, 'y'));
  v.face.focused = true;
  EXPECT_TRUE(control.hasFocus());
}

}  // namespace
}  // namespace qh::hex
