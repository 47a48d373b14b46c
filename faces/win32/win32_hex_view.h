#pragma once
// The hex view of the Win32 face: a window class of our own over the
// toolkit-free document and editing rules (model/hex and ui/hex: HexDocument,
// HexEditor and the key, mouse and wheel controllers). It paints with GDI into
// a back buffer in "Courier New", keeps 64-bit rows on its scroll bar
// (hex_scroll.h), and turns keys, mouse and wheel into the neutral events of
// hex_input.h.

#include <windows.h>

#include <memory>
#include <string>

#include "ui/hex/hex_columns.h"
#include "model/hex/hex_document.h"
#include "ui/hex/hex_editor.h"
#include "ui/hex/hex_input.h"
#include "ui/hex/hex_key_controller.h"
#include "ui/hex/hex_mouse_controller.h"
#include "ui/hex/hex_surface.h"
#include "ui/hex/hex_wheel_controller.h"
#include "ui/hex_view.h"
#include "faces/win32/win32_controls.h"
#include "faces/win32/win32_progress.h"

namespace qh::ui::win32 {

class Win32HexView : public Win32Control<HexView> {
 public:
  Win32HexView(HWND parent, Place place, FaceContext& context);
  ~Win32HexView() override;

  void showDocument(hex::HexDocument& document) override;
  void LoadHexFile(const std::string& path) override;
  bool SaveHexFile(const std::string& path) override;
  std::int64_t HexCursorOffset() const override { return editor_->cursorOffset(); }
  int HexCurrentValue() const override { return editor_->currentValue(); }
  std::string fileName() const override { return document_->fileName(); }
  bool isModified() const override { return document_->isModified(); }
  std::uint64_t changeCount() const override { return document_->model().changeCount(); }
  qh::os::FileChange fileChangeAt(const std::string& path) const override { return document_->fileChangeAt(path); }
  bool contentReadable() const override { return document_->contentReadable(); }
  void acceptFileNowAt(const std::string& path) override { document_->acceptFileNowAt(path); }
  bool fileBytesAsLoaded(const std::string& path, std::uint64_t offset, std::uint64_t count) const override {
    return document_->fileBytesAsLoaded(path, offset, count);
  }
  bool hasFocus() const override { return GetFocus() == window(); }
  std::uint64_t contentSize() const override { return document_->size(); }
  HexViewPlace place() const override;
  void setPlace(const HexViewPlace& place) override;
  void goToOffset(std::uint64_t offset) override;
  HexFindResult findNext(const std::string& pattern) override;
  void runEditCommand(HexEditCommand command) override;

  // The menu a right click opens (its commands go to the main window).
  void setPopupMenu(HMENU menu, HWND commandWindow) {
    popupMenu_ = menu;
    commandWindow_ = commandWindow;
  }
  std::uint64_t topRow() const { return topRow_; }

 private:
  class Surface;
  struct Metrics {
    int charWidth = 9, rowHeight = 18, ascent = 14;
  };

  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

  // Layout in pixels of the content (before horizontal scrolling), by the
  // columns' rule of both faces for the width the view has.
  hex::HexColumns columns() const;
  static int px(double at) { return static_cast<int>(at + 0.5); }
  int offsetTextLeft() const { return px(columns().offsetTextLeft()); }
  int gutterWidth() const { return px(columns().gutterWidth()); }
  int hexPaneLeft() const { return px(columns().hexPaneLeft()); }
  int hexCellLeft(int column) const { return px(columns().hexCellLeft(column)); }
  int hexPaneRight() const { return px(columns().hexPaneRight()); }
  int charPaneLeft() const { return px(columns().charPaneLeft()); }
  int charCellLeft(int column) const { return px(columns().charCellLeft(column)); }
  // Never rounded up: a pixel past the view would bring a scroll bar.
  int totalWidth() const { return static_cast<int>(columns().totalWidth()); }

  int visibleRowCount() const;
  std::uint64_t maxTopRow() const;
  void setFont(int pixels);
  void contentChanged();
  void updateScrollBars();
  void scrollToRow(std::uint64_t row);
  void paint(HDC target);
  void verticalScroll(WORD request);
  void horizontalScroll(WORD request);
  hex::HexCellPosition cellAt(int x, int y, bool exact) const;
  hex::HexMouseEvent mouseEvent(hex::HexMouseButton button, WPARAM state, LPARAM point) const;
  bool visibleBytesReadable();

  hex::HexDocument ownDocument_;  // until the window gives its own
  hex::HexDocument* document_ = &ownDocument_;
  std::unique_ptr<Surface> surface_;
  std::unique_ptr<hex::HexEditor> editor_;
  std::unique_ptr<hex::HexKeyController> keys_;
  std::unique_ptr<hex::HexMouseController> mouse_;
  std::unique_ptr<hex::HexWheelController> wheel_;
  Font font_;
  int fontPixels_ = 15;
  Metrics metrics_;
  int bytesPerRow_ = 16;
  int digits_ = 1;
  std::uint64_t topRow_ = 0;
  int scrollX_ = 0;
  bool reportedUnreadable_ = false;
  HMENU popupMenu_ = nullptr;
  HWND commandWindow_ = nullptr;
  Win32ProgressUi progressUi_;
};

}  // namespace qh::ui::win32
