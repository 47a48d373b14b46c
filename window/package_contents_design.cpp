/*
 * Describes the package contents window as data: a local builder fills in the controls, and one
 * shared copy is handed out.
 */
#include "window/package_contents_design.h"

namespace {

using qh::ui::ControlDesign;
using qh::ui::ControlKind;

ControlDesign control(ControlKind kind, const char* name, const char* caption, qh::ui::DesignPlace place) {
  ControlDesign c = qh::ui::controlDesign(kind, name, caption, place);
  // The lines wrap inside their boxes, and their texts can be selected and copied.
  c.fixedSize = c.selectable = kind == ControlKind::label;
  return c;
}

qh::ui::FormDesign makePackageContentsDesign() {
  qh::ui::FormDesign f;
  f.name = "PackageContents";
  f.caption = "包内容";
  f.clientWidth = 560;
  f.clientHeight = 400;
  f.fixedBorder = false;
  f.labelColumnLeft = 0;
  f.labelColumnRight = f.clientWidth;
  // Places are left, top, width, height: 12 + 536 leaves a margin of 12 in the width of 560, and
  // the button ends there too (448 + 100 = 548).
  f.controls = {
      control(ControlKind::label, "PackageLabel", "", {12, 10, 536, 32}),
      control(ControlKind::listTable, "EntryList", "", {12, 46, 536, 250}),
      control(ControlKind::label, "ProblemsLabel", "", {12, 302, 536, 52}),
      control(ControlKind::button, "ExtractButton", "解压到...", {448, 362, 100, 25}),
  };
  // These repeat the control names above, so a rename must change both.
  f.tabOrder = {"EntryList", "ExtractButton"};
  return f;
}

}  // namespace

const qh::ui::FormDesign& packageContentsDesign() {
  // Built on the first call; the reference stays valid until the program exits.
  static const qh::ui::FormDesign design = makePackageContentsDesign();
  return design;
}
