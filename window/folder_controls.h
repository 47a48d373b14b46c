#pragma once
// The folder window's controls by their designer names (window/folder_design.h),
// as a face built them, and the face's window that owns them. The window is
// modeless: it stays beside the main window until the user closes it.

#include "ui/built_form.h"
#include "ui/controls.h"
#include "ui/data_table.h"
#include "ui/form_window.h"
#include "ui/list_table.h"

struct FolderControls {
  qh::ui::FormWindow* window = nullptr;
  qh::ui::Label* FolderLabel = nullptr;        // the folder and how many packages it holds
  qh::ui::Label* FilterLabel = nullptr;        // 筛选：
  qh::ui::TextBox* FilterBox = nullptr;        // matches names and values
  qh::ui::Button* SetFieldButton = nullptr;    // 设置字段...
  qh::ui::Button* FixCrcButton = nullptr;      // 修复 CRC
  qh::ui::Button* ReloadButton = nullptr;      // 重新读取 (F5)
  qh::ui::Button* SaveButton = nullptr;        // 保存 (Ctrl+S)
  qh::ui::DataTable* PackageTable = nullptr;   // one row per package
  qh::ui::Label* OthersLabel = nullptr;        // 其他文件：
  qh::ui::ListTable* OtherList = nullptr;      // files that are no package, and why
  qh::ui::Label* StatusLabel = nullptr;        // what is being read, changed, saved
};

// A face's folder window; its controls live as long as it does. Closing it
// (FormWindow::close, the close box) asks onCloseQuery, then hides it.
class FolderWindow {
 public:
  virtual ~FolderWindow() = default;
  virtual const FolderControls& controls() const = 0;
  // Shows the window, or brings it to the front when it is shown.
  virtual void show() = 0;
  virtual bool isShown() const = 0;
};

// The controls by their designer names as a face made them from
// folderDesign(), on `window`.
FolderControls folderControlsFrom(const qh::ui::BuiltForm& built, qh::ui::FormWindow& window);
