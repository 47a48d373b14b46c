#pragma once
// A table of many rows whose texts the form gives when the face shows them, so
// that ten thousand rows cost no more than the rows on screen: the user sorts by
// a heading, selects any number of rows, edits a cell in place in a GBK box
// under the form's byte limit and key rule, and activates a row. Texts are UTF-8.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ui/controls.h"

namespace qh::ui {

struct TableColumn {
  std::string heading;
  int width = 0;  // designed pixels
};

struct TableCell {
  std::string text;     // on one line
  bool marked = false;  // shown apart, e.g. a value changed and not saved yet
};

class DataTable : public Control {
 public:
  virtual void setColumns(const std::vector<TableColumn>& columns) = 0;
  // How many rows there are now; their texts come from `cell` as they are
  // shown. Clears the selection and ends an open edit without taking it.
  virtual void setRowCount(std::size_t rows) = 0;
  virtual std::size_t rowCount() const = 0;
  // The texts of rows first..last (inclusive) changed: those shown are painted anew.
  virtual void rowsChanged(std::size_t first, std::size_t last) = 0;
  // The selected rows, ascending.
  virtual std::vector<std::size_t> selectedRows() const = 0;
  virtual void setSelectedRows(const std::vector<std::size_t>& rows) = 0;
  // The arrow in a column's heading; -1: none.
  virtual void setSortMark(int column, bool ascending) = 0;
  // Opens the cell editor as the user does (a double click on the cell, F2 on
  // the current cell): onEditStart decides whether it opens and fills it.
  virtual void editCell(std::size_t row, int column) = 0;
  // The open editor, nullptr when none: a one-line GBK box.
  virtual TextBox* cellEditor() = 0;
  // Ends the open edit as Enter or leaving the cell does (`take`), or as Escape does.
  virtual void endEdit(bool take) = 0;

  std::function<TableCell(std::size_t row, int column)> cell;
  std::function<void(int column)> onHeadingClick;
  // A double click on a cell that takes no edit, or Enter on a row outside an edit.
  std::function<void(std::size_t row)> onActivate;
  // Whether the cell takes an edit; when it does, the form sets the editor's
  // text (GBK), byte limit and key rule before it is shown.
  std::function<bool(std::size_t row, int column, TextBox& editor)> onEditStart;
  // The edit was taken with the editor's text (GBK); not called for Escape.
  std::function<void(std::size_t row, int column, const std::string& gbk)> onEditDone;
  std::function<void()> onSelectionChange;
};

}  // namespace qh::ui
