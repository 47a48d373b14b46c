#pragma once
// The folder window's behaviour: every package of a folder in one table, its
// seven values first and its checksum state and problems as they are worked out
// on a thread of their own; sorting, a filter, cell edits under the main
// window's byte limits and key rules, one value set on many rows, 修复 CRC, and
// 保存, which writes each changed package's changed places under its lock after
// checking that it is the file that was read. Plain C++ over the neutral
// controls (window/folder_controls.h); a face builds them.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "header/header_layout.h"
#include "model/folder/package_row.h"
#include "ui/data_table.h"
#include "ui/desktop.h"
#include "ui/dialogs.h"
#include "window/folder_controls.h"

class FolderForm {
 public:
  // `openInMainWindow` opens a package (its exact path bytes) in the main window,
  // as a double click on its row asks.
  FolderForm(const FolderControls& controls, qh::ui::Dialogs& dialogs, qh::ui::Desktop& desktop,
             std::function<void(const std::string& path)> openInMainWindow);
  ~FolderForm();
  FolderForm(const FolderForm&) = delete;
  FolderForm& operator=(const FolderForm&) = delete;

  // Reads `folder` (exact bytes) into the table. With unsaved edits it asks
  // first; false when the user kept them (nothing changed).
  bool ShowFolder(const std::string& folder);
  // Whether the window may close now: asks when there are unsaved edits.
  bool CanClose();
  bool hasUnsavedEdits() const;
  // Every file's values are in the table / every package's checksum state too.
  bool valuesRead() const;
  bool checksDone() const;

  void ReloadButtonClick();    // F5: reads the folder again, keeping unsaved edits
  void SetFieldButtonClick();  // 设置字段...: one value for every selected row
  void FixCrcButtonClick();    // 修复 CRC on the selected rows
  void SaveButtonClick();      // Ctrl+S: writes every changed package

 private:
  struct State;
  // Wiring (folder_form.cpp)
  void connectControls();
  bool keyStroke(const qh::ui::KeyStroke& key);
  // Reading (folder_form.cpp): starts reading the folder anew; edits kept by name.
  void startReading();
  void takeRows(std::size_t first, std::vector<qh::model::folder::PackageRow> rows,
                std::vector<qh::model::folder::OtherFile> others);
  void takeChecks(std::vector<std::pair<std::size_t, qh::model::folder::RowCheck>> checks);
  // Whether the user lets `what` drop the unsaved edits (asked when there are any).
  bool mayDropEdits(const std::string& what);
  // The table (folder_form_table.cpp)
  void setUpTable();
  qh::ui::TableCell cellAt(std::size_t shownRow, int column) const;
  std::string cellText(const qh::model::folder::PackageRow& row, int column) const;
  void headingClicked(int column);
  void filterChanged();
  // Orders and filters the rows anew and shows them, the selection kept.
  void showRows();
  void showState();
  std::vector<std::size_t> selectedRows() const;  // indices into the rows
  // Edits (folder_form_edit.cpp)
  bool editStart(std::size_t shownRow, int column, qh::ui::TextBox& editor);
  void editDone(std::size_t shownRow, int column, const std::string& gbk);
  void setEdit(qh::model::folder::PackageRow& row, qh::header::Member member, const std::string& value);
  // Saving (folder_form_save.cpp): waits for the checks a write needs; false when cancelled.
  bool awaitChecks(const std::string& forWhat);

  std::unique_ptr<State> state_;
};
