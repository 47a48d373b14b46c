#pragma once
// The hex view's behaviour on a face that draws nothing: it answers with the
// room and font it is told, and records what it is asked.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/hex/hex_view_behaviour.h"

namespace qh::hex::test {

class RecordingFace : public HexFace {
 public:
  double width = 620;
  double height = 396;  // 21 rows of 18 pixels under the ruler
  bool focused = false;
  int layouts = 0;
  int scrolls = 0;
  int redraws = 0;
  int leftScrolls = 0;
  int clicks = 0;
  int fileChangedReports = 0;
  std::vector<std::string> longWorkTitles;
  std::string clipboard;

  double viewWidth() const override { return width; }
  double viewHeight() const override { return height; }
  // A 9-pixel character, rows two pixels taller than the font.
  HexFontMetrics useFont(int pixels) override {
    return HexFontMetrics{9.0 * pixels / 15, static_cast<double>(pixels + 3), static_cast<double>(pixels)};
  }
  void layoutChanged() override { ++layouts; }
  void scrolled() override { ++scrolls; }
  void redraw() override { ++redraws; }
  void scrollToLeft() override { ++leftScrolls; }
  bool hasFocus() const override { return focused; }
  void clicked() override { ++clicks; }
  void reportFileChanged() override { ++fileChangedReports; }
  bool putOnClipboard(std::uint64_t count, bool, const std::function<bool(unsigned char*)>& fill) override {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    if (!fill(reinterpret_cast<unsigned char*>(bytes.data()))) return false;
    clipboard = bytes;
    return true;
  }
  SharedBytes clipboardBytes() override {
    auto holder = std::make_shared<const std::string>(clipboard);
    const auto* data = reinterpret_cast<const unsigned char*>(holder->data());
    return SharedBytes{std::shared_ptr<const unsigned char>(holder, data), data, holder->size()};
  }
  std::unique_ptr<HexProgress> beginLongWork(HexLongWork, const std::string& title) override;
};

// A face and the behaviour it shows, started.
struct FacedBehaviour {
  explicit FacedBehaviour(HexPixels pixels = HexPixels::Fractional) : behaviour(face, pixels) { behaviour.start(); }
  RecordingFace face;
  HexViewBehaviour behaviour;
};

}  // namespace qh::hex::test
