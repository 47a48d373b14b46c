// The Win32 folder window: shown modeless and brought to the front, closed
// only when the form lets it (then hidden, kept for later), its shortcut keys
// reaching the form from any of its controls, and its table growing with the
// window while the commands keep to its right edge.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "faces/fake/recording_dialogs.h"
#include "faces/win32/folder_window.h"
#include "faces/win32/top_window.h"
#include "window/folder_design.h"

namespace qh::ui::win32 {
namespace {

// Drains the messages waiting for this thread and returns once the queue is empty, so a test can
// check the effects of posted messages without a loop that blocks. Messages go straight to their
// windows here, without the shortcut or dialog steps; tests about those keys call TopWindow first.
void pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // PeekMessageW hands over WM_QUIT like an ordinary message, where GetMessageW would return
    // zero. Dropping it here lets the drain go on and keeps a quit from reaching a later test.
    if (message.message == WM_QUIT) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Gives the control's outer rectangle in the parent's client coordinates. The null source window
// means screen coordinates, and the count of 2 maps the RECT as two points, its left-top and
// right-bottom corners. Results taken before and after a resize can then be compared wherever the
// window stands on the screen.
RECT placeIn(HWND control, HWND parent) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST(FolderWindow32, ClosingAsksTheFormAndHidesTheWindowOnlyWhenItAgrees) {
  RecordingDialogs dialogs;
  FolderWindow32 folder(nullptr, dialogs);
  EXPECT_FALSE(folder.isShown());
  folder.show();
  EXPECT_TRUE(folder.isShown());
  EXPECT_EQ(GetForegroundWindow(), folder.window());

  int asked = 0;
  struct Case {
    bool answer;
    bool shownAfter;
  };
  // The refusal comes first: it leaves the window shown, so the second case also calls show() on a
  // window that is already visible.
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.answer);
    folder.show();
    folder.controls().window->onCloseQuery = [&] {
      ++asked;
      return c.answer;
    };
    // Taken afresh for each case, so that each close must ask exactly once: a skipped question
    // fails as much as a doubled one.
    const int before = asked;
    folder.controls().window->close();
    pump();
    EXPECT_EQ(asked, before + 1);
    EXPECT_EQ(folder.isShown(), c.shownAfter);
    EXPECT_TRUE(IsWindow(folder.window())) << "kept for the next folder";
  }
  // The close box goes the same way.
  folder.show();
  SendMessageW(folder.window(), WM_SYSCOMMAND, SC_CLOSE, 0);
  pump();
  EXPECT_EQ(asked, 3);
  EXPECT_FALSE(folder.isShown());
}

// Both callbacks write to one list, so comparing it checks the order as well as the count: the
// edit must be handed over first, then the question asked, each once. A close handler that looks
// for unsaved changes would otherwise miss the text still in the editor.
TEST(FolderWindow32, AnOpenCellEditIsTakenBeforeTheFormIsAskedAboutClosing) {
  RecordingDialogs dialogs;
  FolderWindow32 folder(nullptr, dialogs);
  DataTable& table = *folder.controls().PackageTable;
  std::vector<std::string> events;
  table.setColumns({{"名称", 100}, {"制作人", 100}});
  table.cell = [](std::size_t, int) { return TableCell{"x", false}; };
  // Fills the editor before the edit begins; returning true lets it open. The later "new" differs
  // from this "old", so the recorded event shows that the text was read at closing time.
  table.onEditStart = [](std::size_t, int, TextBox& editor) {
    editor.setMaxBytes(10);
    editor.setText("old");
    return true;
  };
  table.onEditDone = [&](std::size_t, int, const std::string& gbk) { events.push_back("edit " + gbk); };
  folder.controls().window->onCloseQuery = [&] {
    events.push_back("asked");
    return true;
  };
  folder.show();
  // Rows must exist before one can be edited: a count of 3 gives rows 0 to 2, so row 1 is valid.
  table.setRowCount(3);
  table.editCell(1, 1);
  ASSERT_NE(table.cellEditor(), nullptr);
  table.cellEditor()->setText("new");
  folder.controls().window->close();
  pump();
  EXPECT_EQ(events, (std::vector<std::string>{"edit new", "asked"}));
}

