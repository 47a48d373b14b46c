#pragma once
// The package contents window described once: the package line, the entry
// list, the problems and 解压到..., centred over the main window.

#include "ui/form_design.h"

const qh::ui::FormDesign& packageContentsDesign();
