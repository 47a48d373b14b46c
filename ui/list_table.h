#pragma once
// A list of rows under column headings from which the user selects any number
// of rows, e.g. a package's entries. Texts are UTF-8.

#include <cstddef>
#include <string>
#include <vector>

#include "ui/controls.h"

namespace qh::ui {

class ListTable : public Control {
 public:
  virtual void setColumns(const std::vector<std::string>& headings) = 0;
  // Replaces every row; the selection is cleared.
  virtual void setRows(const std::vector<std::vector<std::string>>& rows) = 0;
  // The selected rows' indices, in ascending order.
  virtual std::vector<std::size_t> selectedRows() const = 0;
};

}  // namespace qh::ui