TEST(FolderWindow32, ShortcutKeysReachTheFormFromAnyOfItsControls) {
  RecordingDialogs dialogs;
  FolderWindow32 folder(nullptr, dialogs);
  folder.show();
  std::vector<std::string> strokes;
  // Turns a stroke into text for comparing: a function key number that is not zero gives "F5",
  // otherwise the letter follows the Ctrl prefix, as in "Ctrl+S".
  folder.controls().window->onKeyStroke = [&](const KeyStroke& stroke) {
    strokes.push_back(stroke.functionKey ? "F" + std::to_string(stroke.functionKey)
                                         : std::string(stroke.ctrl ? "Ctrl+" : "") + stroke.letter);
    return true;
  };
  struct Case {
    const char* control;
    WPARAM key;
    bool ctrl;
    const char* expected;
  };
  for (const Case& c : {Case{"PackageTable", VK_F5, false, "F5"}, Case{"FilterBox", 'S', true, "Ctrl+S"},
                        Case{"SaveButton", VK_F5, false, "F5"}}) {
    SCOPED_TRACE(c.control);
    strokes.clear();
    // WM_KEYDOWN carries the key but not the state of Ctrl, so that is set in the thread's
    // keyboard state, where the high bit 0x80 of a key's byte means it is down. The present state
    // is read first to leave the other keys as they were.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = c.ctrl ? 0x80 : 0;
    SetKeyboardState(keys);
    // Addressed to the control, as a real key press would be, so the call has to find the top
    // window from one of its children.
    const MSG message{folder.controlWindow(c.control), WM_KEYDOWN, c.key, 1, 0, {}};
    EXPECT_TRUE(TopWindow::translateKeyOfAny(message));
    EXPECT_EQ(strokes, std::vector<std::string>{c.expected});
  }
  // The keyboard state belongs to the thread and outlives this test; Ctrl left down would change
  // how later tests read their keys.
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  // A window not of ours is left alone.
  const MSG elsewhere{GetDesktopWindow(), WM_KEYDOWN, VK_F5, 1, 0, {}};
  EXPECT_FALSE(TopWindow::translateKeyOfAny(elsewhere));
}

// Through the message loop's dialog step, as the program's loop runs it: Tab
// moves on, Enter reaches the table and its editor instead of the default button.
TEST(FolderWindow32, TheDialogKeysReachTheTableAndItsEditor) {
  RecordingDialogs dialogs;
  FolderWindow32 folder(nullptr, dialogs);
  DataTable& table = *folder.controls().PackageTable;
  std::vector<std::size_t> activated;
  std::vector<std::string> edits;
  table.setColumns({{"名称", 100}, {"制作人", 100}});
  table.cell = [](std::size_t, int) { return TableCell{"x", false}; };
  table.onActivate = [&](std::size_t row) { activated.push_back(row); };
  table.onEditStart = [](std::size_t, int column, TextBox& editor) {
    editor.setMaxBytes(10);
    editor.setText("old");
    return column == 1;
  };
  table.onEditDone = [&](std::size_t, int, const std::string& gbk) { edits.push_back(gbk); };
  folder.show();
  table.setRowCount(5);
  // Offers a key press to the dialog step directly and reports whether it was used, then runs
  // whatever messages that left behind. The key itself is not posted, so a false result means that
  // no window received it through the queue.
  const auto press = [](HWND target, WPARAM key) {
    MSG message{target, WM_KEYDOWN, key, 1, 0, {}};
    const bool used = TopWindow::dialogMessageOfAny(message);
    pump();
    return used;
  };

  SetFocus(folder.controlWindow("FilterBox"));
  EXPECT_TRUE(press(GetFocus(), VK_TAB));
  EXPECT_EQ(GetFocus(), folder.controlWindow("PackageTable"));

  table.setSelectedRows({3});
  EXPECT_TRUE(press(folder.controlWindow("PackageTable"), VK_RETURN));
  EXPECT_EQ(activated, std::vector<std::size_t>{3});

  // Column 1 is the one onEditStart accepts; an edit in column 0 would be turned down and leave no
  // editor to check.
  table.editCell(2, 1);
  ASSERT_NE(table.cellEditor(), nullptr);
  table.cellEditor()->setText("new");
  EXPECT_TRUE(press(GetFocus(), VK_RETURN));
  EXPECT_EQ(table.cellEditor(), nullptr);
  EXPECT_EQ(edits, std::vector<std::string>{"new"});
  table.editCell(2, 1);
  ASSERT_NE(table.cellEditor(), nullptr);
  // The edit is dropped: the list still holds the single "new" from the Enter before, with no
  // second entry.
  EXPECT_TRUE(press(GetFocus(), VK_ESCAPE));
  EXPECT_EQ(table.cellEditor(), nullptr);
  EXPECT_EQ(edits, std::vector<std::string>{"new"});
  EXPECT_TRUE(folder.isShown()) << "Escape ended the edit, not the window";
}

