#pragma once
// The Qt widgets of a virtual table (ui/data_table.h): a model that asks for a
// cell's text only when the view paints it, a view that leaves sorting and
// activation to its owner, and a delegate whose cell editor its owner makes
// and takes. No rule of the form lives here.

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

#include <cstddef>
#include <functional>

#include "ui/data_table.h"

namespace qh::ui::qt {

class DataTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit DataTableModel(QObject* parent) : QAbstractTableModel(parent) {}

  std::function<TableCell(std::size_t row, int column)> cell;
  // The text colour of a marked cell; set from the view's palette.
  QColor markedColour;

  void setHeadings(const QStringList& headings);
  void setRows(int rows);
  void rowsChanged(int first, int last);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  QStringList headings_;
  int rows_ = 0;
};

// Makes no editor of its own: `open` makes one (or refuses the cell), `take`
// receives it when the edit is taken. The form fills the editor, so the
// model's text is never written into it.
class CellEditDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit CellEditDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

  std::function<QWidget*(QWidget* parent, const QModelIndex& index)> open;
  std::function<void(QWidget* editor, const QModelIndex& index)> take;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget*, const QModelIndex&) const override {}
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// Whole rows selected, any number of them; a double click, Enter and F2 go to
// the owner, and so does the end of every edit, once the editor is gone.
class DataTableView : public QTableView {
  Q_OBJECT

 public:
  explicit DataTableView(QWidget* parent = nullptr);

  DataTableModel* tableModel() const { return model_; }
  CellEditDelegate* cellDelegate() const { return delegate_; }
  // Opens the editor on `index` whatever the view's edit triggers; false when
  // the delegate made none.
  bool openEditor(const QModelIndex& index) { return edit(index, AllEditTriggers, nullptr); }
  bool editing() const { return state() == EditingState; }

  std::function<void(const QModelIndex& index)> onDoubleClick;
  std::function<void()> onEnter;    // Return or keypad Enter outside an edit
  std::function<void()> onEditKey;  // F2
  std::function<void()> onEditorClosed;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = QList<int>()) override;
  void changeEvent(QEvent* event) override;

 private:
  void fitRowHeight();

  DataTableModel* model_;
  CellEditDelegate* delegate_;
};

}  // namespace qh::ui::qt
