#pragma once
// The Qt face of the package contents window (window/package_contents_form.h):
// a dialog with the package line, the entry list, the problems and 解压到....

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

#include "ui/list_table.h"
#include "faces/qt/form_builder.h"
#include "faces/qt/qt_controls.h"
#include "window/package_contents_form.h"

namespace qh::ui::qt {

// Rows of a QTableWidget, selected by whole rows, any number of them.
class QtListTable : public QtControl<ListTable> {
 public:
  explicit QtListTable(QTableWidget* table) : QtControl<ListTable>(table), table_(table) {}
  void setColumns(const std::vector<std::string>& headings) override;
  void setRows(const std::vector<std::vector<std::string>>& rows) override;
  std::vector<std::size_t> selectedRows() const override;

 private:
  QTableWidget* table_;
};

class PackageContentsDialog : public QDialog, public PackageContentsWindow {
  Q_OBJECT

 public:
  explicit PackageContentsDialog(QWidget* parent = nullptr);
  const PackageContentsControls& controls() const override { return controls_; }

  QLabel* PackageLabel = nullptr;
  QTableWidget* EntryList = nullptr;
  QLabel* ProblemsLabel = nullptr;
  QPushButton* ExtractButton = nullptr;

 private:
  class Modal : public ModalWindow {
   public:
    explicit Modal(QDialog& dialog) : dialog_(dialog) {}
    void showModal() override { dialog_.exec(); }

   private:
    QDialog& dialog_;
  };

  Modal modal_;
  QtFormBuilder builder_;
  PackageContentsControls controls_;
};

}  // namespace qh::ui::qt
