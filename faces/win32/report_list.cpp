/*
 * Creates the report list view with its fixed styles and reads its selection back as row indexes.
 */
#include "faces/win32/report_list.h"

#include <commctrl.h>

namespace qh::ui::win32 {

HWND createReportList(HWND parent, Place place, HFONT font, DWORD style) {
  HWND list = createChild(parent, WC_LISTVIEWW, L"", WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | style,
                          place, font, WS_EX_CLIENTEDGE);
  // A mask of 0 applies the whole style value, not selected bits of it.
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
  return list;
}

std::vector<std::size_t> selectedListRows(HWND list) {
  std::vector<std::size_t> rows;
  // The search starts after the given index, so -1 includes row 0; it returns -1 when none
  // follows.
  int index = -1;
  while ((index = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(index), LVNI_SELECTED))) >=
         0) {
    rows.push_back(static_cast<std::size_t>(index));
  }
  return rows;  // the list view walks them in ascending order
}

}  // namespace qh::ui::win32
