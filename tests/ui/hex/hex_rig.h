#pragma once
// The hex view's document and editing rules without any toolkit: a plain view
// that records what it is asked to show, and a rig that loads a temporary file
// and drives the rules with neutral key, mouse and wheel events.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/hex/hex_document.h"
#include "ui/hex/hex_editor.h"
#include "ui/hex/hex_input.h"
#include "ui/hex/hex_key_controller.h"
#include "ui/hex/hex_mouse_controller.h"
#include "ui/hex/hex_surface.h"
#include "ui/hex/hex_wheel_controller.h"
#include "tests/support/test_files.h"

namespace qh::hex::test {

class PlainHexView : public HexSurface {
 public:
  // Rows of the content, for the scrolling limits (set by the rig).
  const HexEditor* editor = nullptr;
  int rowsShown = 20;
  std::uint64_t top = 0;
  int perRow = 16;
  int fontPixels = 15;
  int clicks = 0;
  int layouts = 0;
  std::string clipboard;
  bool clipboardHasText = false;
  std::vector<HexLongWork> longWork;
  // The progress report answers false from this call on (counted from 0); -1: never.
  int cancelAtReport = -1;
  int reports = 0;

  int bytesPerRow() const override { return perRow; }
  void setBytesPerRow(int count) override;
  int fontPixelSize() const override { return fontPixels; }
  void setFontPixelSize(int pixels) override;
  int visibleRowCount() const override { return rowsShown; }
  std::uint64_t topRow() const override { return top; }
  void scrollToRow(std::uint64_t row) override;
  void contentChanged() override;
  void redraw() override {}
  void clicked() override { ++clicks; }
  bool putOnClipboard(std::uint64_t count, bool withText, const std::function<bool(unsigned char*)>& fill) override;
  SharedBytes clipboardBytes() override { return sharedBytes(clipboard); }
  std::unique_ptr<HexProgress> beginLongWork(HexLongWork work) override;

  static SharedBytes sharedBytes(const std::string& bytes);

 private:
  void keepTopInRange();
};

HexModifiers noMods();
HexModifiers shift();
HexModifiers ctrl();
HexModifiers ctrlShift();

class HexRig {
 public:
  HexRig();
  // Writes `bytes` to a file in the temporary folder and loads it.
  std::string loadBytes(const std::string& bytes, const std::string& name = "data.bin");
  void load(const std::string& path);
  // Each byte of `text` as a key typing it.
  void type(const std::string& text);
  bool key(HexKey key, HexModifiers mods = {});
  bool digitKey(int digit, HexModifiers mods);
  // A left click on the cell of `offset` (on the rows shown) in `pane`.
  void click(std::uint64_t offset, Pane pane = Pane::Hex, HexModifiers mods = {}, int nibble = 0);
  void doubleClick(std::uint64_t offset, Pane pane = Pane::Hex);
  void drag(std::uint64_t from, std::uint64_t to, Pane pane = Pane::Hex);
  void wheel(int angle, HexModifiers mods = {});
  // The pointer over the cell of `offset` in `pane`.
  HexMouseEvent at(std::uint64_t offset, Pane pane, HexMouseButton button, bool leftHeld, int nibble = 0) const;
  std::string content() const;

  qh::test::TempDir dir;
  HexDocument document;
  PlainHexView view;
  HexEditor editor{document, view};
  HexKeyController keys{editor};
  HexMouseController mouse{editor};
  HexWheelController wheels{editor};
};

// Bytes 0, 1, 2 ... wrapping at 256.
std::string countingBytes(std::size_t n);

}  // namespace qh::hex::test
