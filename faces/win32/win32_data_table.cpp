/*
 * Shows a table in a list view that holds no cell texts, and edits cells in one edit box laid over
 * it. For drawing, the list's notifications come to `notify`, which asks the `cell` callback for
 * text and marking. For input, subclass procedures on the list and the box turn keys and clicks
 * into `openEditor` and `endEdit`, which pass through `onEditStart` and `onEditDone`. `editing_`
 * and `edited_` say whether and where an edit is open, and whatever would move or replace cells
 * ends it first. `quietSelection_` holds back selection reports while the code itself changes the
 * selection.
 */
#include "faces/win32/win32_data_table.h"

#include <windowsx.h>

#include <algorithm>
#include <initializer_list>

#include "faces/win32/report_list.h"
#include "faces/win32/win32_text.h"

namespace qh::ui::win32 {
namespace {

// Subclasses on one window are told apart by procedure and id, and the editor box carries both
// this one and its own.
constexpr UINT_PTR kSubclassId = 2;  // the GBK box's own subclass is 1
// How far the list view draws a cell's text from the cell's left edge (96 dots per inch).
constexpr int kTextIndent = 4;

// Copies the description of the given font and changes only its weight, so marked cells keep face
// and size. A null font is replaced by the stock GUI font, as there would be nothing to copy.
Font boldFontLike(HFONT font) {
  LOGFONTW look{};
  GetObjectW(font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), sizeof look, &look);
  look.lfWeight = FW_BOLD;
  return Font(CreateFontIndirectW(&look));
}

// Whether the dialog manager is asking about one of `keys` pressed: then the
// control takes the key itself rather than the window's default button.
bool asksForKey(LPARAM lParam, std::initializer_list<WPARAM> keys) {
  // `WM_GETDLGCODE` also comes without a message, as a general question; `lParam` is then null and
  // the answer is no.
  const auto* message = reinterpret_cast<const MSG*>(lParam);
  if (!message || message->message != WM_KEYDOWN) return false;
  return std::find(keys.begin(), keys.end(), message->wParam) != keys.end();
}

}  // namespace

