/*
 * Shows the entries of a package in a report list view, hands back the selected rows and fits the
 * window around a problems text of changing length. The constructor builds the frame, then its
 * controls, then wraps the problems label, so that a text set through controls() also runs
 * fitProblems(). That method works from the designed places and not from the current ones, so
 * repeated calls do not add up and the window shrinks again when the text does. setColumns() has
 * to come before setRows(), which drops cells beyond the known columns and measures the headings
 * kept there.
 */
#include "faces/win32/package_contents_window.h"

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "faces/win32/report_list.h"
#include "faces/win32/win32_text.h"
#include "ui/label_fit.h"
#include "window/package_contents_design.h"

namespace qh::ui::win32 {
namespace {

// How wide `text` is in the font of `control`.
int textWidthIn(HWND control, const std::wstring& text) {
  HDC dc = GetDC(control);
  // A fresh DC carries the system font, so the control's own font is selected for measuring and
  // taken out again before the DC is released.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size.cx;
}

// How high `text` stands in the font of `control` when it wraps at `width`.
int wrappedTextHeight(HWND control, const std::wstring& text, int width) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT r{0, 0, width, 0};
  // DT_CALCRECT draws nothing and only moves r.bottom; DT_NOPREFIX counts an & as the character it
  // is.
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  // An empty text measures no height, so one line of the font is the least returned.
  return std::max<int>(r.bottom - r.top, metrics.tmHeight);
}

// A label that says when its text changed, so that the window can make room for it.
class LinesLabel final : public Label {
 public:
  // The wrapped label is held by reference and has to outlive this object.
  LinesLabel(Label& label, std::function<void()> changed) : label_(label), changed_(std::move(changed)) {}
  void setText(const std::string& utf8Text) override {
    // The text goes in first, because the callback reads it back to measure it.
    label_.setText(utf8Text);
    changed_();
  }
  std::string text() const override { return label_.text(); }
  void setVisible(bool visible) override { label_.setVisible(visible); }
  bool isVisible() const override { return label_.isVisible(); }
  void setEnabled(bool enabled) override { label_.setEnabled(enabled); }
  bool isEnabled() const override { return label_.isEnabled(); }
  void setFocus() override { label_.setFocus(); }

 private:
  Label& label_;
  std::function<void()> changed_;
};

// The list gives up rows for the problems down to this height (96 dots per inch).
constexpr int kSmallestListHeight = 60;

}  // namespace

int Win32ListTable::headingWidth(int column) const {
  // The header is a child window with a font of its own; the list's font stands in when there is
  // no header. A column outside the headings makes at() throw.
  HWND header = reinterpret_cast<HWND>(SendMessageW(window(), LVM_GETHEADER, 0, 0));
  const std::wstring text = wide(headings_.at(static_cast<std::size_t>(column)));
  return textWidthIn(header ? header : window(), text);
}

