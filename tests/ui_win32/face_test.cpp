// The Win32 face's own machinery on real windows: tasks handed to the window's
// thread, waits with their progress box, and the package contents window's list.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/testing/recording_dialogs.h"
#include "platform/ui/win32/package_contents_window.h"
#include "platform/ui/win32/top_window.h"
#include "platform/ui/win32/win32_desktop.h"
#include "platform/ui/win32/win32_dialogs.h"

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
    // Sleeps until a message arrives, but at most 10 ms, so a condition that changes without any
    // message is still noticed and the loop does not spin.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  // Asked once more, so a condition met in the last round counts even if the deadline has passed.
  return done();
}

// Two kinds of dialogs are at work here: `dialogs` only records and reaches the frame through the
// context, while `boxes` puts real boxes on screen, owned by the frame.
class FaceTest : public ::testing::Test {
 protected:
  // Members are built in the order declared, so the recorder must stay ahead of the context, and
  // the context ahead of the frame that takes it.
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

  RecordingDialogs dialogs;
  FaceContext context;
  TopWindow frame;
  Win32Desktop desktop;
  Win32Dialogs boxes{"Quillhaven"};
};

// The counters and lists need no lock because the tasks are meant to run on this thread alone;
// only `offThread`, which counts the tasks that break this, is atomic.
TEST_F(FaceTest, TasksFromOtherThreadsRunOnTheWindowThreadInTheOrderPosted) {
  constexpr int kPosters = 3, kTasks = 200;
  const DWORD windowThread = GetCurrentThreadId();
  std::vector<std::vector<int>> ran(kPosters);
  std::atomic<int> offThread{0};
  int count = 0;
  std::vector<std::thread> posters;
  for (int p = 0; p < kPosters; ++p) {
    posters.emplace_back([&, p] {
      for (int i = 0; i < kTasks; ++i) {
        // The poster and the number are copied because the loop has moved on by the time the task
        // runs.
        desktop.runOnWindowThread([&, p, i] {
          if (GetCurrentThreadId() != windowThread) ++offThread;
          ran[static_cast<std::size_t>(p)].push_back(i);
          ++count;
        });
      }
    });
  }
  // No messages are pumped during the join, so posting must not wait for the task to run; if it
  // did, this would hang.
  for (std::thread& poster : posters) poster.join();
  ASSERT_TRUE(pumpUntil([&] { return count == kPosters * kTasks; })) << count << " tasks ran";
  EXPECT_EQ(offThread, 0);
  std::vector<int> inOrder(kTasks);
  for (int i = 0; i < kTasks; ++i) inOrder[static_cast<std::size_t>(i)] = i;
  // Order is promised per poster only. Tasks of different posters may interleave freely, so each
  // list is compared by itself.
  for (const std::vector<int>& one : ran) EXPECT_EQ(one, inOrder);
}

TEST_F(FaceTest, ATaskThatFailsGoesToTheErrorBoxAndTheNextTaskStillRuns) {
  bool nextRan = false;
  // The exception must be caught around this one task: if it escaped into the message loop, the
  // task queued after it would not run.
  desktop.runOnWindowThread([] { throw std::runtime_error("Die Arbeit schlug fehl"); });
  desktop.runOnWindowThread([&] { nextRan = true; });
  ASSERT_TRUE(pumpUntil([&] { return nextRan; }));
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_NE(dialogs.errors[0].find("Die Arbeit schlug fehl"), std::string::npos);
}

// The progress box of a wait, if one is on screen.
HWND waitBox() { return FindWindowW(L"QuillhavenProgress", nullptr); }

// The two times exclude each other: the worker looks at the closing time only when the end time is
// negative.
struct WaitCase {
  const char* name;
  int endsAfterMs;      // when another thread hands the end over through the window's queue; -1: never
  int closesBoxAfterMs; // when the box is closed (as 取消 or its close box do); -1: never
  bool answer;
  bool boxShown;
};

