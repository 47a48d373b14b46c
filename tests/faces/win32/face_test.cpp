// The Win32 face's own machinery on real windows: tasks handed to the window's
// thread, waits with their progress box, and the package contents window's list.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <utility>

#include "faces/fake/recording_dialogs.h"
#include "faces/win32/form1_window.h"
#include "faces/win32/form2_window.h"
#include "faces/win32/package_contents_window.h"
#include "faces/win32/win32_hex_view.h"
#include "faces/win32/win32_text.h"
#include "tests/window/notice_texts.h"
#include "faces/win32/top_window.h"
#include "faces/win32/win32_desktop.h"
#include "faces/win32/win32_dialogs.h"

namespace qh::ui::win32 {
namespace {

using Clock = std::chrono::steady_clock;

// Runs the thread's messages until `done` or 10 s have passed; a quit message
// (a top window without owner posts one when it goes) is dropped.
bool pumpUntil(const std::function<bool()>& done) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!done() && Clock::now() < deadline) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // Sleeps until a message arrives, but for 10 ms at most, so a condition that changes without a
    // message is still noticed.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  // Asked once more, so a condition met just as the time ran out still counts.
  return done();
}

// Gives each test a top window, a desktop that queues tasks to that window's thread, and two sets
// of dialogs: `dialogs` records what it is told to show, while `boxes` opens real boxes owned by
// the window.
class FaceTest : public ::testing::Test {
 protected:
  FaceTest() : context(dialogs), frame(look(), context) {
    desktop.setWindow(frame);
    boxes.setOwner(frame.window());
    pumpUntil([] { return true; });  // what an earlier test left, its quit message too
  }
  ~FaceTest() override { pumpUntil([] { return true; }); }

  static TopWindowLook look() {
    TopWindowLook look;
    look.className = L"QuillhavenFaceTest";
    look.clientWidth = 200;
    look.clientHeight = 100;
    return look;
  }

  // Members are built in the order declared: `dialogs` goes into `context` and `context` into
  // `frame`, so these three must keep their order.
  RecordingDialogs dialogs;
  FaceContext context;
  TopWindow frame;
  Win32Desktop desktop;
  Win32Dialogs boxes{"Quillhaven"};
};

TEST_F(FaceTest, TasksFromOtherThreadsRunOnTheWindowThreadInTheOrderPosted) {
  constexpr int kPosters = 3, kTasks = 200;
  const DWORD windowThread = GetCurrentThreadId();
  // Each poster has a list of its own. The lists and `count` need no lock as long as the tasks run
  // on this thread; `offThread` is atomic because it counts the ones that do not.
  std::vector<std::vector<int>> ran(kPosters);
  std::atomic<int> offThread{0};
  int count = 0;
  std::vector<std::thread> posters;
  for (int p = 0; p < kPosters; ++p) {
    // `p` is captured by value because the loop changes it while the threads run.
    posters.emplace_back([&, p] {
      for (int i = 0; i < kTasks; ++i) {
        desktop.runOnWindowThread([&, p, i] {
          if (GetCurrentThreadId() != windowThread) ++offThread;
          ran[static_cast<std::size_t>(p)].push_back(i);
          ++count;
        });
      }
    });
  }
  // Nothing is pumped until every poster has finished, so posting must not wait for its task to
  // run, or this join would never return.
  for (std::thread& poster : posters) poster.join();
  ASSERT_TRUE(pumpUntil([&] { return count == kPosters * kTasks; })) << count << " tasks ran";
  EXPECT_EQ(offThread, 0);
  std::vector<int> inOrder(kTasks);
  for (int i = 0; i < kTasks; ++i) inOrder[static_cast<std::size_t>(i)] = i;
  // Order is checked for each poster alone, from 0 to 199. How the tasks of different posters
  // interleave is left open.
  for (const std::vector<int>& one : ran) EXPECT_EQ(one, inOrder);
}

