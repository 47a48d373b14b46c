#pragma once
// The common controls' list view as both tables of the face use it: report
// view, whole rows selected, any number of them, the selection shown when the
// list has no focus, grid lines, drawn without flicker.

#include <windows.h>

#include <cstddef>
#include <vector>

#include "faces/win32/face_context.h"

namespace qh::ui::win32 {

// A report list view in `parent` at its designed place; `style` adds its own
// styles (LVS_OWNERDATA for a virtual list).
HWND createReportList(HWND parent, Place place, HFONT font, DWORD style = 0);

// The selected rows of a report list, ascending.
std::vector<std::size_t> selectedListRows(HWND list);

}  // namespace qh::ui::win32
