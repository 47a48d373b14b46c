// The folder window of the Win32 face as a user sees it, filled by a small
// table of its own (the form is not part of this picture): a few packages, a
// changed value marked, rows selected, the sort arrow, the other files and
// the status line. Shows it until closed, or for SECONDS; `--edit` opens the
// cell editor on a value with Chinese typed into it. Take the picture with
// `import -window` on the window named "文件夹 - ...".
// Usage: folder_look.exe [SECONDS] [--edit]
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "faces/fake/recording_dialogs.h"
#include "faces/win32/folder_window.h"
#include "faces/win32/top_window.h"

using namespace qh::ui;

namespace {

struct Package {
  std::vector<std::string> values;
};

const std::vector<TableColumn> kColumns = {
    {"文件名", 110}, {"显示名", 90}, {"内部名", 80}, {"序列号", 70}, {"App ID", 60}, {"版本", 45},
    {"制作人", 80},  {"应用说明", 120}, {"大小", 70},  {"CRC", 60},    {"问题", 90},  {"结果", 70}};

const std::vector<Package> kPackages = {
    {{"qq2009.mrp", "手机QQ", "mobileqq", "QQ2009", "10001", "301", "腾讯", "手机上的QQ", "412,318", "正确", "", ""}},
    {{"tetris.mrp", "俄罗斯方块", "tetris", "GAME01", "20417", "12", "小明", "经典益智游戏", "86,204", "正确", "",
      ""}},
    {{"reader.mrp", "电子书", "ebook", "EBOOK", "30002", "5", "书虫工作室", "读 TXT 与 UMD", "154,880", "已过期",
      "", ""}},
    {{"weather.mrp", "天气预报", "weather", "WTHR", "40100", "7", "晴天", "每日天气", "61,322", "校验中", "", ""}},
    {{"short.mrp", "", "", "", "", "", "", "", "120", "无", "文件太短：缺少 4 个值", ""}},
    {{"snake.MRP", "贪吃蛇", "snake", "GAME02", "20418", "3", "小明", "", "40,116", "为零", "", "已保存"}},
};

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  int seconds = 0;
  bool edit = false;
  for (int i = 1; i < argc; ++i) {
    if (std::wstring(argv[i]) == L"--edit") {
      edit = true;
    } else {
      seconds = _wtoi(argv[i]);
    }
  }
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES |
                                                                       ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);

  RecordingDialogs dialogs;
  win32::FolderWindow32 folder(nullptr, dialogs);
  const FolderControls& c = folder.controls();
  c.window->setCaption("文件夹 - D:\\mythroad\\game");
  c.FolderLabel->setText("D:\\mythroad\\game：6 个包，2 个其他文件");
  c.StatusLabel->setText("已读取 6 个包；1 处修改未保存");
  c.OtherList->setColumns({"文件名", "原因"});
  c.OtherList->setRows({{"readme.txt", "不是 MRP 包（开头不是 MRPG）"}, {"save.dat", "不是 MRP 包（开头不是 MRPG）"}});

  std::vector<Package> rows = kPackages;
  rows[1].values[6] = "小明工作室";  // changed, not saved yet
  DataTable& table = *c.PackageTable;
  table.setColumns(kColumns);
  table.cell = [&](std::size_t row, int column) {
    return TableCell{rows.at(row).values.at(static_cast<std::size_t>(column)), row == 1 && column == 6};
  };
  table.onEditStart = [&](std::size_t row, int column, TextBox& editor) {
    editor.setMaxBytes(38);
    editor.setText(rows.at(row).values.at(static_cast<std::size_t>(column)) == "" ? "" : "Xiao Ming");
    return column == 6;
  };
  table.setRowCount(rows.size());
  table.setSortMark(0, true);
  table.setSelectedRows({2, 3});
  folder.show();
  table.setFocus();  // the selection as the user sees it while working in the table
  if (edit) {
    table.editCell(3, 6);
    if (HWND box = GetFocus()) {
      SendMessageW(box, EM_SETSEL, 0, -1);
      for (wchar_t unit : std::wstring(L"晴天工作室")) SendMessageW(box, WM_CHAR, unit, 1);
    }
  }
  if (seconds > 0) SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && message.hwnd == nullptr) break;
    if (win32::TopWindow::translateKeyOfAny(message)) continue;
    if (win32::TopWindow::dialogMessageOfAny(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    if (!folder.isShown()) break;
  }
  return 0;
}