TEST_F(FaceTest, ATaskThatFailsGoesToTheErrorBoxAndTheNextTaskStillRuns) {
  bool nextRan = false;
  desktop.runOnWindowThread([] { throw std::runtime_error("Die Arbeit schlug fehl"); });
  // Queued behind the failing task, so its running shows that the queue survived the exception.
  desktop.runOnWindowThread([&] { nextRan = true; });
  ASSERT_TRUE(pumpUntil([&] { return nextRan; }));
  // The error is expected in the dialogs that were given to the window's context, not in `boxes`.
  ASSERT_EQ(dialogs.errors.size(), 1u);
  // The box may add words of its own, so the exception's text only has to be contained in it.
  EXPECT_NE(dialogs.errors[0].find("Die Arbeit schlug fehl"), std::string::npos);
}

// The progress box of a wait, if one is on screen.
HWND waitBox() { return FindWindowW(L"QuillhavenProgress", nullptr); }

// One wait and its expected outcome. The worker uses one delay at most: with endsAfterMs at 0 or
// more it does not look at closesBoxAfterMs. Both delays count from the start of the worker
// thread.
struct WaitCase {
  const char* name;
  int endsAfterMs;      // when another thread hands the end over through the window's queue; -1: never
  int closesBoxAfterMs; // when the box is closed (as 取消 or its close box do); -1: never
  // What waitFor should return: true when the work ended, false when the box was closed first.
  bool answer;
  bool boxShown;
};

class WaitTest : public FaceTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, TheBoxShowsOnlyForALongWaitAndItsAnswerFollowsTheUser) {
  const WaitCase& c = GetParam();
  bool ended = false, sawBox = false;
  std::thread worker([&] {
    if (c.endsAfterMs >= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(c.endsAfterMs));
      desktop.runOnWindowThread([&] { ended = true; });
    } else if (c.closesBoxAfterMs >= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(c.closesBoxAfterMs));
      // The box is looked up on the window's thread and the close is posted rather than sent, so
      // the box handles it after this task has returned.
      desktop.runOnWindowThread([] {
        if (HWND box = waitBox()) PostMessageW(box, WM_CLOSE, 0, 0);
      });
    }
  });
  // Delivers the end before the wait begins, so `finished` is true the first time it is asked and
  // no box should appear.
  if (c.endsAfterMs == 0) pumpUntil([&] { return ended; });
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  Wait wait;
  wait.text = "正在校验 CRC…";
  // Doubles as a probe: each time the wait asks whether the work is over, it also notes whether
  // the box is up. The deadline ends a stuck wait, which the checks below then report.
  wait.finished = [&] {
    sawBox = sawBox || waitBox() != nullptr;
    return ended || Clock::now() > deadline;
  };
  // Progress stands still at 1 of 2, so only `finished` or the closing of the box can end the
  // wait.
  wait.done = [] { return std::uint64_t{1}; };
  wait.total = [] { return std::uint64_t{2}; };
  const bool answer = boxes.waitFor(wait);
  worker.join();
  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(sawBox, c.boxShown);
  EXPECT_LT(Clock::now(), deadline) << "the wait did not end as it should have";
  EXPECT_EQ(waitBox(), nullptr) << "the box stays after the wait";
  EXPECT_FALSE(boxes.questionOpen());
}