class WaitTest : public FaceTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, TheBoxShowsOnlyForALongWaitAndItsAnswerFollowsTheUser) {
  const WaitCase& c = GetParam();
  bool ended = false, sawBox = false;
  // The worker touches neither `ended` nor the box itself. Both go through the window's queue, so
  // they also prove that the wait keeps handling messages while it blocks its caller.
  std::thread worker([&] {
    if (c.endsAfterMs >= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(c.endsAfterMs));
      desktop.runOnWindowThread([&] { ended = true; });
    } else if (c.closesBoxAfterMs >= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(c.closesBoxAfterMs));
      desktop.runOnWindowThread([] {
        if (HWND box = waitBox()) PostMessageW(box, WM_CLOSE, 0, 0);
      });
    }
  });
  // Lets the end arrive before the wait starts, so its first look at `finished` already says yes
  // and no box may appear.
  if (c.endsAfterMs == 0) pumpUntil([&] { return ended; });
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  Wait wait;
  wait.text = "正在校验 CRC…";
  // This also serves as the observer, looking for the box each time the wait asks whether it is
  // over. The deadline ends a wait that would otherwise hang the test, and the check after it then
  // reports the failure.
  wait.finished = [&] {
    sawBox = sawBox || waitBox() != nullptr;
    return ended || Clock::now() > deadline;
  };
  wait.done = [] { return std::uint64_t{1}; };
  wait.total = [] { return std::uint64_t{2}; };
  const bool answer = boxes.waitFor(wait);
  worker.join();
  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(sawBox, c.boxShown);
  EXPECT_LT(Clock::now(), deadline) << "the wait did not end as it should have";
  // FindWindowW finds hidden windows as well, so null here means the box was destroyed and not
  // merely hidden.
  EXPECT_EQ(waitBox(), nullptr) << "the box stays after the wait";
  EXPECT_FALSE(boxes.questionOpen());
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitTest,
                         ::testing::Values(WaitCase{"OverAtOnce", 0, -1, true, false},
                                           // ended by a task only the box's own message loop runs
                                           WaitCase{"EndsWhileTheBoxShows", 600, -1, true, true},
                                           WaitCase{"BoxClosed", -1, 600, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The row travels in the message's WPARAM and the column in iSubItem. The list copies the text
// into the buffer, which holds 127 characters and the terminator; a longer text is cut.
std::wstring cellText(HWND list, int row, int column) {
  wchar_t buffer[128] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = 128;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

// The mask limits the change to the selected bit of this one row, leaving its focus state and the
// other rows as they are.
void select(HWND list, int row) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED;
  item.state = LVIS_SELECTED;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

TEST_F(FaceTest, TheEntryListShowsItsRowsAndGivesEverySelectedRowInOrder) {
  // The list view class has to be registered before the window that creates such a control.
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);
  PackageContentsWindow32 window(frame.window(), dialogs);
  // The controls hand out a general table; the cast gets at the Win32 one, whose window handle the
  // messages below need.
  auto* table = dynamic_cast<Win32ListTable*>(window.controls().EntryList);
  ASSERT_NE(table, nullptr);
  table->setColumns({"名称", "偏移", "gzip"});
  table->setRows({{"start.mr", "240", "是"}, {"图标.bmp", "4096", "否"}, {"cfunction.ext", "8192", "是"}});
  EXPECT_EQ(SendMessageW(table->window(), LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(cellText(table->window(), 1, 0), L"图标.bmp");
  EXPECT_EQ(cellText(table->window(), 2, 1), L"8192");

  select(table->window(), 2);
  select(table->window(), 0);  // a second selection keeps the first
  // Row 2 was selected before row 0, yet the answer is in row order, not in the order of
  // selection.
  EXPECT_EQ(table->selectedRows(), (std::vector<std::size_t>{0, 2}));

  table->setRows({{"a.mr", "240", "否"}});
  // Row 0 was selected and exists again after the refill, but the new row must not inherit the old
  // selection.
  EXPECT_TRUE(table->selectedRows().empty());
}

}  // namespace
}  // namespace qh::ui::win32
