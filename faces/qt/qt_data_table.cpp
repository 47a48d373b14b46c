/*
 * Ties a DataTableView, its model and its cell delegate to the table's events and carries an edit
 * through its stages. editCell asks the view for an editor, which openEditor makes if onEditStart
 * agrees; a commit only stores the text in taken_, and editorClosed later passes it to onEditDone.
 * New columns or a new row count drop an open edit first. The hooks put into the view hold this
 * object, so the destructor takes them all out again.
 */
#include "faces/qt/qt_data_table.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>

#include <algorithm>
#include <climits>

namespace qh::ui::qt {

QtDataTable::QtDataTable(DataTableView* view) : QtControl<DataTable>(view), view_(view) {
  DataTableModel* model = view_->tableModel();
  // The model asks here for each cell; while the form has set no cell function, cells are empty.
  model->cell = [this](std::size_t row, int column) { return cell ? cell(row, column) : TableCell{}; };
  CellEditDelegate* delegate = view_->cellDelegate();
  delegate->open = [this](QWidget* parent, const QModelIndex& index) { return openEditor(parent, index); };
  delegate->take = [this](QWidget* editor, const QModelIndex&) {
    // Text counts only from the editor now open. Its place is the one noted in openEditor, and
    // nothing is reported until the editor has closed.
    if (editor_ && editor == editorWidget_) taken_ = Taken{editRow_, editColumn_, editor_->text()};
  };
  view_->onEditorClosed = [this] { editorClosed(); };
  view_->onDoubleClick = [this](const QModelIndex& index) {
    const auto row = static_cast<std::size_t>(index.row());
    editCell(row, index.column());
    // Editing comes first: the row is activated only if the cell took no edit, which shows in
    // editor_ still being null.
    if (!editor_ && onActivate) onActivate(row);
  };
  view_->onEnter = [this] {
    const QModelIndex current = view_->currentIndex();
    if (current.isValid() && onActivate) onActivate(static_cast<std::size_t>(current.row()));
  };
  view_->onEditKey = [this] {
    const QModelIndex current = view_->currentIndex();
    if (current.isValid()) editCell(static_cast<std::size_t>(current.row()), current.column());
  };
  connections_.push_back(QObject::connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, view_.data(), [this](int column) {
    if (onHeadingClick) onHeadingClick(column);
    // The header flips its own arrow on a click; the arrow is the form's to set.
    showSortMark();
  }));
  connections_.push_back(QObject::connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, view_.data(), [this] {
    if (onSelectionChange) onSelectionChange();
  }));
}

QtDataTable::~QtDataTable() {
  // The view went first and took its hooks and connections with it.
  if (!view_) return;
  // Cleared before the edit is dropped, so that closing the editor cannot call into a form that
  // may be going too.
  onEditDone = nullptr;
  endEdit(false);
  // The view is the context of these connections, so they would not end with this object by
  // themselves.
  for (const QMetaObject::Connection& connection : connections_) QObject::disconnect(connection);
  view_->tableModel()->cell = nullptr;
  view_->cellDelegate()->open = nullptr;
  view_->cellDelegate()->take = nullptr;
  view_->onEditorClosed = nullptr;
  view_->onDoubleClick = nullptr;
  view_->onEnter = nullptr;
  view_->onEditKey = nullptr;
}

void QtDataTable::setColumns(const std::vector<TableColumn>& columns) {
  endEdit(false);
  QStringList headings;
  for (const TableColumn& column : columns) {
    headings << QString::fromUtf8(column.heading.data(), static_cast<qsizetype>(column.heading.size()));
  }
  view_->tableModel()->setHeadings(headings);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // A width of zero or less leaves the section as the header has it.
    if (columns[i].width > 0) view_->horizontalHeader()->resizeSection(static_cast<int>(i), columns[i].width);
  }
  // The number of columns may have changed, and with it whether the marked column exists.
  showSortMark();
}

void QtDataTable::setRowCount(std::size_t rows) {
  endEdit(false);
  // Has to be read before setRows, which empties the selection.
  const bool hadSelection = view_->selectionModel()->hasSelection();
  // Qt counts rows in int, so larger counts are cut to INT_MAX.
  view_->tableModel()->setRows(static_cast<int>(std::min<std::size_t>(rows, INT_MAX)));
  // A reset clears the selection without a word; the form hears of it as of any other change.
  if (hadSelection && onSelectionChange) onSelectionChange();
}

std::size_t QtDataTable::rowCount() const { return static_cast<std::size_t>(view_->tableModel()->rowCount()); }

void QtDataTable::rowsChanged(std::size_t first, std::size_t last) {
  const std::size_t rows = rowCount();
  // Both ends are inclusive. With 10 rows, 8 to 20 is cut to 8 to 9, and 12 to 15 is ignored. An
  // empty table returns here too, so rows - 1 below cannot wrap round.
  if (first >= rows || first > last) return;
  view_->tableModel()->rowsChanged(static_cast<int>(first), static_cast<int>(std::min(last, rows - 1)));
}

