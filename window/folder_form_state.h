#pragma once
// The folder window's own state, shared by its sources (folder_form*.cpp): the
// rows of the folder shown, the files apart, the order the table shows the rows
// in, and the reading under way.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/folder/folder_loading.h"
#include "model/folder/package_row.h"
#include "window/folder_form.h"

// The table's columns: the file's name, the seven values in the main window's
// order (1 + the member's index), then size, checksum, problems and result.
enum FolderColumn : int {
  kNameColumn = 0,
  kSizeColumn = 8,
  kCrcColumn = 9,
  kProblemsColumn = 10,
  kResultColumn = 11,
  kColumnCount = 12,
};

struct FolderForm::State {
  State(const FolderControls& c, qh::ui::Dialogs& d, qh::ui::Desktop& desk,
        std::function<void(const std::string&)> open)
      : controls(c), dialogs(d), desktop(desk), openInMainWindow(std::move(open)) {}

  FolderControls controls;
  qh::ui::Dialogs& dialogs;
  qh::ui::Desktop& desktop;
  std::function<void(const std::string&)> openInMainWindow;

  std::string folder;  // exact bytes; empty before the first
  std::vector<qh::model::folder::PackageRow> rows;
  std::vector<qh::model::folder::OtherFile> others;
  // The rows shown, in the order shown (indices into rows).
  std::vector<std::size_t> order;
  int sortColumn = -1;
  bool sortAscending = true;
  std::string filter;  // UTF-8
  std::string listingError;
  // Edits kept over a reading again, by file name, with the file as it was read.
  struct KeptEdit {
    qh::model::MemberValues edits;
    qh::os::FileIdentity identity;
  };
  std::unordered_map<std::string, KeptEdit> keptEdits;
  // Edits of files no longer in the folder when it was read again: dropped, and told.
  std::size_t vanishedEdits = 0;
  // Rows with unsaved edits, those still waiting for their row in a new reading included.
  std::size_t editedCount() const;
  std::unique_ptr<qh::model::folder::FolderLoading> loading;  // last: its threads end first

  // The folder's exact bytes joined with a row's name.
  std::string pathOf(const qh::model::folder::PackageRow& row) const;
};
