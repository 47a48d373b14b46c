#include "faces/qt/package_contents_window.h"

#include <QHeaderView>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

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

namespace {
QTableWidget* makeEntryList(QWidget* parent) {
  auto* table = new QTableWidget(parent);
  table->setObjectName(QStringLiteral("EntryList"));
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->setVisible(false);
  table->setAlternatingRowColors(true);
  return table;
}

QLabel* makeLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}
}  // namespace

PackageContentsDialog::PackageContentsDialog(QWidget* parent)
    : QDialog(parent),
      PackageLabel(makeLabel(this, "PackageLabel")),
      EntryList(makeEntryList(this)),
      ProblemsLabel(makeLabel(this, "ProblemsLabel")),
      ExtractButton(new QPushButton(QString::fromUtf8("解压到..."), this)),
      modal_(*this),
      packageLabel_(PackageLabel),
      problemsLabel_(ProblemsLabel),
      entryList_(EntryList),
      extractButton_(ExtractButton),
      controls_{&modal_, &packageLabel_, &entryList_, &problemsLabel_, &extractButton_} {
  setObjectName(QStringLiteral("PackageContents"));
  setWindowTitle(QString::fromUtf8("包内容"));
  ExtractButton->setObjectName(QStringLiteral("ExtractButton"));
  ExtractButton->setAutoDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PackageLabel);
  layout->addWidget(EntryList, 1);
  layout->addWidget(ProblemsLabel);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ExtractButton);
  layout->addLayout(buttons);
  resize(560, 400);
}

}  // namespace qh::ui::qt
