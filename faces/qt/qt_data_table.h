#pragma once
// The Qt face of the virtual table (ui/data_table.h) over a DataTableView: the
// form gives each cell's text as it is painted, sorts, and decides every edit;
// this only turns the view's clicks and keys into the table's events. The cell
// editor is the window's own GBK box, held to the byte limit and key rule the
// form gives it.

#include <QPointer>

#include <memory>
#include <optional>
#include <string>

#include "faces/qt/data_table_view.h"
#include "faces/qt/gbk_line_edit.h"
#include "faces/qt/qt_controls.h"
#include "ui/data_table.h"

namespace qh::ui::qt {

class QtDataTable : public QtControl<DataTable> {
 public:
  explicit QtDataTable(DataTableView* view);
  // The view may outlive this (its window's builder goes first): an open edit
  // is dropped and the view calls nothing here any more.
  ~QtDataTable() override;
  QtDataTable(const QtDataTable&) = delete;
  QtDataTable& operator=(const QtDataTable&) = delete;

  void setColumns(const std::vector<TableColumn>& columns) override;
  void setRowCount(std::size_t rows) override;
  std::size_t rowCount() const override;
  void rowsChanged(std::size_t first, std::size_t last) override;
  std::vector<std::size_t> selectedRows() const override;
  void setSelectedRows(const std::vector<std::size_t>& rows) override;
  void setSortMark(int column, bool ascending) override;
  void editCell(std::size_t row, int column) override;
  TextBox* cellEditor() override { return editor_.get(); }
  void endEdit(bool take) override;

  // Each cell editor as it is made, for the window's own keys.
  std::function<void(GbkLineEdit* editor)> onEditorMade;

 private:
  struct Taken {
    std::size_t row;
    int column;
    std::string gbk;
  };

  QWidget* openEditor(QWidget* parent, const QModelIndex& index);
  void editorClosed();
  void showSortMark();

  QPointer<DataTableView> view_;
  std::vector<QMetaObject::Connection> connections_;
  QPointer<GbkLineEdit> editorWidget_;
  std::unique_ptr<QtTextBox<GbkLineEdit>> editor_;
  std::size_t editRow_ = 0;
  int editColumn_ = 0;
  std::optional<Taken> taken_;
  int sortColumn_ = -1;
  bool sortAscending_ = true;
};

}  // namespace qh::ui::qt