// `LVS_OWNERDATA` makes the list keep just a row count and selection state, and ask for each text
// through `LVN_GETDISPINFOW`.
Win32DataTable::Win32DataTable(HWND parent, Place place, HFONT font, FaceContext& context)
    : Win32Control<DataTable>(createReportList(parent, place, font, LVS_OWNERDATA), context),
      font_(font),
      markedFont_(boldFontLike(font)) {
  SetWindowSubclass(window(), &Win32DataTable::listProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

Win32DataTable::~Win32DataTable() {
  // With `editing_` cleared, a focus loss while the windows go down finds no edit to end and does
  // not call `onEditDone`.
  editing_ = false;  // an edit open now goes with the window, untaken
  // The procedures hold a raw `this`, so they must come off any window that outlives this object.
  if (IsWindow(window())) RemoveWindowSubclass(window(), &Win32DataTable::listProc, kSubclassId);
  if (editor_ && IsWindow(editor_->window()))
    RemoveWindowSubclass(editor_->window(), &Win32DataTable::editorProc, kSubclassId);
}

void Win32DataTable::setColumns(const std::vector<TableColumn>& columns) {
  endEdit(false);
  // Deletes the first column until the list reports that none is left.
  while (SendMessageW(window(), LVM_DELETECOLUMN, 0, 0)) {
  }
  columns_ = columns;
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    const std::wstring text = wide(columns_[c].heading);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    column.fmt = LVCFMT_LEFT;
    column.cx = scaled(columns_[c].width);
    column.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(window(), LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
  }
  // The remembered column may no longer exist among the new ones, so F2 starts again at the first.
  lastColumn_ = 0;
}

void Win32DataTable::setRowCount(std::size_t rows) {
  endEdit(false);
  const bool hadSelection = SendMessageW(window(), LVM_GETSELECTEDCOUNT, 0, 0) > 0;
  // Clearing the selection and changing the count can send several notifications. They are muted,
  // and one report follows if anything was selected before.
  quietSelection_ = true;
  LVITEMW none{};
  none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(window(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
  rows_ = rows;
  SendMessageW(window(), LVM_SETITEMCOUNT, rows, 0);
  quietSelection_ = false;
  if (hadSelection) selectionChanged();
}

void Win32DataTable::rowsChanged(std::size_t first, std::size_t last) {
  if (rows_ == 0 || first >= rows_) return;
  // `rows_` is at least 1 here, so the subtraction cannot wrap. With 5 rows, a change of 3 to 9
  // redraws 3 and 4.
  last = std::min(last, rows_ - 1);
  if (first > last) return;
  SendMessageW(window(), LVM_REDRAWITEMS, first, static_cast<LPARAM>(last));
}

std::vector<std::size_t> Win32DataTable::selectedRows() const {
  return selectedListRows(window());
}

void Win32DataTable::setSelectedRows(const std::vector<std::size_t>& rows) {
  // Kept for comparison at the end, so that setting the selection that already stands reports
  // nothing.
  const std::vector<std::size_t> before = selectedRows();
  quietSelection_ = true;
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED;
  // Index -1 addresses all rows; with `state` still 0 this deselects them.
  SendMessageW(window(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
  std::optional<std::size_t> first;
  for (std::size_t row : rows) {
    if (row >= rows_) continue;
    item.state = LVIS_SELECTED;
    SendMessageW(window(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    // Finds the topmost valid row whatever the order of `rows`: with 5 rows, {7, 3, 4} skips 7 and
    // gives 3.
    first = std::min(first.value_or(row), row);
  }
  if (first) {
    // Enter and F2 act on what was selected, which the user then sees.
    LVITEMW focus{};
    focus.stateMask = focus.state = LVIS_FOCUSED;
    SendMessageW(window(), LVM_SETITEMSTATE, *first, reinterpret_cast<LPARAM>(&focus));
    SendMessageW(window(), LVM_ENSUREVISIBLE, *first, FALSE);
  }
  quietSelection_ = false;
  if (selectedRows() != before) selectionChanged();
}

// Goes through all headings, so the old mark disappears as the new one is set; a column that
// matches none, such as -1, just clears the marks. The format is read first so that its other
// flags survive.
void Win32DataTable::setSortMark(int column, bool ascending) {
  HWND header = reinterpret_cast<HWND>(SendMessageW(window(), LVM_GETHEADER, 0, 0));
  const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int c = 0; c < count; ++c) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    SendMessageW(header, HDM_GETITEMW, c, reinterpret_cast<LPARAM>(&item));
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (c == column) item.fmt |= ascending ? HDF_SORTUP : HDF_SORTDOWN;
    SendMessageW(header, HDM_SETITEMW, c, reinterpret_cast<LPARAM>(&item));
  }
}

void Win32DataTable::editCell(std::size_t row, int column) { openEditor(row, column); }

void Win32DataTable::makeEditor() {
  // The box is made at the first edit and then reused, hidden between edits.
  if (editor_) return;
  editor_ = std::make_unique<GbkEditBox>(window(), Place{0, 0, 0, 0}, false, font_, context());
  HWND box = editor_->window();
  ShowWindow(box, SW_HIDE);
  // A thin line round the cell instead of the sunken frame of a box on a form.
  SetWindowLongPtrW(box, GWL_EXSTYLE, 0);
  SetWindowLongPtrW(box, GWL_STYLE, GetWindowLongPtrW(box, GWL_STYLE) | WS_BORDER);
  // `SWP_FRAMECHANGED` makes the window apply the changed border styles; the other flags leave its
  // place and order alone.
  SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
  // The typed text starts about where the cell's text stood.
  SendMessageW(box, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(scaled(kTextIndent), scaled(2)));
  SetWindowSubclass(box, &Win32DataTable::editorProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

RECT Win32DataTable::cellRect(std::size_t row, int column) const {
  RECT r{};
  // `LVM_GETSUBITEMRECT` takes its input in the rectangle it fills: the column in `top` and the
  // wanted part in `left`.
  r.top = column;
  // The first column's own part; its bounds would be the whole row.
  r.left = column == 0 ? LVIR_LABEL : LVIR_BOUNDS;
  SendMessageW(window(), LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&r));
  return r;
}

// Returns false if the cell doesn't exist or `onEditStart` turns the edit down; a double click
// then activates the row instead. An edit still open is taken first, since there is one box for
// all cells. The box must exist before `onEditStart`, which receives it and can prepare it.
bool Win32DataTable::openEditor(std::size_t row, int column) {
  if (row >= rows_ || column < 0 || static_cast<std::size_t>(column) >= columns_.size()) return false;
  endEdit(true);
  makeEditor();
  if (!onEditStart || !onEditStart(row, column, *editor_)) return false;
  SendMessageW(window(), LVM_ENSUREVISIBLE, row, FALSE);
  RECT client;
  GetClientRect(window(), &client);
  RECT r = cellRect(row, column);
  // The whole cell in view, or its left part when it is wider than the list.
  int by = 0;
  // The left edge has the last word. In a client area 300 wide, a cell from 250 to 400 scrolls by
  // 100; one from 250 to 650 would need 350, which puts its left edge at -100, so it scrolls by
  // 250 instead.
  if (r.right > client.right) by = r.right - client.right;
  if (r.left - by < client.left) by = r.left - client.left;
  if (by != 0) {
    SendMessageW(window(), LVM_SCROLL, by, 0);
    // Scrolling moved the cell, so its rectangle is fetched again before the box is placed on it.
    r = cellRect(row, column);
  }
  // The edit counts as open before the box is shown and focused, so a focus loss from then on ends
  // it properly.
  edited_ = {row, column};
  editing_ = true;
  HWND box = editor_->window();
  SetWindowPos(box, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_SHOWWINDOW);
  SetFocus(box);
  SendMessageW(box, EM_SETSEL, 0, -1);
  return true;
}

void Win32DataTable::endEdit(bool take) {
  if (!editing_) return;
  // Must come before the focus moves: taking the focus from the box sends `EN_KILLFOCUS`, which
  // calls `endEdit(true)` again. That inner call now returns at once, so the text is not delivered
  // twice and Escape does not turn into taking it.
  editing_ = false;
  // Cell and text are copied out first, so the callback at the end gets them even if it opens
  // another edit.
  const Cell cell = edited_;
  const std::string text = editor_->text();
  HWND box = editor_->window();
  if (GetFocus() == box) SetFocus(window());
  ShowWindow(box, SW_HIDE);
  rowsChanged(cell.row, cell.row);
  if (take && onEditDone) onEditDone(cell.row, cell.column, text);
}

std::optional<Win32DataTable::Cell> Win32DataTable::cellAt(POINT client) const {
  LVHITTESTINFO hit{};
  hit.pt = client;
  SendMessageW(window(), LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  // A hit has to lie on an item and within the current rows and columns; the empty area below the
  // last row gives no cell.
  if (hit.iItem < 0 || static_cast<std::size_t>(hit.iItem) >= rows_ || hit.iSubItem < 0 ||
      static_cast<std::size_t>(hit.iSubItem) >= columns_.size() || (hit.flags & LVHT_ONITEM) == 0) {
    return std::nullopt;
  }
  return Cell{static_cast<std::size_t>(hit.iItem), hit.iSubItem};
}

std::optional<std::size_t> Win32DataTable::currentRow() const {
  int row = static_cast<int>(SendMessageW(window(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  // Without a focused row, the first selected one stands in.
  if (row < 0) row = static_cast<int>(SendMessageW(window(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (row < 0 || static_cast<std::size_t>(row) >= rows_) return std::nullopt;
  return static_cast<std::size_t>(row);
}

void Win32DataTable::selectionChanged() {
  if (!quietSelection_ && onSelectionChange) onSelectionChange();
}

void Win32DataTable::giveText(NMLVDISPINFOW& info) {
  if ((info.item.mask & LVIF_TEXT) == 0) return;
  const auto row = static_cast<std::size_t>(info.item.iItem);
  const int column = info.item.iSubItem;
  // The list gets a pointer into `shownText_`, not a copy. A member is used because the pointer
  // must stay valid after this call returns. A cell out of range, or a missing `cell` callback,
  // shows as empty.
  shownText_.clear();
  if (cell && row < rows_ && column >= 0 && static_cast<std::size_t>(column) < columns_.size())
    shownText_ = wide(cell(row, column).text);
  info.item.pszText = shownText_.data();
}

LRESULT Win32DataTable::customDraw(NMLVCUSTOMDRAW& draw) {
  switch (draw.nmcd.dwDrawStage) {
    // The list asks in stages: this answer requests a call for each row, the next one a call for
    // each cell, and the cell stage then sets font and colour.
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
      const int column = draw.iSubItem;
      bool marked = false;
      if (cell && row < rows_ && column >= 0 && static_cast<std::size_t>(column) < columns_.size())
        marked = cell(row, column).marked;
      // Font and colour are set for unmarked cells too, since the DC may still carry those of a
      // marked cell drawn before. `CDRF_NEWFONT` tells the list that the font was changed.
      SelectObject(draw.nmcd.hdc, marked ? markedFont_.get() : font_);
      draw.clrText = marked ? kMarkedText : GetSysColor(COLOR_WINDOWTEXT);
      return CDRF_NEWFONT;
    }
    default: return CDRF_DODEFAULT;
  }
}

// Returns whether the notification was dealt with. `result` is written just for custom drawing and
// the find requests; otherwise the caller's value stands.
bool Win32DataTable::notify(NMHDR& header, LRESULT& result) {
  switch (header.code) {
    case LVN_GETDISPINFOW:
      giveText(reinterpret_cast<NMLVDISPINFOW&>(header));
      return true;
    case NM_CUSTOMDRAW:
      result = customDraw(reinterpret_cast<NMLVCUSTOMDRAW&>(header));
      return true;
    case LVN_COLUMNCLICK:
      // The open edit is delivered before the heading's handler runs, which may reorder the rows
      // that its row number refers to.
      endEdit(true);
      if (onHeadingClick) onHeadingClick(reinterpret_cast<NMLISTVIEW&>(header).iSubItem);
      return true;
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<NMLISTVIEW&>(header);
      // The exclusive or leaves the bits that changed, so a row that gains or loses only the focus
      // is not reported as a selection change.
      if ((change.uChanged & LVIF_STATE) && ((change.uOldState ^ change.uNewState) & LVIS_SELECTED))
        selectionChanged();
      return true;
    }
    // A list without stored items reports a range of rows changing state together in this one
    // notification, not row by row.
    case LVN_ODSTATECHANGED: {
      const auto& change = reinterpret_cast<NMLVODSTATECHANGE&>(header);
      if ((change.uOldState ^ change.uNewState) & LVIS_SELECTED) selectionChanged();
      return true;
    }
    case LVN_ODFINDITEMW:
    case LVN_ODFINDITEMA:
      // The list holds no texts to find a typed letter in; without an answer
      // it would take the first row.
      result = -1;
      return true;
    default: return false;
  }
}

LRESULT CALLBACK Win32DataTable::listProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR self) {
  // The last message a window gets: the subclass comes off here, and the message still goes on to
  // the default handling below.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, &Win32DataTable::listProc, kSubclassId);
  return reinterpret_cast<Win32DataTable*>(self)->handleList(message, wParam, lParam);
}

LRESULT CALLBACK Win32DataTable::editorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR self) {
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, &Win32DataTable::editorProc, kSubclassId);
  return reinterpret_cast<Win32DataTable*>(self)->handleEditor(message, wParam, lParam);
}

LRESULT Win32DataTable::handleList(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE: {
      LRESULT code = DefSubclassProc(window(), message, wParam, lParam);
      if (asksForKey(lParam, {VK_RETURN})) code |= DLGC_WANTMESSAGE;  // Enter activates the row
      return code;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        if (const std::optional<std::size_t> row = currentRow(); row && onActivate)
          context().run([&] { onActivate(*row); });
        return 0;
      }
      if (wParam == VK_F2) {
        if (const std::optional<std::size_t> row = currentRow())
          context().run([&] { openEditor(*row, lastColumn_); });
        return 0;
      }
      // A negative key state means the key is down. Alt must be up, because AltGr arrives as Ctrl
      // with Alt and may be typing a character.
      if (wParam == 'A' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
        // Every row, as Ctrl+A selects in the tables users know; the list view has no such key.
        LVITEMW item{};
        item.stateMask = item.state = LVIS_SELECTED;
        SendMessageW(window(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == '\r' || wParam == 1) return 0;  // Enter and Ctrl+A did their work as keys
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // Remembers the clicked column, because the list tracks a focused row but no column; F2
      // opens its editor there.
      if (const std::optional<Cell> hit = cellAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
        lastColumn_ = hit->column;
      break;
    case WM_LBUTTONDBLCLK: {
      // The list handles the click first, so focus and selection are on the row before an editor
      // opens over it or `onActivate` runs.
      const LRESULT result = DefSubclassProc(window(), message, wParam, lParam);
      if (const std::optional<Cell> hit = cellAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
        lastColumn_ = hit->column;
        context().run([&] {
          if (!openEditor(hit->row, hit->column) && onActivate) onActivate(hit->row);
        });
      }
      return result;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // The editor stands over a cell: it does not scroll with the rows.
      context().run([&] { endEdit(true); });
      break;
    case WM_NOTIFY: {
      const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
      // The header is a child of the list, so its notifications arrive here. A column about to
      // change its width would leave the editor at the wrong size, hence the edit ends first.
      if (code == HDN_BEGINTRACKW || code == HDN_BEGINTRACKA || code == HDN_DIVIDERDBLCLICKW ||
          code == HDN_DIVIDERDBLCLICKA) {
        context().run([&] { endEdit(true); });
      }
      break;
    }
    case WM_COMMAND:
      // The editor is the list's child: its notifications come here.
      if (editor_ && reinterpret_cast<HWND>(lParam) == editor_->window()) {
        const WORD code = HIWORD(wParam);
        editor_->command(code);
        // Leaving the box in any way other than Escape takes the text. After Enter or Escape
        // `editing_` is already false and this does nothing.
        if (code == EN_KILLFOCUS) context().run([&] { endEdit(true); });
        return 0;
      }
      break;
    default:
      break;
  }
  return DefSubclassProc(window(), message, wParam, lParam);
}

LRESULT Win32DataTable::handleEditor(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND box = editor_->window();
  switch (message) {
    case WM_GETDLGCODE: {
      LRESULT code = DefSubclassProc(box, message, wParam, lParam);
      // Without this a dialog would use Enter for its default button and Escape for cancelling,
      // and the box would see neither key.
      if (asksForKey(lParam, {VK_RETURN, VK_ESCAPE})) code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        // Enter takes the text, Escape drops it. The lambda refers to `wParam` by reference, so it
        // relies on being run before this call returns.
        context().run([&] { endEdit(wParam == VK_RETURN); });
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == '\r' || wParam == 0x1B) return 0;  // their keys ended the edit
      break;
    default:
      break;
  }
  return DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace qh::ui::win32
