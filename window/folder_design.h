#pragma once
// The folder window described once: the folder line, the filter and the
// commands above the table of packages, the other files below it, and the
// status line. Resizable; centred over the main window.

#include "ui/form_design.h"

const qh::ui::FormDesign& folderDesign();
