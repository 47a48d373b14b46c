#pragma once
// The main window described once: every control of TForm1 by its designer
// name, at its place, in its font and colour and start state; its tab order,
// menus, status panels and timer. Each face builds the window from this.

#include "ui/form_design.h"

// The notice label's designed font height; a long notice takes a smaller one.
inline constexpr int kForm1NoticePixels = 21;

const qh::ui::FormDesign& form1Design();
