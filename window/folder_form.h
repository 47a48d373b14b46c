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
  std::unique_ptr<State> state_;
};
