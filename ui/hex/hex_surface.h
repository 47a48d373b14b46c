#pragma once
// What the editing rules need from the view that shows them: its geometry in
// rows, scrolling, repainting, the click notification, the clipboard and a
// progress report for long work. A toolkit face implements it; tests put in a
// plain one.

#include <cstdint>
#include <functional>
#include <memory>

namespace qh::hex {

// Bytes kept alive by `owner` and never changed while it lives.
struct SharedBytes {
  std::shared_ptr<const unsigned char> owner;
  const unsigned char* data = nullptr;
  std::uint64_t size = 0;
};

class HexProgress {
 public:
  virtual ~HexProgress() = default;
  // False once the user has asked to stop.
  virtual bool advance(std::uint64_t done, std::uint64_t total) = 0;
};

enum class HexLongWork { Save, Copy, Find };

class HexSurface {
 public:
  virtual ~HexSurface() = default;

  virtual int bytesPerRow() const = 0;
  virtual void setBytesPerRow(int count) = 0;  // 1 .. 256
  virtual int fontPixelSize() const = 0;
  virtual void setFontPixelSize(int pixels) = 0;  // 6 .. 72
  // Whole rows the view shows (at least 1).
  virtual int visibleRowCount() const = 0;
  virtual std::uint64_t topRow() const = 0;
  virtual void scrollToRow(std::uint64_t row) = 0;

  // The content or the number of rows changed: lay out again and repaint.
  virtual void contentChanged() = 0;
  // Only the caret, the selection or a mark changed.
  virtual void redraw() = 0;
  // The click notification: a left click released on a data cell, a wheel
  // step, or a switch of pane by key.
  virtual void clicked() = 0;

  // Puts `count` bytes on the clipboard (also as text when `withText`),
  // written by `fill` into the room given; nothing goes there when `fill`
  // answers false (cancelled). Whether they went.
  virtual bool putOnClipboard(std::uint64_t count, bool withText, const std::function<bool(unsigned char*)>& fill) = 0;
  virtual SharedBytes clipboardBytes() = 0;

  virtual std::unique_ptr<HexProgress> beginLongWork(HexLongWork work) = 0;
};

}  // namespace qh::hex
