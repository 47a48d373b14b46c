/*
 * Builds the main window's description as plain data and hands out one shared, read-only copy of
 * it. Small helpers make the menu entries; makeForm1Design then fills in the window, its controls,
 * tab order, menus, status panels and timer, and form1Design keeps the result. Parts refer to each
 * other by name strings, as the tab order and the popup menus do, and form1ControlsFrom uses the
 * same names to find the built controls.
 */
#include "window/form1_design.h"

#include "about/web_addresses.h"
#include "window/form1_shortcuts.h"

namespace {

using qh::ui::ControlDesign;
using qh::ui::ControlKind;
using qh::ui::controlDesign;
using qh::ui::labelDesign;
using qh::ui::FontDesign;
using qh::ui::FormDesign;
using qh::ui::LabelSizing;
using qh::ui::MenuDesign;
using qh::ui::MenuItemDesign;
using qh::ui::Rgb;

constexpr Rgb kMoneyGreen{192, 220, 192};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kRed{255, 0, 0};
const char* const kSansSerif = "MS Sans Serif";



MenuItemDesign item(const char* name, const char* caption) { return {name, caption}; }
// An item that shows its key beside the caption; the key itself reaches the
// window (or the hex view) as a stroke, not through the item.
MenuItemDesign item(const char* name, const char* caption, Form1Command command) {
  // Only the caption gets the key text; the name stays as given, so looking the item up by name is
  // not affected.
  return {name, withShortcut(caption, command)};
}
// A separator is an entry with everything left at its default, so it has no name to look it up by.
MenuItemDesign separator() { return {}; }
// A submenu whose items the form sets while the program runs (ui/menu_list.h).
MenuItemDesign list(const char* name, const char* caption) {
  // The list starts without items of its own; the flag below is what sets it apart from an
  // ordinary item with the same name and caption.
  MenuItemDesign made{name, caption};
  made.list = true;
  return made;
}

FormDesign makeForm1Design() {
  FormDesign f;
  f.name = "Form1";
  f.caption = "Quillhaven （支持拖放打开）";
  f.screenPlace = qh::ui::DesignPlace{284, 214, 0, 0};
  f.clientWidth = 1027;
  f.clientHeight = 428;
  f.background = kMoneyGreen;
  f.font = FontDesign{kSansSerif, 11};
  // Every label of the window stays in the left column: from the labels' margin to the hex view's edge.
  f.labelColumnLeft = 8;
  // The same 384 is the left edge of HexView below; moving one means moving the other.
  f.labelColumnRight = 384;

  // Controls that need more than a kind, name, caption and place are prepared as variables first;
  // the plain ones are written straight into the list below.
  ControlDesign label8 = labelDesign("Label8", "文件：", {30, 16, 41, 17});
  label8.font = FontDesign{kSansSerif, 13, true};
  label8.colour = kBlue;
  ControlDesign label9 = labelDesign("Label9", "", {72, 20, 313, 16});  // the current file path
  label9.colour = kRed;
  label9.sizing = LabelSizing::path;
  ControlDesign edit2 = controlDesign(ControlKind::edit, "Edit2", "", {72, 88, 297, 19});
  edit2.hint = "要替换自带QQ此处输入‘qq2008.mrp’";
  // Labels paint no background of their own, so the notice lies on the window's colour.
  ControlDesign label10 = labelDesign("Label10", "注意", {72, 151, 329, 24});
  // The notice has a strip of its own: it runs from 151 to 175, between Edit3, which ends at 128 +
  // 19 = 147, and Edit4, which starts at 184.
  label10.font = FontDesign{"黑体", kForm1NoticePixels, true};
  label10.colour = kRed;
  label10.sizing = LabelSizing::notice;
  label10.visible = false;
  ControlDesign edit4 = controlDesign(ControlKind::edit, "Edit4", "", {72, 184, 105, 19});
  edit4.hint = "设为‘203103’即可替换自带QQ2008";
  ControlDesign save = controlDesign(ControlKind::button, "InfoSaveBtn", "保存修改", {32, 344, 97, 25});
  // This and the other enabled and visible flags give the start state only. The finished design is
  // const, so later changes are made on the built controls.
  save.enabled = false;
  ControlDesign hexCheck = controlDesign(ControlKind::checkBox, "HexCheck", "Hex 查看", {296, 376, 73, 25});
  hexCheck.font = FontDesign{kSansSerif, 11, false, true};
  hexCheck.colour = kBlue;
  hexCheck.enabled = false;
  // Ends at 384 + 641 = 1025 of the 1027 client width, and at 409 of the 428 height, which leaves
  // 19 at the bottom, where the status bar goes without a place of its own.
  ControlDesign hexView = controlDesign(ControlKind::hexView, "HexView", "", {384, 0, 641, 409});
  hexView.visible = false;
  hexView.popupMenu = "PopupMenu1";

  // The prepared variables are copied into the list here, so a property set on one of them after
  // this point would not reach the design.
  f.controls = {
      label8,
      label9,
      labelDesign("Label1", "显示名：", {8, 48, 48, 13}),
      controlDesign(ControlKind::edit, "Edit1", "", {72, 48, 297, 19}),
      labelDesign("Label2", "内部名：", {8, 88, 48, 13}),
      edit2,
      labelDesign("Label3", "序列号：", {8, 133, 57, 20}),
      controlDesign(ControlKind::edit, "Edit3", "", {72, 128, 297, 19}),
      label10,
      labelDesign("Label6", "App ID：", {8, 185, 57, 20}),
      edit4,
      labelDesign("Label7", "版本 ID：", {200, 189, 57, 20}),
      controlDesign(ControlKind::edit, "Edit5", "", {264, 184, 105, 19}),
      labelDesign("Label4", "制作人：", {8, 229, 57, 20}),
      controlDesign(ControlKind::edit, "Edit6", "", {72, 224, 297, 19}),
      labelDesign("Label5", "应用说明：", {8, 277, 65, 20}),
      controlDesign(ControlKind::memo, "Edit7", "", {72, 256, 297, 73}),
      save,
      controlDesign(ControlKind::button, "openmrp", "打开mrp", {152, 344, 97, 25}),
      controlDesign(ControlKind::button, "backBtn", "退出", {272, 344, 97, 25}),
      controlDesign(ControlKind::button, "ReName1", "重命名为显示名", {32, 376, 121, 25}),
      controlDesign(ControlKind::button, "ReName2", "重命名为内部名", {160, 376, 121, 25}),
      hexCheck,
      hexView,
      controlDesign(ControlKind::statusBar, "StatusBar1", "", {}),
  };
  // Differs from the order on screen: after Edit6 come InfoSaveBtn, backBtn and openmrp, and only
  // then Edit7, although Edit7 lies above those buttons. A new control that takes the focus needs
  // its place here as well as in the list above.
  f.tabOrder = {"Edit1",   "Edit2", "Edit3",   "Edit4",   "Edit5",    "Edit6",   "InfoSaveBtn",
                "backBtn", "openmrp", "Edit7", "ReName1", "ReName2", "HexCheck", "HexView"};

  // Captions carry no "&", so no accelerator letter is added to any item.
  f.mainMenu = {
      {"N1",
       "文件",
       {item("N2", "打开mrp", Form1Command::open), item("OpenFolderItem", "打开文件夹...", Form1Command::openFolder),
        item("PackageContentsItem", "包内容...", Form1Command::packageContents),
        item("FixCrcItem", "修复 CRC", Form1Command::fixCrc), separator(),
        item("PreviousPackageItem", "上一个包", Form1Command::previousPackage),
        item("NextPackageItem", "下一个包", Form1Command::nextPackage), list("RecentFilesList", "最近的文件"),
        separator(), item("N3", "退出")}},
      {"N4", "帮助", {item("N5", "关于"), item("N6", "检查更新")}},
  };
  // Two entries save, N8 in the window's menu and N7 in the hex view's; they share caption and
  // command but need separate names, since each is looked up on its own.
  f.popupMenus = {
      {"PopupMenu2", "", {item("QQ1", "替换自带QQ配置"), item("N8", "保存修改", Form1Command::save)}},
      {"PopupMenu1",
       "",
       {item("N7", "保存修改", Form1Command::save), separator(), item("HexCopyItem", "复制", Form1Command::copy),
        item("HexPasteItem", "粘贴", Form1Command::paste), item("HexSelectAllItem", "全选", Form1Command::selectAll),
        separator(), item("HexFindItem", "查找...", Form1Command::find),
        item("HexFindNextItem", "查找下一个", Form1Command::findNext),
        item("HexGoToItem", "转到偏移...", Form1Command::goTo)}},
  };
  // Must match a name in popupMenus, as must the popupMenu of HexView.
  f.windowMenu = "PopupMenu2";
  f.statusPanels = {
      {130, "作者：Morwenfeld"},
      {300, std::string("更多精彩请访问 ") + qh::about::kWebsiteAddressText},
      {100, "偏移："},
      {100, "数值："},
      {50, ""},  // the start time, written at start-up
  };
  f.timers = {{"Timer1", 2000}};
  return f;
}

}  // namespace

const qh::ui::FormDesign& form1Design() {
  // Built on the first call and kept until the program ends, so callers may hold the reference;
  // C++ makes this initialization run once even when threads call at the same time.
  static const qh::ui::FormDesign design = makeForm1Design();
  return design;
}