TEST(FolderWindow32, TheTableGrowsWithTheWindowAndTheCommandsKeepToItsEdges) {
  RecordingDialogs dialogs;
  FolderWindow32 folder(nullptr, dialogs);
  folder.show();
  HWND frame = folder.window();
  const RECT table = placeIn(folder.controlWindow("PackageTable"), frame);
  const RECT save = placeIn(folder.controlWindow("SaveButton"), frame);
  const RECT filter = placeIn(folder.controlWindow("FilterBox"), frame);
  const RECT status = placeIn(folder.controlWindow("StatusLabel"), frame);
  RECT outer;
  GetWindowRect(frame, &outer);
  // The frame's borders keep their thickness, so 200 more outside is 200 more inside: a table
  // ending at x = 600 must now end at 800. SWP_NOMOVE makes the two zeros for the position count
  // for nothing.
  SetWindowPos(frame, nullptr, 0, 0, outer.right - outer.left + 200, outer.bottom - outer.top + 100,
               SWP_NOMOVE | SWP_NOZORDER);
  pump();
  const RECT grownTable = placeIn(folder.controlWindow("PackageTable"), frame);
  EXPECT_EQ(grownTable.left, table.left);
  EXPECT_EQ(grownTable.top, table.top);
  EXPECT_EQ(grownTable.right, table.right + 200);
  EXPECT_EQ(grownTable.bottom, table.bottom + 100);
  const RECT movedSave = placeIn(folder.controlWindow("SaveButton"), frame);
  EXPECT_EQ(movedSave.left, save.left + 200);
  EXPECT_EQ(movedSave.top, save.top);
  EXPECT_EQ(placeIn(folder.controlWindow("FilterBox"), frame).left, filter.left);
  const RECT movedStatus = placeIn(folder.controlWindow("StatusLabel"), frame);
  EXPECT_EQ(movedStatus.top, status.top + 100);
  EXPECT_EQ(movedStatus.right, status.right + 200);

  // As small as it goes: the first command still clears the filter box.
  SetWindowPos(frame, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
  pump();
  const RECT smallFilter = placeIn(folder.controlWindow("FilterBox"), frame);
  const RECT smallSetField = placeIn(folder.controlWindow("SetFieldButton"), frame);
  EXPECT_GT(smallSetField.left, smallFilter.right);
  EXPECT_GT(placeIn(folder.controlWindow("PackageTable"), frame).bottom -
                placeIn(folder.controlWindow("PackageTable"), frame).top,
            100);
}

}  // namespace
}  // namespace qh::ui::win32
