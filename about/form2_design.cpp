/*
 * Builds the About window's layout as plain data, once, and hands out the same read-only object on
 * every call.
 */
#include "about/form2_design.h"

#include "about/web_addresses.h"

#ifndef QH_VERSION_TEXT
// Must stay a string literal: Label2's caption joins it to "Quillhaven " at compile time, giving
// "Quillhaven unknown" here.
#define QH_VERSION_TEXT "unknown"
#endif

namespace {

using qh::ui::ControlDesign;
using qh::ui::ControlKind;
using qh::ui::controlDesign;
using qh::ui::labelDesign;


qh::ui::FormDesign makeForm2Design() {
  qh::ui::FormDesign f;
  f.name = "Form2";
  f.caption = "关于...";
  f.screenPlace = qh::ui::DesignPlace{668, 573, 0, 0};
  f.clientWidth = 324;
  f.clientHeight = 198;
  f.background = qh::ui::Rgb{240, 240, 240};  // the button face colour
  f.font = qh::ui::FontDesign{"MS Sans Serif", 11};
  f.labelColumnLeft = 0;
  f.labelColumnRight = f.clientWidth;

  ControlDesign image = labelDesign("Image1", "", {16, 32, 105, 137});
  // labelDesign supplies the name and box; changing the kind afterwards makes the entry a picture,
  // so its text stays empty.
  image.kind = ControlKind::picture;
  // One-line labels size themselves to their text; the wrapped one keeps its designed box.
  ControlDesign features = labelDesign("Label6",
                                 "功能简介：1.真正智能化编辑mrp各个参数，确保手机流畅运行。"
                                 "2.可以一键修改为替换内置QQ，单击右键‘替换自带QQ配置’。",
                                 {144, 88, 169, 65});
  // Boxes are left, top, width, height: this one ends at 144 + 169 = 313, inside the 324 client
  // width, and at 88 + 65 = 153, above Label4's 160.
  features.colour = qh::ui::Rgb{255, 0, 0};
  features.fixedSize = true;
  ControlDesign address = labelDesign("Label5", qh::about::kWebsiteAddressText, {160, 176, 89, 17});
  address.colour = qh::ui::Rgb{0, 0, 255};
  address.doubleClicks = true;
  f.controls = {
      image,
      labelDesign("Label2", "Quillhaven " QH_VERSION_TEXT, {144, 16, 137, 17}),
      labelDesign("Label1", "作者：Morwenfeld", {144, 40, 113, 17}),
      labelDesign("Label3", "Morwenfeld 出品", {144, 64, 89, 17}),
      features,
      labelDesign("Label4", "欢迎访问我们的网站：", {144, 160, 113, 17}),
      address,
  };
  return f;
}

}  // namespace

// Built on the first call; the reference stays valid until static objects are destroyed at exit.
const qh::ui::FormDesign& form2Design() {
  static const qh::ui::FormDesign design = makeForm2Design();
  return design;
}