std::vector<std::size_t> QtDataTable::selectedRows() const {
  std::vector<std::size_t> rows;
  for (const QItemSelectionRange& range : view_->selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(static_cast<std::size_t>(row));
  }
  // Ranges come in no set order and several may touch one row; the result has each row once,
  // ascending.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

// Rows out of range and duplicates are dropped. In a table of 50 rows, 7, 3, 4, 4, 99 becomes 3,
// 4, 7 and is selected as two ranges, 3 to 4 and 7 alone. An empty list clears the selection.
void QtDataTable::setSelectedRows(const std::vector<std::size_t>& wanted) {
  DataTableModel* model = view_->tableModel();
  const int lastColumn = model->columnCount() - 1;
  std::vector<std::size_t> rows;
  for (std::size_t row : wanted) {
    if (row < rowCount()) rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  QItemSelection selection;
  if (lastColumn >= 0) {
    // One range per run of rows, so ten thousand rows selected are one range.
    for (std::size_t i = 0; i < rows.size();) {
      std::size_t end = i;
      while (end + 1 < rows.size() && rows[end + 1] == rows[end] + 1) ++end;
      selection.select(model->index(static_cast<int>(rows[i]), 0), model->index(static_cast<int>(rows[end]), lastColumn));
      i = end + 1;
    }
  }
  QItemSelectionModel* selectionModel = view_->selectionModel();
  if (!rows.empty()) {
    // Keeps the current column; with no current cell the column is -1, which becomes 0. NoUpdate
    // moves the current cell without touching the selection, which is replaced in one step below.
    const int column = std::max(view_->currentIndex().column(), 0);
    selectionModel->setCurrentIndex(model->index(static_cast<int>(rows.front()), column), QItemSelectionModel::NoUpdate);
  }
  selectionModel->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void QtDataTable::setSortMark(int column, bool ascending) {
  sortColumn_ = column;
  sortAscending_ = ascending;
  showSortMark();
}

void QtDataTable::showSortMark() {
  QHeaderView* header = view_->horizontalHeader();
  // A column outside the table hides the arrow, but sortColumn_ keeps it, so the arrow appears
  // once there are enough columns.
  const bool shown = sortColumn_ >= 0 && sortColumn_ < view_->tableModel()->columnCount();
  header->setSortIndicatorShown(shown);
  header->setSortIndicator(shown ? sortColumn_ : -1, sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void QtDataTable::editCell(std::size_t row, int column) {
  DataTableModel* model = view_->tableModel();
  if (row >= rowCount() || column < 0 || column >= model->columnCount()) return;
  endEdit(true);  // as leaving that cell for this one would
  const QModelIndex index = model->index(static_cast<int>(row), column);
  view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  view_->scrollTo(index);
  view_->openEditor(index);
}

QWidget* QtDataTable::openEditor(QWidget* parent, const QModelIndex& index) {
  auto box = std::make_unique<GbkLineEdit>(parent);
  box->setFrame(false);
  // Made after the box, so it goes first when the cell takes no edit.
  auto adapter = std::make_unique<QtTextBox<GbkLineEdit>>(box.get());
  const auto row = static_cast<std::size_t>(index.row());
  // The form gets the box before the view does, so it can fill it and set its limits; a refusal
  // destroys both and the null tells that there is no edit.
  if (!onEditStart || !onEditStart(row, index.column(), *adapter)) return nullptr;
  editRow_ = row;
  editColumn_ = index.column();
  // Nothing taken yet: an editor closed without a commit then reports no edit.
  taken_.reset();
  editorWidget_ = box.get();
  editor_ = std::move(adapter);
  if (onEditorMade) onEditorMade(box.get());
  return box.release();  // the view's now
}

void QtDataTable::endEdit(bool take) {
  if (!editorWidget_) return;
  CellEditDelegate* delegate = view_->cellDelegate();
  QWidget* editor = editorWidget_;
  // The commit must come before the close, since editorClosed looks for the text in taken_.
  // Without it taken_ stays empty and onEditDone is not called.
  if (take) emit delegate->commitData(editor);
  emit delegate->closeEditor(editor, take ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
}

// The view has let the editor go: the form hears of the edit only now, so that
// whatever it does to the table (sorting, new rows) finds no editor open.
void QtDataTable::editorClosed() {
  editor_.reset();
  editorWidget_ = nullptr;
  // Moved to a local before the call, because onEditDone may open the next editor and so use these
  // members again. A moved-from optional still holds a value, hence the reset.
  std::optional<Taken> taken = std::move(taken_);
  taken_.reset();
  if (taken && onEditDone) onEditDone(taken->row, taken->column, taken->gbk);
}

}  // namespace qh::ui::qt
