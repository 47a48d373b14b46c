/*
 * Turns short test calls into neutral key, mouse and wheel events, and replaces the screen with a
 * view that keeps numbers and strings instead of drawing. A load goes through a temporary file
 * into the document, then resets the editor and returns the view to its first row. Cell positions
 * come from the view's current row width and top row, so an event must be built after any scroll
 * or width change it should reflect.
 */
#include "tests/ui/hex/hex_rig.h"

#include <algorithm>

namespace qh::hex::test {

namespace {

class RecordedProgress : public HexProgress {
 public:
  explicit RecordedProgress(PlainHexView& view) : view_(view) {}
  bool advance(std::uint64_t, std::uint64_t) override {
    // The counter lives in the view, so it runs on across several long works. With cancelAtReport
    // at 2, calls 0 and 1 answer true, call 2 and later ones false.
    const int at = view_.reports++;
    return view_.cancelAtReport < 0 || at < view_.cancelAtReport;
  }

 private:
  PlainHexView& view_;
};

}  // namespace

void PlainHexView::setBytesPerRow(int count) {
  perRow = std::clamp(count, 1, 256);
  contentChanged();
}

void PlainHexView::setFontPixelSize(int pixels) { fontPixels = std::clamp(pixels, 6, 72); }

void PlainHexView::scrollToRow(std::uint64_t row) {
  top = row;
  keepTopInRange();
}

void PlainHexView::contentChanged() {
  ++layouts;
  keepTopInRange();
}

void PlainHexView::keepTopInRange() {
  // The rig sets this pointer in its constructor's body, after the editor has been built on the
  // view; until then there is no row count to limit by.
  if (!editor) return;
  const std::uint64_t rows = editor->rowCount();
  const std::uint64_t shown = static_cast<std::uint64_t>(rowsShown);
  // The comparison keeps the unsigned subtraction from wrapping: 7 rows with 20 shown give 0,
  // while 100 rows let the top reach 80.
  top = std::min(top, rows > shown ? rows - shown : 0);
}

bool PlainHexView::putOnClipboard(std::uint64_t count, bool withText,
                                  const std::function<bool(unsigned char*)>& fill) {
  // Filled apart from the clipboard, so a fill that answers false leaves the earlier contents and
  // text flag in place.
  std::string bytes(static_cast<std::size_t>(count), '\0');
  if (!fill(reinterpret_cast<unsigned char*>(bytes.data()))) return false;
  clipboard = std::move(bytes);
  clipboardHasText = withText;
  return true;
}

std::unique_ptr<HexProgress> PlainHexView::beginLongWork(HexLongWork work) {
  longWork.push_back(work);
  return std::make_unique<RecordedProgress>(*this);
}

SharedBytes PlainHexView::sharedBytes(const std::string& bytes) {
  auto holder = std::make_shared<const std::string>(bytes);
  const auto* data = reinterpret_cast<const unsigned char*>(holder->data());
  // The aliasing pointer shares ownership of the copied string but points at its bytes, so they
  // stay valid after the clipboard is replaced.
  return SharedBytes{std::shared_ptr<const unsigned char>(holder, data), data, holder->size()};
}

HexModifiers noMods() { return {}; }
HexModifiers shift() { return HexModifiers{true, false, false}; }
HexModifiers ctrl() { return HexModifiers{false, true, false}; }
HexModifiers ctrlShift() { return HexModifiers{true, true, false}; }

HexRig::HexRig() { view.editor = &editor; }

std::string HexRig::loadBytes(const std::string& bytes, const std::string& name) {
  const std::string path = dir.file(name);
  qh::test::writeFile(path, bytes);
  load(path);
  return path;
}

void HexRig::load(const std::string& path) {
  document.load(path);
  editor.resetForNewContent();
  view.top = 0;
  view.contentChanged();
}

void HexRig::type(const std::string& text) {
  for (char c : text) {
    HexKeyEvent event;
    event.text = std::string(1, c);
    keys.handleKey(event);
  }
}

bool HexRig::key(HexKey key, HexModifiers mods) {
  HexKeyEvent event;
  event.key = key;
  event.mods = mods;
  return keys.handleKey(event);
}

bool HexRig::digitKey(int digit, HexModifiers mods) {
  HexKeyEvent event;
  event.key = HexKey::Digit;
  event.digit = digit;
  event.mods = mods;
  // Ctrl or Alt leaves the text empty, so such a key arrives as a digit without a character to
  // type; Shift alone keeps it.
  if (!mods.ctrl && !mods.alt) event.text = std::string(1, static_cast<char>('0' + digit));
  return keys.handleKey(event);
}

HexMouseEvent HexRig::at(std::uint64_t offset, Pane pane, HexMouseButton button, bool leftHeld, int nibble) const {
  const std::uint64_t perRow = static_cast<std::uint64_t>(view.perRow);
  HexCellPosition cell;
  cell.onCell = true;
  // Signed, so a row above the top comes out negative. Offset 37 with 16 per row and top row 1
  // gives screen row 1, column 5.
  cell.rowOnScreen = static_cast<std::int64_t>(offset / perRow) - static_cast<std::int64_t>(view.top);
  cell.column = static_cast<int>(offset % perRow);
  cell.pane = pane;
  cell.nibble = nibble;
  HexMouseEvent event;
  event.button = button;
  event.leftHeld = leftHeld;
  event.exact = cell;
  event.nearest = cell;
  return event;
}

void HexRig::click(std::uint64_t offset, Pane pane, HexModifiers mods, int nibble) {
  HexMouseEvent press = at(offset, pane, HexMouseButton::Left, true, nibble);
  press.mods = mods;
  mouse.press(press);
  HexMouseEvent release = at(offset, pane, HexMouseButton::Left, false, nibble);
  release.mods = mods;
  mouse.release(release);
}

void HexRig::doubleClick(std::uint64_t offset, Pane pane) {
  click(offset, pane);
  mouse.doubleClick(at(offset, pane, HexMouseButton::Left, true));
  mouse.release(at(offset, pane, HexMouseButton::Left, false));
}

void HexRig::drag(std::uint64_t from, std::uint64_t to, Pane pane) {
  mouse.press(at(from, pane, HexMouseButton::Left, true));
  // The moves name no button but report the left one as held; a drag from 4 to 30 passes over 17
  // on its way.
  mouse.move(at((from + to) / 2, pane, HexMouseButton::None, true));
  mouse.move(at(to, pane, HexMouseButton::None, true));
  mouse.release(at(to, pane, HexMouseButton::Left, false));
}

void HexRig::wheel(int angle, HexModifiers mods) { wheels.wheel(HexWheelEvent{angle, mods}); }

std::string HexRig::content() const {
  const ByteModel& model = document.model();
  std::string out(static_cast<std::size_t>(model.size()), '\0');
  model.read(0, reinterpret_cast<unsigned char*>(out.data()), out.size());
  return out;
}

std::string countingBytes(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i & 0xFF);
  return s;
}

}  // namespace qh::hex::test
