#include "faces/win32/package_contents_window.h"

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "faces/win32/win32_text.h"
#include "ui/label_fit.h"

namespace qh::ui::win32 {
namespace {

constexpr int kClientWidth = 560;
constexpr int kClientHeight = 400;

TopWindowLook contentsLook(HWND owner) {
  TopWindowLook look;
  look.className = L"QuillhavenPackageContents";
  look.caption = wide("包内容");
  look.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  look.clientWidth = kClientWidth;
  look.clientHeight = kClientHeight;
  look.background = GetSysColor(COLOR_BTNFACE);
  look.owner = owner;
  return look;
}

}  // namespace

namespace {

// How wide `text` is in the font of `control`.
int textWidthIn(HWND control, const std::wstring& text) {
  HDC dc = GetDC(control);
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
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return std::max<int>(r.bottom - r.top, metrics.tmHeight);
}

// A label that says when its text changed, so that the window can make room for it.
class LinesLabel : public Win32Label {
 public:
  LinesLabel(HWND window, FaceContext& context, TextLook look, std::function<void()> changed)
      : Win32Label(window, context, look), changed_(std::move(changed)) {}
  void setText(const std::string& utf8Text) override {
    Win32Label::setText(utf8Text);
    changed_();
  }

 private:
  std::function<void()> changed_;
};

// Designed places of the window's column (96 dots per inch).
constexpr int kColumnX = 12, kColumnWidth = 536;
constexpr int kListY = 46, kListHeight = 250, kSmallestListHeight = 60;
constexpr int kProblemsHeight = 52, kGap = 6, kButtonGap = 8, kButtonWidth = 100, kButtonHeight = 25, kMargin = 13;

}  // namespace

int Win32ListTable::headingWidth(int column) const {
  HWND header = reinterpret_cast<HWND>(SendMessageW(window(), LVM_GETHEADER, 0, 0));
  const std::wstring text = wide(headings_.at(static_cast<std::size_t>(column)));
  return textWidthIn(header ? header : window(), text);
}

void Win32ListTable::setColumns(const std::vector<std::string>& headings) {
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
    column.cx = scaled(80);
    column.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(window(), LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
  }
}

void Win32ListTable::setRows(const std::vector<std::vector<std::string>>& rows) {
  SendMessageW(window(), WM_SETREDRAW, FALSE, 0);
  SendMessageW(window(), LVM_DELETEALLITEMS, 0, 0);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size() && static_cast<int>(c) < columns_; ++c) {
      const std::wstring text = wide(rows[r][c]);
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(r);
      item.iSubItem = static_cast<int>(c);
      item.pszText = const_cast<wchar_t*>(text.c_str());
      SendMessageW(window(), c == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, c == 0 ? 0 : static_cast<WPARAM>(r),
                   reinterpret_cast<LPARAM>(&item));
    }
  }
  // The numbers as wide as their heading and their widest cell need (worked
  // out here: the list view's own sizing cut headings short, "存储大…"); the
  // name takes the room that is left.
  int others = 0;
  for (int c = 1; c < columns_; ++c) {
    int width = headingWidth(c) + scaled(kHeadingPadding);
    for (const std::vector<std::string>& row : rows) {
      if (static_cast<std::size_t>(c) >= row.size()) continue;
      const std::wstring text = wide(row[static_cast<std::size_t>(c)]);
      width = std::max(width, textWidthIn(window(), text) + scaled(kCellPadding));
    }
    SendMessageW(window(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c), width);
    others += static_cast<int>(SendMessageW(window(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0));
  }
  if (columns_ > 0) {
    RECT client;
    GetClientRect(window(), &client);
    const int rest = client.right - client.left - others;
    SendMessageW(window(), LVM_SETCOLUMNWIDTH, 0, rest > scaled(80) ? rest : LVSCW_AUTOSIZE_USEHEADER);
  }
  SendMessageW(window(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(window(), nullptr, TRUE);
}

std::vector<std::size_t> Win32ListTable::selectedRows() const {
  std::vector<std::size_t> rows;
  int index = -1;
  while ((index = static_cast<int>(SendMessageW(window(), LVM_GETNEXTITEM, static_cast<WPARAM>(index),
                                                LVNI_SELECTED))) >= 0) {
    rows.push_back(static_cast<std::size_t>(index));
  }
  return rows;  // the list view walks them in ascending order
}

PackageContentsWindow32::PackageContentsWindow32(HWND owner, Dialogs& dialogs)
    : owner_(owner), context_(dialogs), font_(makeFont(L"MS Sans Serif", 11)) {
  frame_ = std::make_unique<TopWindow>(contentsLook(owner), context_);
  controls_.window = frame_.get();
  controls_.PackageLabel = label({12, 10, 536, 32});

  HWND list = createChild(frame_->window(), WC_LISTVIEWW, L"",
                          WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS,
                          {kColumnX, kListY, kColumnWidth, kListHeight},
                          font_.get(), WS_EX_CLIENTEDGE);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
  auto table = std::make_unique<Win32ListTable>(list, context_);
  controls_.EntryList = table.get();
  children_.push_back(std::move(table));

  HWND problems = createChild(frame_->window(), L"STATIC", L"", WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                              {kColumnX, kListY + kListHeight + kGap, kColumnWidth, kProblemsHeight}, font_.get());
  auto problemsLabel = std::make_unique<LinesLabel>(problems, context_, TextLook{RGB(0, 0, 0), frame_->background()},
                                                    [this] { fitProblems(); });
  problems_ = problemsLabel.get();
  controls_.ProblemsLabel = problems_;
  children_.push_back(std::move(problemsLabel));

  const int buttonY = kListY + kListHeight + kGap + kProblemsHeight + kButtonGap;
  HWND extract = createChild(frame_->window(), L"BUTTON", wide("解压到..."), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                             {kColumnX + kColumnWidth - kButtonWidth, buttonY, kButtonWidth, kButtonHeight}, font_.get());
  auto button = std::make_unique<Win32Button>(extract, context_);
  controls_.ExtractButton = button.get();
  children_.push_back(std::move(button));
  list_ = list;
  extract_ = extract;

  centreOver(frame_->window(), owner);
  SetFocus(list);
}

void PackageContentsWindow32::fitProblems() {
  const int width = scaled(kColumnWidth);
  const int designed = scaled(kProblemsHeight);
  const LabelPlace place =
      fittedLabel(LabelSizing::toText, {scaled(kColumnX), 0, width, designed}, width,
                  wrappedTextHeight(problems_->window(), wide(problems_->text()), width), 0, width);
  const int height = std::max(place.height, designed);
  // Room for more lines: first from the screen below the window's designed
  // height, then from the list, down to a few rows.
  HWND frame = frame_->window();
  RECT outer, client;
  GetWindowRect(frame, &outer);
  GetClientRect(frame, &client);
  const int frameExtra = (outer.bottom - outer.top) - (client.bottom - client.top);
  const HMONITOR monitor = MonitorFromWindow(owner_ ? owner_ : frame, MONITOR_DEFAULTTONEAREST);
  MONITORINFO screen{sizeof(MONITORINFO), {}, {}, 0};
  GetMonitorInfoW(monitor, &screen);
  const int designedClient = scaled(kListY + kListHeight + kGap + kProblemsHeight + kButtonGap + kButtonHeight + kMargin);
  const int room = std::max(0, static_cast<int>(screen.rcWork.bottom - screen.rcWork.top) - frameExtra - designedClient);
  const int more = height - designed;
  const int grow = std::min(more, room);
  const int listHeight = std::max(scaled(kSmallestListHeight), scaled(kListHeight) - (more - grow));

  const int labelY = scaled(kListY) + listHeight + scaled(kGap);
  const int buttonY = labelY + height + scaled(kButtonGap);
  const int clientHeight = buttonY + scaled(kButtonHeight) + scaled(kMargin);
  SetWindowPos(list_, nullptr, scaled(kColumnX), scaled(kListY), width, listHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(problems_->window(), nullptr, place.x, labelY, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(extract_, nullptr, scaled(kColumnX + kColumnWidth - kButtonWidth), buttonY, scaled(kButtonWidth),
               scaled(kButtonHeight), SWP_NOZORDER | SWP_NOACTIVATE);
  if (clientHeight != client.bottom - client.top) {
    SetWindowPos(frame, nullptr, 0, 0, outer.right - outer.left, clientHeight + frameExtra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    centreOver(frame, owner_);
  }
  InvalidateRect(frame, nullptr, TRUE);
}

Win32Label* PackageContentsWindow32::label(Place place) {
  HWND window = createChild(frame_->window(), L"STATIC", L"", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, place, font_.get());
  auto control = std::make_unique<Win32Label>(window, context_, TextLook{RGB(0, 0, 0), frame_->background()});
  Win32Label* raw = control.get();
  children_.push_back(std::move(control));
  return raw;
}

}  // namespace qh::ui::win32