// The 600 ms of the last two cases must be longer than the wait takes to bring up its box.
// Otherwise the box would go unseen in one case and there would be nothing to close in the other.
INSTANTIATE_TEST_SUITE_P(Waits, WaitTest,
                         ::testing::Values(WaitCase{"OverAtOnce", 0, -1, true, false},
                                           // ended by a task only the box's own message loop runs
                                           WaitCase{"EndsWhileTheBoxShows", 600, -1, true, true},
                                           WaitCase{"BoxClosed", -1, 600, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Asks the list view itself for the text, so it tests what the control holds and not what the
// table was told. Text beyond 127 units is cut off.
std::wstring cellText(HWND list, int row, int column) {
  wchar_t buffer[128] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = 128;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

void select(HWND list, int row) {
  LVITEMW item{};
  // The mask limits the change to the selected bit, so the row's focus and other states stay as
  // they are.
  item.stateMask = LVIS_SELECTED;
  item.state = LVIS_SELECTED;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

TEST_F(FaceTest, TheEntryListShowsItsRowsAndGivesEverySelectedRowInOrder) {
  // Registers the list view class, which must exist before the window below creates its list.
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);
  PackageContentsWindow32 window(frame.window(), dialogs);
  auto* table = dynamic_cast<Win32ListTable*>(window.controls().EntryList);
  ASSERT_NE(table, nullptr);
  table->setColumns({"名称", "偏移", "gzip"});
  table->setRows({{"start.mr", "240", "是"}, {"图标.bmp", "4096", "否"}, {"cfunction.ext", "8192", "是"}});
  EXPECT_EQ(SendMessageW(table->window(), LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(cellText(table->window(), 1, 0), L"图标.bmp");
  EXPECT_EQ(cellText(table->window(), 2, 1), L"8192");

  select(table->window(), 2);
  select(table->window(), 0);  // a second selection keeps the first
  // Row 2 was selected before row 0, yet the rows come back in ascending order.
  EXPECT_EQ(table->selectedRows(), (std::vector<std::size_t>{0, 2}));

  table->setRows({{"a.mr", "240", "否"}});
  // Row 0 was selected and a row 0 still exists, but new rows start with no selection.
  EXPECT_TRUE(table->selectedRows().empty());
}


// The headings of the entry list show whole ("存储大小", not "存储大…").
TEST_F(FaceTest, TheEntryListsHeadingsAreWhole) {
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);
  PackageContentsWindow32 window(frame.window(), dialogs);
  auto* table = dynamic_cast<Win32ListTable*>(window.controls().EntryList);
  ASSERT_NE(table, nullptr);
  table->setColumns({"名称", "偏移", "存储大小", "解压后大小", "gzip"});
  // The cells under the size headings are narrower than the headings, such as "16" under "存储大小",
  // so widths taken from the cells alone would cut the headings.
  table->setRows({{"start.mr", "240", "3004", "12000", "是"}, {"a.bmp", "3244", "16", "-", "否"}});
  for (int c = 0; c < 5; ++c) {
    const int width = static_cast<int>(SendMessageW(table->window(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0));
    // The heading's text and the margins a heading draws beside it.
    EXPECT_GE(width, table->headingWidth(c) + scaled(12)) << "column " << c;
  }
}

// The problems label is as high as its lines (one problem a line, and a long
// one wrapped), the list above it and 解压到... below it, all inside the window.
TEST_F(FaceTest, TheProblemsLabelFitsItsLinesInsideTheWindow) {
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);
  PackageContentsWindow32 window(frame.window(), dialogs);
  qh::ui::Label* label = window.controls().ProblemsLabel;
  HWND labelWindow = window.controlWindow("ProblemsLabel");
  HWND listWindow = window.controlWindow("EntryList");
  HWND buttonWindow = window.controlWindow("ExtractButton");
  ASSERT_TRUE(label && labelWindow && listWindow && buttonWindow);
  std::string twelve = "问题：";
  // Makes 13 lines in all: the heading and twelve problems.
  for (int i = 0; i < 12; ++i) twelve += "\n条目 " + std::to_string(i) + " 的数据超出文件";
  // The texts run in this order on one window, so the short last one is laid out after the longer
  // ones. The 400 x's have no space to wrap at and must be broken inside the word.
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"none", "未发现问题。"},
      {"two", "问题：\n文件大小字段与实际大小不符\nCRC 过期"},
      {"twelve", twelve},
      {"long line", "问题：\n" + std::string(400, 'x') + " " + std::string(20, 'y')},
      {"back to none", "未发现问题。"}};
  const auto placeOf = [&](HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    // GetWindowRect gives screen coordinates. Mapping both corners into the window makes them
    // comparable with each other and with the client rectangle.
    MapWindowPoints(nullptr, window.window(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  for (const auto& [what, text] : texts) {
    label->setText(text);
    const RECT shown = placeOf(labelWindow), above = placeOf(listWindow), below = placeOf(buttonWindow);
    RECT client;
    GetClientRect(window.window(), &client);
    // The text's own height when it wraps at the label's width, in the label's font.
    HDC dc = GetDC(labelWindow);
    // A fresh device context has the system font, so the label's own font must be selected for the
    // measurement. The old one is put back before the context is released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(labelWindow, WM_GETFONT, 0, 0)));
    const std::wstring lines = wide(text);
    RECT needed{0, 0, shown.right - shown.left, 0};
    // DT_CALCRECT only measures, growing `needed` downwards. DT_EDITCONTROL also breaks a word
    // wider than the line, and DT_NOPREFIX counts "&" as an ordinary character.
    DrawTextW(dc, lines.c_str(), static_cast<int>(lines.size()), &needed, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(labelWindow, dc);
    EXPECT_LE(needed.bottom - needed.top, shown.bottom - shown.top) << what;
    EXPECT_LE(needed.right - needed.left, shown.right - shown.left) << what;
    EXPECT_LE(above.bottom, shown.top) << what;
    EXPECT_LE(shown.bottom, below.top) << what;
    EXPECT_GE(above.bottom - above.top, scaled(60)) << what;  // the list keeps a few rows
    EXPECT_LE(below.bottom, client.bottom) << what;
    EXPECT_LE(shown.right, client.right) << what;
  }
}

// The folder dialog's own texts are Chinese whatever the system's language: its
// button, its name label and Cancel. Cancel gives no folder.
TEST_F(FaceTest, TheFolderDialogsTextsAreChinese) {
  // Filled by the watcher while this thread sits in the dialog, and read here only after the join.
  std::vector<std::wstring> seen;
  // chooseFolder blocks this thread, so a second one finds the dialog by its title, reads its
  // texts and cancels it.
  std::thread watcher([&] {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    HWND box = nullptr;
    while (Clock::now() < deadline) {
      if (!box) box = FindWindowW(nullptr, L"解压到测试");
      if (box) {
        // Each round starts afresh, so only the texts of the last look are checked, and none is
        // left from a dialog still being filled.
        seen.clear();
        EnumChildWindows(
            box,
            [](HWND child, LPARAM texts) {
              wchar_t text[256] = {};
              // For a window of the same process this sends WM_GETTEXT, which the dialog's thread
              // answers from its message loop.
              GetWindowTextW(child, text, 256);
              if (text[0] != 0) reinterpret_cast<std::vector<std::wstring>*>(texts)->push_back(text);
              return TRUE;
            },
            reinterpret_cast<LPARAM>(&seen));
        // A look without "取消" is taken as too early and is repeated after 20 ms, until the
        // deadline.
        if (std::find(seen.begin(), seen.end(), L"取消") != seen.end()) break;
      }
      Sleep(20);
    }
    // The same command a click on Cancel gives. It is also posted when the texts never appeared,
    // so the dialog does not keep chooseFolder waiting.
    if (box) PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  });
  const std::optional<std::string> chosen = boxes.chooseFolder("解压到测试", "C:\\windows");
  watcher.join();
  EXPECT_FALSE(chosen.has_value());
  for (const wchar_t* text : {L"选择文件夹", L"文件夹：", L"取消"}) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), text), seen.end()) << utf8(text);
  }
}

// Escape closes the About window and the package contents window.
TEST_F(FaceTest, EscapeClosesTheWindowsShownModally) {
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);
  Form2Window about(frame.window(), dialogs);
  PackageContentsWindow32 contents(frame.window(), dialogs);
  // Each `show` returns only once its window has closed, so the key press and the watchdog must be
  // set up before it is called.
  const struct {
    const char* name;
    std::function<void()> show;
    HWND hwnd;
  } cases[] = {{"About", [&] { about.showAbout(); }, about.window()},
               {"PackageContents", [&] { contents.controls().window->showModal(); }, contents.window()}};
  for (const auto& c : cases) {
    bool forced = false;
    // Pressed once the window is up; should Escape do nothing, the window is closed after a while.
    desktop.runOnWindowThread([&] {
      HWND focus = GetFocus();
      // Sent where a keyboard would send it: to the focused control if it lies inside the window,
      // otherwise to the window itself.
      PostMessageW(focus && IsChild(c.hwnd, focus) ? focus : c.hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    std::thread watchdog([&, hwnd = c.hwnd] {
      for (int i = 0; i < 50 && IsWindowVisible(hwnd); ++i) Sleep(100);
      if (IsWindowVisible(hwnd)) {
        forced = true;
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
      }
    });
    c.show();
    // `forced` is written by the watchdog thread and may be read only after this join.
    watchdog.join();
    EXPECT_FALSE(forced) << "Escape did not close " << c.name;
    EXPECT_FALSE(IsWindowVisible(c.hwnd)) << c.name;
  }
}

// The visible top-level window of this thread that `owner` owns, if any.
HWND ownedBox(HWND owner) {
  // The callback cannot capture anything, so the owner goes in and the window found comes out
  // through this one structure. Only the calling thread's windows are searched, so the tests call
  // this from tasks on the window's thread.
  struct Search {
    HWND owner, found;
  } search{owner, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        // A box that exists but is still hidden counts as not there, so callers try again until it
        // is shown.
        if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == s->owner) {
          s->found = window;
          // Stops the search at the first match.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Gives screen coordinates, so the centres of a box and of its owner can be compared directly.
POINT centreOf(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Every box that asks something stands in the middle of the window that asked.
TEST_F(FaceTest, QuestionBoxesStandInTheMiddleOfTheWindowThatAsked) {
  TopWindowLook asking;
  asking.className = L"QuillhavenAskingWindow";
  asking.x = 300;
  asking.y = 160;
  asking.clientWidth = 700;
  asking.clientHeight = 420;
  TopWindow window(asking, context);
  ShowWindow(window.window(), SW_SHOW);
  SetActiveWindow(window.window());
  Win32Dialogs askers{"Quillhaven"};
  askers.setOwner(window.window());
  // Tasks now go through the window that asks. The fixture's frame takes over again at the end of
  // the test.
  desktop.setWindow(window);
  const struct {
    const char* name;
    std::function<void()> ask;
  } cases[] = {
      {"question", [&] { askers.ask(Question{"要替换它吗？", {"替换", "跳过", "全部替换", "取消"}, 3, 1}); }},
      {"error box", [&] { askers.errorBox("File not found"); }},
      {"text question", [&] { askers.askText(TextQuestion{"查找：", "", {}, 0}); }},
  };
  for (const auto& c : cases) {
    POINT boxCentre{-1, -1};
    bool boxFound = false;
    // A std::function held by name, so that the task can queue itself again. It is captured by
    // reference and must live until the box has been found, which it does because `ask` returns
    // only after the box is closed.
    std::function<void()> look = [&] {
      HWND box = ownedBox(window.window());
      if (!box) {
        desktop.runOnWindowThread(look);  // not up yet
        return;
      }
      boxFound = true;
      boxCentre = centreOf(box);
      // Posted, so the box closes after this task has returned; that in turn ends the `ask` call
      // below.
      PostMessageW(box, WM_CLOSE, 0, 0);
    };
    desktop.runOnWindowThread(look);
    c.ask();
    ASSERT_TRUE(boxFound) << c.name;
    const POINT windowCentre = centreOf(window.window());
    // Halving an odd width drops half a pixel, so two centres can differ slightly though the box
    // is in the middle: edges 0 and 705 give 352, not 352.5.
    EXPECT_NEAR(boxCentre.x, windowCentre.x, 2) << c.name;
    EXPECT_NEAR(boxCentre.y, windowCentre.y, 2) << c.name;
  }
  // `window` is destroyed when the test returns, while `desktop` lives on in the fixture.
  desktop.setWindow(frame);
}

// A text question's choices all stand inside its box, clear of its buttons,
// however many there are (the folder window offers the seven values).
TEST_F(FaceTest, EveryChoiceOfATextQuestionStandsInsideItsBox) {
  Win32Dialogs askers{"Quillhaven"};
  askers.setOwner(frame.window());
  const std::vector<std::string> fields = {"显示名", "内部名", "序列号", "App ID", "版本 ID", "制作人", "应用说明"};
  int radios = 0;
  bool boxFound = false;
  // Runs inside the box's own message loop and measures it there, because the box is gone once
  // askText returns.
  std::function<void()> look = [&] {
    HWND box = ownedBox(frame.window());
    if (!box) {
      desktop.runOnWindowThread(look);  // not up yet
      return;
    }
    boxFound = true;
    RECT client;
    GetClientRect(box, &client);
    // Only `top` is used. It starts at the bottom of the box and rises to the top of the highest
    // button that is not a choice.
    RECT buttonsTop{0, client.bottom, 0, client.bottom};
    std::vector<RECT> choices;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      RECT r;
      GetWindowRect(child, &r);
      MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
      // These style bits mean a button type only for the BUTTON class, so `type` is used only
      // after the class check below.
      const LONG type = GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK;
      wchar_t className[32] = {};
      GetClassNameW(child, className, 32);
      // Compared without regard to case, because the system reports the class as "Button".
      if (_wcsicmp(className, L"BUTTON") != 0) continue;
      if (type == BS_AUTORADIOBUTTON) {
        choices.push_back(r);
      } else {
        buttonsTop.top = std::min(buttonsTop.top, r.top);
      }
    }
    radios = static_cast<int>(choices.size());
    for (std::size_t i = 0; i < choices.size(); ++i) {
      const RECT& r = choices[i];
      EXPECT_GE(r.left, 0) << i;
      EXPECT_LE(r.right, client.right) << i;
      EXPECT_LE(r.bottom, buttonsTop.top) << i;
      // Comparing each choice with the earlier ones covers every pair once.
      for (std::size_t j = 0; j < i; ++j) {
        RECT both;
        EXPECT_FALSE(IntersectRect(&both, &r, &choices[j])) << i << " overlaps " << j;
      }
    }
    PostMessageW(box, WM_CLOSE, 0, 0);
  };
  desktop.runOnWindowThread(look);
  askers.askText(TextQuestion{"为选中的 3 个文件设置：", "", fields, 5});
  ASSERT_TRUE(boxFound);
  EXPECT_EQ(radios, 7);
}

// Every label of the main window shows its whole text inside the left column,
// and the notice label does so for every notice.
TEST_F(FaceTest, EveryLabelAndNoticeFitsInsideTheColumn) {
  Win32Dialogs boxesOfForm{"Quillhaven"};
  Form1Window form(boxesOfForm);
  // The left column in the form's client coordinates, scaled like the form itself.
  const int left = 0, right = scaled(384), bottom = scaled(428);
  const auto expectFits = [&](qh::ui::Label* control, const std::string& what) {
    auto* label = dynamic_cast<Win32Label*>(control);
    // A failure here leaves only this lambda, so the remaining labels and notices are still
    // checked.
    ASSERT_NE(label, nullptr) << what;
    RECT r;
    GetWindowRect(label->window(), &r);
    MapWindowPoints(nullptr, form.window(), reinterpret_cast<POINT*>(&r), 2);
    // The text is measured apart from the window's size, so a label that cuts its text off is
    // caught.
    const SIZE text = label->textSize();
    EXPECT_LE(text.cx, r.right - r.left) << what;
    EXPECT_LE(text.cy, r.bottom - r.top) << what;
    EXPECT_GE(r.left, left) << what;
    EXPECT_LE(r.right, right) << what;
    EXPECT_LE(r.bottom, bottom) << what;
  };
  for (qh::ui::Label* label : {form.Label1, form.Label2, form.Label3, form.Label4, form.Label5, form.Label6,
                               form.Label7, form.Label8}) {
    expectFits(label, label->text());
  }
  for (const char* notice : qh::test::kNoticeTexts) {
    form.ShowNotice(notice);
    expectFits(form.Label10, notice);
  }
  // A path too long for the column ends at its edge (the label shortens what it shows).
  form.setCurrentPath("C:\\" + std::string(300, 'd') + "\\game.mrp");
  RECT path;
  GetWindowRect(dynamic_cast<Win32Label*>(form.Label9)->window(), &path);
  MapWindowPoints(nullptr, form.window(), reinterpret_cast<POINT*>(&path), 2);
  EXPECT_LE(path.right, right);
  // Only the drawing is shortened: text() still gives the whole path.
  EXPECT_EQ(form.Label9->text(), "C:\\" + std::string(300, 'd') + "\\game.mrp");
}

// The offset panel widens for an offset of any size.
TEST_F(FaceTest, TheOffsetPanelShowsEveryOffsetWhole) {
  Win32Dialogs boxesOfForm{"Quillhaven"};
  Form1Window form(boxesOfForm);
  auto* bar = dynamic_cast<Win32StatusBar*>(form.StatusBar1);
  ASSERT_NE(bar, nullptr);
  // The second value is 2^64 - 1, the largest an unsigned 64-bit offset can take, with 20 digits.
  for (const char* offset : {"偏移：2147479848", "偏移：18446744073709551615"}) {
    bar->setPanelText(2, offset);
    // Panel 2 runs from the right edge of panel 1 to its own right edge, and must hold its text
    // with a margin of 6 scaled pixels.
    EXPECT_GE(bar->panelRight(2) - bar->panelRight(1), bar->textWidth(2) + scaled(6)) << offset;
  }
}

// A 5 GiB file's nine offset digits leave the last character column inside the view.
TEST_F(FaceTest, AFiveGibibyteFileNeedsNoSidewaysScroll) {
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  const std::wstring path = std::wstring(folder) + L"quillhaven-five-gib.mrp";
  // CREATE_ALWAYS replaces a file left behind by a run that broke off. Share mode 0 keeps others
  // out, so the handle must be closed before the view opens the file.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "MRPG", 4, &written, nullptr);
  LARGE_INTEGER size;
  // 5 << 30 is 0x140000000, nine hexadecimal digits where offsets below 4 GiB need eight at most.
  size.QuadPart = 5LL << 30;
  // Moving the pointer past the end and setting the end there gives the file its size without
  // writing 5 GiB of data.
  SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
  SetEndOfFile(file);
  CloseHandle(file);
  {
    // The inner block destroys the view before the file is deleted.
    Win32HexView view(frame.window(), Place{384, 0, 641, 409}, context);
    view.LoadHexFile(utf8(path));
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(view.window(), SB_HORZ, &bar);
    // The scroll range includes both ends, so it spans nMax + 1 units, and nothing needs scrolling
    // when one page holds them all.
    EXPECT_LE(bar.nMax + 1, static_cast<int>(bar.nPage)) << "the rows are wider than the view";
  }
  DeleteFileW(path.c_str());
}

}  // namespace
}  // namespace qh::ui::win32
