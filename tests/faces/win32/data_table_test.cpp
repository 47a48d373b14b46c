// The Win32 virtual table on a real list view: only the rows on screen are
// asked for, headings report their clicks and show the sort arrow, rows are
// selected as the user selects them, a cell is edited in the GBK box under the
// form's byte limit and key rule (typed through window messages), and a row is
// activated by a double click on a cell that takes no edit or by Enter.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "faces/fake/recording_dialogs.h"
#include "faces/win32/top_window.h"
#include "faces/win32/win32_data_table.h"
#include "faces/win32/win32_text.h"

namespace qh::ui::win32 {
namespace {

void pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

LPARAM pointAt(POINT p) { return MAKELPARAM(p.x, p.y); }

POINT middleOf(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

struct Edit {
  std::size_t row;
  int column;
  std::string gbk;
  bool operator==(const Edit& other) const {
    return row == other.row && column == other.column && gbk == other.gbk;
  }
};

class DataTableTest : public ::testing::Test {
 protected:
  DataTableTest() : context(dialogs), frame(look(), context) {
    pump();
    font = makeFont(L"MS Sans Serif", 11);
    table = std::make_unique<Win32DataTable>(frame.window(), Place{4, 4, 472, 272}, font.get(), context);
    table->setColumns({{"名称", 120}, {"显示名", 150}, {"制作人", 150}});
    table->cell = [this](std::size_t row, int column) {
      asked.insert(row);
      return TableCell{"r" + std::to_string(row) + "c" + std::to_string(column), marked(row, column)};
    };
    table->onSelectionChange = [this] { ++selectionChanges; };
    table->onActivate = [this](std::size_t row) { activated.push_back(row); };
    table->onEditDone = [this](std::size_t row, int column, const std::string& gbk) {
      done.push_back({row, column, gbk});
    };
    ShowWindow(frame.window(), SW_SHOW);
  }
  ~DataTableTest() override {
    table.reset();
    pump();
  }

  static TopWindowLook look() {
    TopWindowLook look;
    look.className = L"QuillhavenDataTableTest";
    look.clientWidth = 480;
    look.clientHeight = 280;
    look.hideOnClose = true;
    return look;
  }

  HWND list() const { return table->window(); }
  void paint() {
    RedrawWindow(list(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pump();
  }
  RECT cellRect(std::size_t row, int column) const {
    RECT r{};
    r.top = column;
    r.left = column == 0 ? LVIR_LABEL : LVIR_BOUNDS;
    SendMessageW(list(), LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  void click(std::size_t row, int column, WPARAM keys = 0) {
    const LPARAM at = pointAt(middleOf(cellRect(row, column)));
    SendMessageW(list(), WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    SendMessageW(list(), WM_LBUTTONUP, keys, at);
    pump();
  }
  void doubleClick(std::size_t row, int column) {
    click(row, column);
    const LPARAM at = pointAt(middleOf(cellRect(row, column)));
    SendMessageW(list(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(list(), WM_LBUTTONUP, 0, at);
    pump();
  }
  void key(HWND window, WPARAM key) {
    SendMessageW(window, WM_KEYDOWN, key, 1);
    SendMessageW(window, WM_KEYUP, key, 0xC0000001);
    pump();
  }
  // Typed as a user's keyboard or input method delivers it: one WM_CHAR a UTF-16 unit.
  void type(HWND window, const std::wstring& text) {
    for (wchar_t unit : text) SendMessageW(window, WM_CHAR, unit, 1);
    pump();
  }
  HWND header() const { return reinterpret_cast<HWND>(SendMessageW(list(), LVM_GETHEADER, 0, 0)); }
  int headerFormat(int column) const {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    SendMessageW(header(), HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item));
    return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
  }

  RecordingDialogs dialogs;
  FaceContext context;
  TopWindow frame;
  Font font;
  std::unique_ptr<Win32DataTable> table;
  std::function<bool(std::size_t, int)> marked = [](std::size_t, int) { return false; };
  std::set<std::size_t> asked;
  int selectionChanges = 0;
  std::vector<std::size_t> activated;
  std::vector<Edit> done;
};

TEST_F(DataTableTest, TenThousandRowsAskOnlyForTheRowsShown) {
  table->setRowCount(10000);
  paint();
  const auto perPage = static_cast<std::size_t>(SendMessageW(list(), LVM_GETCOUNTPERPAGE, 0, 0));
  ASSERT_GT(perPage, 3u);
  EXPECT_EQ(table->rowCount(), 10000u);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(*asked.begin(), 0u);
  EXPECT_LE(*asked.rbegin(), perPage + 1);

  // Far down: the rows around the view, nothing between.
  asked.clear();
  SendMessageW(list(), LVM_ENSUREVISIBLE, 9000, FALSE);
  paint();
  const auto top = static_cast<std::size_t>(SendMessageW(list(), LVM_GETTOPINDEX, 0, 0));
  ASSERT_FALSE(asked.empty());
  EXPECT_GE(*asked.begin() + 1, top);
  EXPECT_LE(*asked.rbegin(), top + perPage + 1);
  EXPECT_TRUE(asked.count(9000));

  // What the list view shows is the provider's text, read after it answered.
  wchar_t text[64] = {};
  LVITEMW item{};
  item.iSubItem = 2;
  item.pszText = text;
  item.cchTextMax = 64;
  SendMessageW(list(), LVM_GETITEMTEXTW, 9000, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(utf8(text), "r9000c2");

  // A changed row is asked for again when it is on screen.
  asked.clear();
  table->rowsChanged(top + 1, top + 1);
  pump();
  UpdateWindow(list());
  EXPECT_TRUE(asked.count(top + 1));
  EXPECT_LE(asked.size(), 2u);
}

TEST_F(DataTableTest, AHeadingClickReachesTheFormAndTheHeadingShowsTheArrow) {
  table->setRowCount(20);
  std::vector<int> clicked;
  table->onHeadingClick = [&](int column) {
    clicked.push_back(column);
    table->setSortMark(column, clicked.size() % 2 == 1);
  };
  RECT second{};
  SendMessageW(header(), HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  SendMessageW(header(), WM_LBUTTONDOWN, MK_LBUTTON, pointAt(middleOf(second)));
  SendMessageW(header(), WM_LBUTTONUP, 0, pointAt(middleOf(second)));
  pump();
  EXPECT_EQ(clicked, std::vector<int>{1});
  EXPECT_EQ(headerFormat(1), HDF_SORTUP);

  struct Case {
    int column;
    bool ascending;
    std::vector<int> formats;
  };
  for (const Case& c : {Case{1, false, {0, HDF_SORTDOWN, 0}}, Case{2, true, {0, 0, HDF_SORTUP}},
                        Case{0, false, {HDF_SORTDOWN, 0, 0}}, Case{-1, true, {0, 0, 0}}}) {
    SCOPED_TRACE(c.column);
    table->setSortMark(c.column, c.ascending);
    EXPECT_EQ((std::vector<int>{headerFormat(0), headerFormat(1), headerFormat(2)}), c.formats);
  }
}

TEST_F(DataTableTest, RowsAreSelectedAsTheUserSelectsThemAndAsTheFormSetsThem) {
  table->setRowCount(30);
  paint();
  click(2, 0);
  click(5, 1, MK_CONTROL);
  click(7, 2, MK_SHIFT | MK_CONTROL);
  EXPECT_EQ(table->selectedRows(), (std::vector<std::size_t>{2, 5, 6, 7}));
  EXPECT_GE(selectionChanges, 3);

  selectionChanges = 0;
  table->setSelectedRows({9, 1, 3, 99});
  EXPECT_EQ(table->selectedRows(), (std::vector<std::size_t>{1, 3, 9}));
  EXPECT_EQ(selectionChanges, 1);
  table->setSelectedRows({1, 3, 9});
  EXPECT_EQ(selectionChanges, 1) << "nothing changed";

  // Ctrl+A selects every row and tells the form.
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SetFocus(list());
  key(list(), 'A');
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(table->selectedRows().size(), 30u);
  EXPECT_EQ(selectionChanges, 2);

  // A letter typed into the list finds nothing the table was not told of: the selection stays.
  table->setSelectedRows({4});
  SetFocus(list());
  type(list(), L"q");
  EXPECT_EQ(table->selectedRows(), std::vector<std::size_t>{4});

  selectionChanges = 0;
  table->setRowCount(12);
  EXPECT_TRUE(table->selectedRows().empty());
  EXPECT_EQ(selectionChanges, 1);
}

// The form's rule for the author column: 6 bytes, no 'x'.
bool startAuthorEdit(std::size_t row, int column, TextBox& editor) {
  if (column != 2) return false;
  editor.setMaxBytes(6);
  editor.setText("r" + std::to_string(row));
  editor.onKeyPress = [](char32_t& key) {
    if (key == U'x') key = 0;
  };
  return true;
}

TEST_F(DataTableTest, ACellEditKeepsToTheFormsRulesAndEndsAsItsKeyOrTheFocusSays) {
  table->setRowCount(40);
  table->onEditStart = startAuthorEdit;
  paint();
  struct Case {
    const char* how;
    std::function<void(HWND editor)> end;
    bool taken;
  };
  const std::vector<Case> cases = {
      {"Enter", [this](HWND editor) { key(editor, VK_RETURN); }, true},
      {"Escape", [this](HWND editor) { key(editor, VK_ESCAPE); }, false},
      {"the focus leaves", [this](HWND) { SetFocus(frame.window()); pump(); }, true},
      {"the list scrolls", [this](HWND) { SendMessageW(list(), WM_VSCROLL, SB_LINEDOWN, 0); pump(); }, true},
      {"the form ends it", [this](HWND) { table->endEdit(true); }, true},
      {"the form drops it", [this](HWND) { table->endEdit(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    done.clear();
    SendMessageW(list(), LVM_ENSUREVISIBLE, 0, FALSE);
    doubleClick(3, 2);
    HWND editor = table->editorWindow();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(table->cellEditor(), nullptr);
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_EQ(GetFocus(), editor);
    RECT box, cell = cellRect(3, 2);
    GetWindowRect(editor, &box);
    MapWindowPoints(nullptr, list(), reinterpret_cast<POINT*>(&box), 2);
    EXPECT_EQ(box.left, cell.left);
    EXPECT_EQ(box.top, cell.top);
    EXPECT_EQ(box.right, cell.right);
    EXPECT_EQ(table->cellEditor()->text(), "r3") << "filled by the form";

    // 'x' dropped by the key rule; 字 would pass the 6 bytes, so only b follows.
    SendMessageW(editor, EM_SETSEL, 0, -1);
    type(editor, L"ax中文字b");
    EXPECT_EQ(table->cellEditor()->text(), "a\xD6\xD0\xCE\xC4" "b");
    EXPECT_TRUE(done.empty());

    c.end(editor);
    EXPECT_EQ(table->cellEditor(), nullptr);
    EXPECT_EQ(table->editorWindow(), nullptr);
    EXPECT_FALSE(IsWindowVisible(editor));
    if (c.taken) {
      EXPECT_EQ(done, (std::vector<Edit>{{3, 2, "a\xD6\xD0\xCE\xC4" "b"}}));
    } else {
      EXPECT_TRUE(done.empty());
    }
  }
  EXPECT_TRUE(activated.empty());
}

TEST_F(DataTableTest, ARowIsActivatedByADoubleClickOnACellThatTakesNoEditAndByEnter) {
  table->setRowCount(40);
  std::vector<std::pair<std::size_t, int>> asks;
  table->onEditStart = [&](std::size_t row, int column, TextBox& editor) {
    asks.emplace_back(row, column);
    return startAuthorEdit(row, column, editor);
  };
  paint();

  doubleClick(5, 1);
  EXPECT_EQ(activated, std::vector<std::size_t>{5});
  EXPECT_EQ(table->cellEditor(), nullptr);

  table->setSelectedRows({8});
  SetFocus(list());
  key(list(), VK_RETURN);
  EXPECT_EQ(activated, (std::vector<std::size_t>{5, 8}));
  EXPECT_EQ(table->cellEditor(), nullptr);

  // F2 edits the focused row's cell in the column last clicked.
  click(6, 2);
  key(list(), VK_F2);
  ASSERT_NE(table->cellEditor(), nullptr);
  EXPECT_EQ(asks.back(), (std::pair<std::size_t, int>{6, 2}));
  table->endEdit(false);
  // The form opens an edit the same way, and a refused one opens nothing.
  table->editCell(9, 0);
  EXPECT_EQ(table->cellEditor(), nullptr);
  EXPECT_EQ(asks.back(), (std::pair<std::size_t, int>{9, 0}));
  table->editCell(9, 2);
  EXPECT_NE(table->cellEditor(), nullptr);
  // A new row count ends the edit without taking it.
  table->setRowCount(3);
  EXPECT_EQ(table->cellEditor(), nullptr);
  EXPECT_TRUE(done.empty());
  EXPECT_EQ(activated, (std::vector<std::size_t>{5, 8}));
}

// Whether the cell's text shows pixels of the marked colour's hue (text is smoothed).
bool drawnInMarkedColour(HWND list, const RECT& cell) {
  HDC dc = GetDC(list);
  bool found = false;
  for (int y = cell.top; y < cell.bottom && !found; ++y) {
    for (int x = cell.left; x < cell.right && !found; ++x) {
      const COLORREF p = GetPixel(dc, x, y);
      found = GetBValue(p) > GetRValue(p) + 60 && GetBValue(p) > GetGValue(p) + 40;
    }
  }
  ReleaseDC(list, dc);
  return found;
}

TEST_F(DataTableTest, MarkedCellsAreDrawnApart) {
  marked = [](std::size_t row, int column) { return row == 1 && column == 1; };
  table->setRowCount(4);
  paint();
  EXPECT_TRUE(drawnInMarkedColour(list(), cellRect(1, 1)));
  EXPECT_FALSE(drawnInMarkedColour(list(), cellRect(1, 2)));
  EXPECT_FALSE(drawnInMarkedColour(list(), cellRect(2, 1)));
}

}  // namespace
}  // namespace qh::ui::win32
