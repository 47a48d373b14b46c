#pragma once
// The controls of the main window by their designer names, as a face built
// them (faces/qt/form1_window.cpp; faces/fake/fake_form1.h).
// Owned by the face; they outlive the form.

#include "ui/built_form.h"
#include "ui/controls.h"
#include "ui/form_window.h"
#include "ui/hex_view.h"
#include "ui/menu_list.h"
#include "window/folder_controls.h"
#include "window/package_contents_form.h"

#include <functional>
#include <memory>

struct Form1Controls {
  qh::ui::FormWindow* window = nullptr;
  qh::ui::Label* Label1 = nullptr;
  qh::ui::Label* Label2 = nullptr;
  qh::ui::Label* Label3 = nullptr;
  qh::ui::Label* Label4 = nullptr;
  qh::ui::Label* Label5 = nullptr;
  qh::ui::Label* Label6 = nullptr;
  qh::ui::Label* Label7 = nullptr;
  qh::ui::Label* Label8 = nullptr;
  qh::ui::Label* Label9 = nullptr;   // the current file path
  qh::ui::Label* Label10 = nullptr;  // the notice label
  qh::ui::TextBox* Edit1 = nullptr;  // display name
  qh::ui::TextBox* Edit2 = nullptr;  // internal name
  qh::ui::TextBox* Edit3 = nullptr;  // code field
  qh::ui::TextBox* Edit4 = nullptr;  // App ID
  qh::ui::TextBox* Edit5 = nullptr;  // version
  qh::ui::TextBox* Edit6 = nullptr;  // author
  qh::ui::TextBox* Edit7 = nullptr;  // description (multi-line)
  qh::ui::Button* InfoSaveBtn = nullptr;
  qh::ui::Button* openmrp = nullptr;
  qh::ui::Button* backBtn = nullptr;
  qh::ui::Button* ReName1 = nullptr;
  qh::ui::Button* ReName2 = nullptr;
  qh::ui::CheckBox* HexCheck = nullptr;
  qh::ui::HexView* HexView = nullptr;
  qh::ui::StatusBar* StatusBar1 = nullptr;
  qh::ui::Timer* Timer1 = nullptr;
  qh::ui::MenuItem* N2 = nullptr;   // 文件 → 打开mrp
  qh::ui::MenuItem* N3 = nullptr;   // 文件 → 退出
  qh::ui::MenuItem* N5 = nullptr;   // 帮助 → 关于
  qh::ui::MenuItem* N6 = nullptr;   // 帮助 → 检查更新
  qh::ui::MenuItem* QQ1 = nullptr;  // the window's context menu: 替换自带QQ配置
  qh::ui::MenuItem* N8 = nullptr;   // the window's context menu: 保存修改
  qh::ui::MenuItem* N7 = nullptr;   // the hex view's context menu: 保存修改
  qh::ui::MenuItem* FixCrcItem = nullptr;           // 文件 → 修复 CRC
  qh::ui::MenuItem* PackageContentsItem = nullptr;  // 文件 → 包内容...
  qh::ui::MenuItem* OpenFolderItem = nullptr;       // 文件 → 打开文件夹...
  qh::ui::MenuItem* PreviousPackageItem = nullptr;  // 文件 → 上一个包
  qh::ui::MenuItem* NextPackageItem = nullptr;      // 文件 → 下一个包
  qh::ui::MenuList* RecentFilesList = nullptr;      // 文件 → 最近的文件
  // Builds the package contents window when 包内容... asks for it.
  std::function<std::unique_ptr<PackageContentsWindow>()> makePackageContents;
  // Builds the folder window the first time a folder is opened; the form keeps it.
  std::function<std::unique_ptr<FolderWindow>()> makeFolderWindow;
  qh::ui::MenuItem* HexCopyItem = nullptr;       // the hex view's context menu: 复制
  qh::ui::MenuItem* HexPasteItem = nullptr;      // the hex view's context menu: 粘贴
  qh::ui::MenuItem* HexSelectAllItem = nullptr;  // the hex view's context menu: 全选
  qh::ui::MenuItem* HexFindItem = nullptr;       // the hex view's context menu: 查找...
  qh::ui::MenuItem* HexFindNextItem = nullptr;   // the hex view's context menu: 查找下一个
  qh::ui::MenuItem* HexGoToItem = nullptr;       // the hex view's context menu: 转到偏移...
};

// The controls by their designer names as a face made them from the window's
// description (window/form1_design.h), on `window`; the package contents
// window is left for the face to give.
Form1Controls form1ControlsFrom(const qh::ui::BuiltForm& built, qh::ui::FormWindow& window);
