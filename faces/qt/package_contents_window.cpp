#include "faces/qt/package_contents_window.h"

#include <QHeaderView>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "window/package_contents_design.h"

namespace qh::ui::qt {

void QtListTable::setColumns(const std::vector<std::string>& headings) {
  table_->setColumnCount(static_cast<int>(headings.size()));
  QStringList labels;
  for (const std::string& h : headings) labels << QString::fromStdString(h);
  table_->setHorizontalHeaderLabels(labels);
}

void QtListTable::setRows(const std::vector<std::vector<std::string>>& rows) {
  table_->clearSelection();
  table_->setRowCount(static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(rows[r][c]));
      // Numbers line up on the right, names on the left, the last (short) column in the middle.
      if (c > 0) item->setTextAlignment((c + 1 == rows[r].size() ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
      table_->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  }
  table_->resizeColumnsToContents();
  // The name takes the room that is left.
  if (table_->columnCount() > 0) table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

std::vector<std::size_t> QtListTable::selectedRows() const {
  std::vector<std::size_t> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
    rows.push_back(static_cast<std::size_t>(index.row()));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The controls as described; on this face they stand in a column that grows
// with the dialog, the list taking the height that is left.
PackageContentsDialog::PackageContentsDialog(QWidget* parent)
    : QDialog(parent), modal_(*this), builder_(packageContentsDesign(), *this) {
  const FormDesign& design = packageContentsDesign();
  builder_.applyWindowLook();
  builder_.buildControls(*this);
  PackageLabel = builder_.widget<QLabel>("PackageLabel");
  EntryList = builder_.widget<QTableWidget>("EntryList");
  ProblemsLabel = builder_.widget<QLabel>("ProblemsLabel");
  ExtractButton = builder_.widget<QPushButton>("ExtractButton");
  const BuiltForm& built = builder_.built();
  controls_ = {&modal_, built.get<Label>("PackageLabel"), built.get<ListTable>("EntryList"),
               built.get<Label>("ProblemsLabel"), built.get<Button>("ExtractButton")};
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PackageLabel);
  layout->addWidget(EntryList, 1);
  layout->addWidget(ProblemsLabel);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ExtractButton);
  layout->addLayout(buttons);
  resize(design.clientWidth, design.clientHeight);
}

}  // namespace qh::ui::qt
