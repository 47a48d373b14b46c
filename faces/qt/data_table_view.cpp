#include "faces/qt/data_table_view.h"

#include <QBrush>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace qh::ui::qt {

void DataTableModel::setHeadings(const QStringList& headings) {
  beginResetModel();
  headings_ = headings;
  endResetModel();
}

void DataTableModel::setRows(int rows) {
  beginResetModel();
  rows_ = rows;
  endResetModel();
}

void DataTableModel::rowsChanged(int first, int last) {
  if (rows_ == 0 || headings_.isEmpty()) return;
  first = std::max(first, 0);
  last = std::min(last, rows_ - 1);
  if (first > last) return;
  emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

QVariant DataTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !cell) return {};
  if (role != Qt::DisplayRole && role != Qt::FontRole && role != Qt::ForegroundRole) return {};
  const TableCell shown = cell(static_cast<std::size_t>(index.row()), index.column());
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromUtf8(shown.text.data(), static_cast<qsizetype>(shown.text.size()));
    case Qt::FontRole:
      if (shown.marked) {
        QFont bold;  // only the weight: the rest stays the view's
        bold.setBold(true);
        return bold;
      }
      return {};
    default:
      return shown.marked ? QVariant(QBrush(markedColour)) : QVariant();
  }
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= headings_.size()) {
    return {};
  }
  return headings_[section];
}

Qt::ItemFlags DataTableModel::flags(const QModelIndex& index) const {
  // Every cell may take an edit; the form says which does when one is asked for.
  return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QWidget* CellEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  return open ? open(parent, index) : nullptr;
}

void CellEditDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
  if (take) take(editor, index);
}

DataTableView::DataTableView(QWidget* parent)
    : QTableView(parent), model_(new DataTableModel(this)), delegate_(new CellEditDelegate(this)) {
  model_->markedColour = palette().color(QPalette::Link);
  setModel(model_);
  setItemDelegate(delegate_);
  setSelectionBehavior(SelectRows);
  setSelectionMode(ExtendedSelection);
  // Edits open only through the owner (double click, F2, editCell), which asks the form.
  setEditTriggers(NoEditTriggers);
  // The form sorts; the view only shows the arrow it is given.
  setSortingEnabled(false);
  // Tab leaves the table for the next control, as in the window's tab order.
  setTabKeyNavigation(false);
  setWordWrap(false);
  setAlternatingRowColors(true);
  verticalHeader()->setVisible(false);
  fitRowHeight();
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setSortIndicatorShown(false);
}

void DataTableView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (event->button() != Qt::LeftButton || !index.isValid()) {
    QTableView::mouseDoubleClickEvent(event);
    return;
  }
  event->accept();
  if (onDoubleClick) onDoubleClick(index);
}

void DataTableView::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && !editing()) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter) {
      event->accept();
      onEnter();
      return;
    }
    if (event->key() == Qt::Key_F2 && onEditKey) {
      event->accept();
      onEditKey();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

void DataTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Tab in an editor takes the edit and stays on the cell: moving on would open
  // the next editor before the owner has heard of this one's end.
  if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
    hint = QAbstractItemDelegate::NoHint;
  }
  QTableView::closeEditor(editor, hint);
  if (onEditorClosed) onEditorClosed();
}

void DataTableView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>&) {
  // Qt would paint the whole viewport anew for a range of rows, asking the
  // form for every cell shown; only the rows that changed need it. The
  // delegate never writes the model's text into an open editor, so there is
  // nothing else to bring up to date.
  if (!topLeft.isValid() || !bottomRight.isValid()) return;
  const int top = rowViewportPosition(topLeft.row());
  const int bottom = rowViewportPosition(bottomRight.row()) + rowHeight(bottomRight.row());
  const QRect rows = QRect(0, top, viewport()->width(), bottom - top).intersected(viewport()->rect());
  if (!rows.isEmpty()) viewport()->update(rows);
}

// One line of text and a little room: the style's default row is twice the
// text's height, and a folder's packages should show as many as fit.
void DataTableView::fitRowHeight() { verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8); }

void DataTableView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) model_->markedColour = palette().color(QPalette::Link);
  if (event->type() == QEvent::FontChange) fitRowHeight();
  QTableView::changeEvent(event);
}

}  // namespace qh::ui::qt