void Win32ListTable::setColumns(const std::vector<std::string>& headings) {
  // Column 0 is deleted until the message returns FALSE, which it does once no column is left.
  while (SendMessageW(window(), LVM_DELETECOLUMN, 0, 0)) {
  }
  headings_ = headings;
  columns_ = static_cast<int>(headings.size());
  for (int c = 0; c < columns_; ++c) {
    const std::wstring text = wide(headings[static_cast<std::size_t>(c)]);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    // Numbers line up on the right, names on the left, the last (short) column in the middle.
    column.fmt = c == 0 ? LVCFMT_LEFT : (c + 1 == columns_ ? LVCFMT_CENTER : LVCFMT_RIGHT);
    // A provisional width: setRows() replaces it once there are cells to measure.
    column.cx = scaled(80);
    column.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(window(), LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
  }
}

void Win32ListTable::setRows(const std::vector<std::vector<std::string>>& rows) {
  // Drawing is off while the rows are exchanged, so the list does not repaint for each cell.
  SendMessageW(window(), WM_SETREDRAW, FALSE, 0);
  SendMessageW(window(), LVM_DELETEALLITEMS, 0, 0);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // A short row leaves its last cells blank. A row needs at least one cell, since cell 0 is what
    // inserts the item; with that, item r is rows[r] and selectedRows() can be used as indexes
    // into `rows`.
    for (std::size_t c = 0; c < rows[r].size() && static_cast<int>(c) < columns_; ++c) {
      const std::wstring text = wide(rows[r][c]);
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(r);
      item.iSubItem = static_cast<int>(c);
      item.pszText = const_cast<wchar_t*>(text.c_str());
      // Inserting takes 0 as its WPARAM and the row from iItem, while setting a text takes the row
      // as WPARAM. The list view copies the string before SendMessageW returns, so the local may
      // go.
      SendMessageW(window(), c == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, c == 0 ? 0 : static_cast<WPARAM>(r),
                   reinterpret_cast<LPARAM>(&item));
    }
  }
  // The numbers as wide as their heading and their widest cell need (worked
  // out here: the list view's own sizing cut headings short, "存储大…"); the
  // name takes the room that is left.
  int others = 0;
  for (int c = 1; c < columns_; ++c) {
    // With a heading 50 pixels wide and a widest cell of 60, at 96 dots per inch, the column gets
    // max(50 + 20, 60 + 14) = 74.
    int width = headingWidth(c) + scaled(kHeadingPadding);
    for (const std::vector<std::string>& row : rows) {
      if (static_cast<std::size_t>(c) >= row.size()) continue;
      const std::wstring text = wide(row[static_cast<std::size_t>(c)]);
      width = std::max(width, textWidthIn(window(), text) + scaled(kCellPadding));
    }
    SendMessageW(window(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c), width);
    // Adds the width the list view reports, not the one asked for, so that the rest below is
    // exact.
    others += static_cast<int>(SendMessageW(window(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0));
  }
  if (columns_ > 0) {
    RECT client;
    GetClientRect(window(), &client);
    const int rest = client.right - client.left - others;
    // At 96 dots per inch, 400 pixels of client width less 250 for the others gives the name 150.
    // Less 340 it would be 60, not above 80, so the list view sizes the column from its texts
    // instead.
    SendMessageW(window(), LVM_SETCOLUMNWIDTH, 0, rest > scaled(80) ? rest : LVSCW_AUTOSIZE_USEHEADER);
  }
  SendMessageW(window(), WM_SETREDRAW, TRUE, 0);
  // Turning drawing on again does not repaint what changed meanwhile.
  InvalidateRect(window(), nullptr, TRUE);
}

std::vector<std::size_t> Win32ListTable::selectedRows() const {
  return selectedListRows(window());
}

PackageContentsWindow32::PackageContentsWindow32(HWND owner, Dialogs& dialogs)
    : owner_(owner), context_(dialogs), builder_(packageContentsDesign(), context_) {
  frame_ = std::make_unique<TopWindow>(
      builder_.look(L"QuillhavenPackageContents", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, owner),
      context_);
  builder_.buildControls(*frame_);
  const BuiltForm& built = builder_.built();
  // The callback uses frame_, builder_ and problems_, so no text may be set through the wrapper
  // before all three stand.
  problems_ = std::make_unique<LinesLabel>(*built.get<Label>("ProblemsLabel"), [this] { fitProblems(); });
  // The form gets the wrapper and not the built label; a text set on the label itself would not be
  // fitted.
  controls_ = {frame_.get(), built.get<Label>("PackageLabel"), built.get<ListTable>("EntryList"), problems_.get(),
               built.get<Button>("ExtractButton")};
  centreOver(frame_->window(), owner);
}

void PackageContentsWindow32::fitProblems() {
  const FormDesign& design = packageContentsDesign();
  const DesignPlace list = design.control("EntryList").place;
  const DesignPlace problems = design.control("ProblemsLabel").place;
  const DesignPlace button = design.control("ExtractButton").place;
  // The distances come from the design, so moving a control there needs no change here: a list
  // ending at 240 and a label at 248 keep a gap of 8.
  const int gap = problems.y - (list.y + list.height);
  const int buttonGap = button.y - (problems.y + problems.height);
  const int margin = design.clientHeight - (button.y + button.height);

  HWND label = builder_.window("ProblemsLabel");
  const int width = scaled(problems.width);
  const int designed = scaled(problems.height);
  const LabelPlace place = fittedLabel(LabelSizing::toText, {scaled(problems.x), 0, width, designed}, width,
                                       wrappedTextHeight(label, wide(problems_->text()), width), 0, width);
  // A short text keeps the designed height, so `more` below is never negative.
  const int height = std::max(place.height, designed);
  // Room for more lines: first from the screen below the window's designed
  // height, then from the list, down to a few rows.
  HWND frame = frame_->window();
  RECT outer, client;
  GetWindowRect(frame, &outer);
  GetClientRect(frame, &client);
  // Caption and borders, which SetWindowPos counts and the client height does not.
  const int frameExtra = (outer.bottom - outer.top) - (client.bottom - client.top);
  // The monitor of the owner, because the window is centred over it.
  const HMONITOR monitor = MonitorFromWindow(owner_ ? owner_ : frame, MONITOR_DEFAULTTONEAREST);
  MONITORINFO screen{sizeof(MONITORINFO), {}, {}, 0};
  GetMonitorInfoW(monitor, &screen);
  const int room =
      std::max(0, static_cast<int>(screen.rcWork.bottom - screen.rcWork.top) - frameExtra - scaled(design.clientHeight));
  // Designed 32 high and now needing 92, the label wants 60 more. With 40 of room on the screen
  // the window grows by 40 and a list of 200 gives up 20, leaving 180. Once the list is at its
  // smallest height, what is still lacking goes into the client height after all.
  const int more = height - designed;
  const int grow = std::min(more, room);
  const int listHeight = std::max(scaled(kSmallestListHeight), scaled(list.height) - (more - grow));

  const int labelY = scaled(list.y) + listHeight + scaled(gap);
  const int buttonY = labelY + height + scaled(buttonGap);
  const int clientHeight = buttonY + scaled(button.height) + scaled(margin);
  SetWindowPos(builder_.window("EntryList"), nullptr, scaled(list.x), scaled(list.y), scaled(list.width), listHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(label, nullptr, place.x, labelY, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(builder_.window("ExtractButton"), nullptr, scaled(button.x), buttonY, scaled(button.width),
               scaled(button.height), SWP_NOZORDER | SWP_NOACTIVATE);
  // An unchanged height leaves the window where it is, also when the user has moved it.
  if (clientHeight != client.bottom - client.top) {
    SetWindowPos(frame, nullptr, 0, 0, outer.right - outer.left, clientHeight + frameExtra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    centreOver(frame, owner_);
  }
  InvalidateRect(frame, nullptr, TRUE);
}

}  // namespace qh::ui::win32
