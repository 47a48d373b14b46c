/*
 * Builds the folder window's description once, as plain data: size, controls with their places,
 * and tab order. Small helpers make the entries, and folderDesign() hands out the one shared
 * result.
 */
#include "window/folder_design.h"

namespace {

using qh::ui::ControlDesign;
using qh::ui::ControlKind;

ControlDesign control(ControlKind kind, const char* name, const char* caption, qh::ui::DesignPlace place) {
  return qh::ui::controlDesign(kind, name, caption, place);
}

// A line whose text is the program's (a folder, counts): it keeps its box and
// can be selected and copied.
ControlDesign line(const char* name, qh::ui::DesignPlace place) {
  ControlDesign c = qh::ui::labelDesign(name, "", place);
  c.fixedSize = c.selectable = true;
  return c;
}

qh::ui::FormDesign makeFolderDesign() {
  qh::ui::FormDesign f;
  f.name = "FolderForm";
  f.caption = "文件夹";
  f.clientWidth = 960;
  f.clientHeight = 600;
  f.fixedBorder = false;
  f.labelColumnLeft = 0;
  // Reads clientWidth, so it must come after that is set.
  f.labelColumnRight = f.clientWidth;
  // Full-width controls keep 12 pixels free on both sides: 12 + 936 = 948 of 960. A change of
  // clientWidth needs these places changed as well.
  f.controls = {
      line("FolderLabel", {12, 10, 936, 20}),
      qh::ui::labelDesign("FilterLabel", "筛选：", {12, 40, 44, 17}),
      control(ControlKind::edit, "FilterBox", "", {58, 37, 300, 22}),
      control(ControlKind::button, "SetFieldButton", "设置字段...", {526, 35, 100, 25}),
      control(ControlKind::button, "FixCrcButton", "修复 CRC", {632, 35, 100, 25}),
      control(ControlKind::button, "ReloadButton", "重新读取", {738, 35, 100, 25}),
      control(ControlKind::button, "SaveButton", "保存", {848, 35, 100, 25}),
      control(ControlKind::dataTable, "PackageTable", "", {12, 68, 936, 384}),
      qh::ui::labelDesign("OthersLabel", "其他文件：", {12, 460, 80, 17}),
      control(ControlKind::listTable, "OtherList", "", {12, 480, 936, 84}),
      line("StatusLabel", {12, 572, 936, 20}),
  };
  // Names must match the controls above; the table follows the filter directly, ahead of the
  // buttons drawn over it.
  f.tabOrder = {"FilterBox", "PackageTable", "SetFieldButton", "FixCrcButton", "ReloadButton", "SaveButton", "OtherList"};
  return f;
}

}  // namespace

const qh::ui::FormDesign& folderDesign() {
  // Made at the first call; later calls return the same object.
  static const qh::ui::FormDesign design = makeFolderDesign();
  return design;
}
