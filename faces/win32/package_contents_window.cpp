#include "faces/win32/package_contents_window.h"

#include <commctrl.h>

#include <algorithm>

#include "faces/win32/win32_text.h"
#include "window/package_contents_design.h"

namespace qh::ui::win32 {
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
    : context_(dialogs), builder_(packageContentsDesign(), context_) {
  frame_ = std::make_unique<TopWindow>(
      builder_.look(L"QuillhavenPackageContents", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, owner),
      context_);
  builder_.buildControls(*frame_);
  const BuiltForm& built = builder_.built();
  controls_ = {frame_.get(), built.get<Label>("PackageLabel"), built.get<ListTable>("EntryList"),
               built.get<Label>("ProblemsLabel"), built.get<Button>("ExtractButton")};
  centreOver(frame_->window(), owner);
}

}  // namespace qh::ui::win32
