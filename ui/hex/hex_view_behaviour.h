#pragma once
// The hex view's behaviour, once for both faces: the document it shows (its
// own until the window gives one), the editing rules and their key, mouse and
// wheel controllers, the font size and bytes per row, the geometry, the top
// row and its place on a 64-bit scroll bar, load, save, "the rows in view can
// still be read" and what the screen shows. A face (HexFace) only measures its
// font, keeps its scroll bars, draws the screen and turns its events into the
// neutral ones of hex_input.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "model/hex/hex_document.h"
#include "ui/hex/hex_editor.h"
#include "ui/hex/hex_font_metrics.h"
#include "ui/hex/hex_geometry.h"
#include "ui/hex/hex_key_controller.h"
#include "ui/hex/hex_mouse_controller.h"
#include "ui/hex/hex_screen.h"
#include "ui/hex/hex_surface.h"
#include "ui/hex/hex_wheel_controller.h"
#include "ui/hex_view.h"

namespace qh::hex {

// What the behaviour needs of the face that shows it.
class HexFace {
 public:
  virtual ~HexFace() = default;
  // The room the rows are shown in, in pixels.
  virtual double viewWidth() const = 0;
  virtual double viewHeight() const = 0;
  // Takes the face's fixed-pitch font at `pixels` pixels and measures it.
  virtual HexFontMetrics useFont(int pixels) = 0;
  // The rows, their number or the geometry changed: the face lays out again,
  // sets its scroll bars from the behaviour and repaints.
  virtual void layoutChanged() = 0;
  // The top row moved: the scroll bars follow, and a repaint.
  virtual void scrolled() = 0;
  // Only what is drawn changed.
  virtual void redraw() = 0;
  // A new content was loaded: the rows go back to their left edge.
  virtual void scrollToLeft() = 0;
  virtual bool hasFocus() const = 0;
  // The click notification: a left click released on a data cell, a wheel
  // step, or a switch of pane by key.
  virtual void clicked() = 0;
  // The loaded file was changed by another program and the rows in view could
  // not be read: tell the window once the current event is over (never while painting).
  virtual void reportFileChanged() = 0;
  // The clipboard and long work, as HexSurface has them; a face that finds
  // text GBK cannot hold on the clipboard reports the refused paste itself.
  virtual bool putOnClipboard(std::uint64_t count, bool withText,
                              const std::function<bool(unsigned char*)>& fill) = 0;
  virtual SharedBytes clipboardBytes() = 0;
  // A progress box titled `title`.
  virtual std::unique_ptr<HexProgress> beginLongWork(HexLongWork work, const std::string& title) = 0;
};

// Shown instead of any row once the loaded file can no longer be read whole:
// never old and new bytes side by side.
inline constexpr const char* kUnreadableText = "文件已被其他程序改动，无法继续显示。请重新载入。";

// The progress box's title for each kind of long work.
std::string longWorkTitle(HexLongWork work);

class HexViewBehaviour : public HexSurface {
 public:
  static constexpr int kDefaultFontPixels = 15;

  // The face calls start() once it can answer.
  HexViewBehaviour(HexFace& face, HexPixels pixels);
  ~HexViewBehaviour() override;
  HexViewBehaviour(const HexViewBehaviour&) = delete;
  HexViewBehaviour& operator=(const HexViewBehaviour&) = delete;

  // Measures the font and lays the view out for the first time.
  void start();

  // --- The document --------------------------------------------------------------
  // Shows `document` from now on (owned elsewhere; it must outlive the view).
  void showDocument(HexDocument& document);
  HexDocument& document() { return *document_; }
  const HexDocument& document() const { return *document_; }
  // Makes the file at `path` the content: caret, selection, bookmarks and
  // scrolling back to the start. Throws HexFileError.
  void load(const std::string& path);
  // Writes the whole content to `path` with progress (none for a refused save);
  // false when the user cancelled it. The caret and the scrolling stay.
  bool save(const std::string& path);

  HexEditor& editor() { return *editor_; }
  const HexEditor& editor() const { return *editor_; }
  HexKeyController& keys() { return *keys_; }
  HexMouseController& mouse() { return *mouse_; }
  HexWheelController& wheel() { return *wheel_; }

  // --- Where the view stands ---------------------------------------------------------
  ui::HexViewPlace place() const;
  void setPlace(const ui::HexViewPlace& place);
  void goToOffset(std::uint64_t offset);
  ui::HexFindResult findNext(const std::string& pattern);
  void runEditCommand(ui::HexEditCommand command);

  // --- Geometry and scrolling ----------------------------------------------------------
  HexGeometry geometry() const;
  std::uint64_t rowCount() const { return editor_->rowCount(); }
  // The last row that can stand at the top.
  std::uint64_t maxTopRow() const;
  // The vertical scroll bar: its last position, the position of the top row
  // (kept within the rows there are) and its page.
  struct ScrollBar {
    int maximum = 0;
    int position = 0;
    int page = 1;
  };
  ScrollBar verticalBar();
  // The user moved the bar to `position`: the top row follows, the face repaints itself.
  void scrolledTo(int position);
  // The view's width changed: the columns' room follows.
  void resized() { face_.layoutChanged(); }

  // --- Painting ---------------------------------------------------------------------------
  // What the screen shows, or null when the rows in view can no longer be read
  // (kUnreadableText is shown instead; the window is told once).
  const HexScreen* screen();

  // --- HexSurface: the view as the editing rules see it -----------------------------------
  int bytesPerRow() const override { return bytesPerRow_; }
  void setBytesPerRow(int count) override;  // 1 .. 256
  int fontPixelSize() const override { return fontPixels_; }
  void setFontPixelSize(int pixels) override;  // 6 .. 72
  int visibleRowCount() const override;
  std::uint64_t topRow() const override { return topRow_; }
  void scrollToRow(std::uint64_t row) override;
  void contentChanged() override;
  void redraw() override { face_.redraw(); }
  void clicked() override { face_.clicked(); }
  bool putOnClipboard(std::uint64_t count, bool withText,
                      const std::function<bool(unsigned char*)>& fill) override {
    return face_.putOnClipboard(count, withText, fill);
  }
  SharedBytes clipboardBytes() override { return face_.clipboardBytes(); }
  std::unique_ptr<HexProgress> beginLongWork(HexLongWork work) override {
    return face_.beginLongWork(work, longWorkTitle(work));
  }
  bool hasFocus() const { return face_.hasFocus(); }

 private:
  void applyFont(int pixels);
  // The editing rules hold the document they edit: made for the one shown.
  void makeEditor();

  HexFace& face_;
  HexPixels pixels_;
  HexDocument ownDocument_;
  HexDocument* document_ = &ownDocument_;
  std::unique_ptr<HexEditor> editor_;
  std::unique_ptr<HexKeyController> keys_;
  std::unique_ptr<HexMouseController> mouse_;
  std::unique_ptr<HexWheelController> wheel_;
  HexFontMetrics metrics_;
  int fontPixels_ = kDefaultFontPixels;
  int bytesPerRow_ = 16;
  int digits_ = 1;
  std::uint64_t topRow_ = 0;
  bool reportedUnreadable_ = false;
  HexScreen screen_;
};

}  // namespace qh::hex
