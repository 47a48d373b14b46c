/*
 * Finds a form's parts by name in linear scans, the first match winning; returned references point
 * into the form's vectors and dangle once those reallocate.
 */
#include "ui/form_design.h"

#include <algorithm>
#include <stdexcept>

namespace qh::ui {

const ControlDesign& FormDesign::control(std::string_view controlName) const {
  for (const ControlDesign& c : controls)
    if (c.name == controlName) return c;
  throw std::out_of_range(name + " has no control " + std::string(controlName));
}

const MenuDesign& FormDesign::popupMenu(std::string_view menuName) const {
  for (const MenuDesign& m : popupMenus)
    if (m.name == menuName) return m;
  throw std::out_of_range(name + " has no menu " + std::string(menuName));
}

// An unknown name gives false here, where the other lookups throw.
bool FormDesign::inTabOrder(std::string_view controlName) const {
  return std::find(tabOrder.begin(), tabOrder.end(), controlName) != tabOrder.end();
}

}  // namespace qh::ui
