// The folder window's Qt face, for a look by eye (not a test):
//   folder_look_render <table.png> <editing.png>
// Fills the window's controls from a small table of its own (no folder is
// read: the behaviour is not this program's), sorted by name with two rows
// selected and changed cells marked, and grabs it; then grabs it again with a
// cell editor open. Runs on whatever display Qt finds (e.g. under xvfb-run).
#include <QApplication>
#include <QTest>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "faces/qt/folder_window.h"

namespace {

using Row = std::array<const char*, 12>;

const std::vector<Row> kRows = {
    {"bubble.mrp", "泡泡龙", "bubble", "1001", "80001", "102", "星光工作室", "经典泡泡龙", "218 KB", "正确", "", ""},
    {"chess.mrp", "中国象棋", "chess", "1002", "80002", "110", "棋友", "人机对弈", "96 KB", "正确", "", ""},
    {"fish.MRP", "捕鱼达人", "fish", "1003", "80003", "200", "海之梦", "休闲捕鱼", "512 KB", "已过期", "", ""},
    {"notes.mrp", "记事本", "notes", "1004", "80004", "100", "小工具", "随手记", "12 KB", "为零", "", ""},
    {"qq2009.mrp", "手机QQ", "qq", "1005", "80005", "305", "腾讯", "聊天", "380 KB", "校验中", "", ""},
    {"short.mrp", "短文件", "", "", "", "", "", "", "60 B", "—", "文件太短，缺少头部", ""},
    {"tetris.mrp", "俄罗斯方块", "tetris", "1007", "80007", "101", "方块迷", "消除方块", "44 KB", "正确", "", ""},
    {"weather.mrp", "天气预报", "weather", "1008", "80008", "120", "晴天", "七日天气", "150 KB", "正确", "", "已保存"},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <table.png> <editing.png>\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  qh::ui::qt::QtFolderWindow window;
  const FolderControls& c = window.controls();
  c.window->setCaption("/media/card/mythroad - 文件夹");
  c.FolderLabel->setText("/media/card/mythroad：8 个包，2 个其他文件");
  c.StatusLabel->setText("已读取 8 个包；2 个值已修改，未保存");
  c.OtherList->setColumns({"文件名", "原因"});
  c.OtherList->setRows({{"readme.txt", "不是 MRP 包（开头不是 MRPG）"}, {"cfg.dat", "不是 MRP 包（开头不是 MRPG）"}});

  qh::ui::DataTable& table = *c.PackageTable;
  table.setColumns({{"文件名", 100}, {"显示名称", 90}, {"内部名称", 70}, {"序列号", 55}, {"App ID", 60},
                    {"版本", 45}, {"制作人", 80}, {"应用说明", 100}, {"大小", 60}, {"CRC", 55}, {"问题", 130},
                    {"结果", 60}});
  table.cell = [](std::size_t row, int column) {
    const bool changed = (row == 1 || row == 2) && column == 6;
    const bool typed = row == 6 && column == 1;
    const char* text = changed ? "新作者" : typed ? "方块大师" : kRows.at(row).at(static_cast<std::size_t>(column));
    return qh::ui::TableCell{text, changed || typed};
  };
  table.onEditStart = [](std::size_t, int, qh::ui::TextBox& editor) {
    editor.setText("\xD0\xC7\xB9\xE2");  // 星光
    editor.setMaxBytes(38);
    return true;
  };
  table.setRowCount(kRows.size());
  table.setSortMark(0, true);
  table.setSelectedRows({1, 2});

  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  QTest::qWait(300);
  bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]));
  table.editCell(4, 6);
  QTest::qWait(300);
  saved = window.grab().save(QString::fromLocal8Bit(argv[2])) && saved;
  return saved && table.cellEditor() != nullptr ? 0 : 1;
}
