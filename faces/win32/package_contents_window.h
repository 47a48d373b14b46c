#pragma once
// The Win32 face of the package contents window (window/package_contents_form.h):
// the package line, the entries in a list view, the problems and 解压到...,
// shown modally over the main window.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/list_table.h"
#include "faces/win32/face_context.h"
#include "faces/win32/form_builder.h"
#include "faces/win32/top_window.h"
#include "faces/win32/win32_controls.h"
#include "window/package_contents_form.h"

namespace qh::ui::win32 {

// A common controls list view in report view: whole rows selected, any number of them.
class Win32ListTable : public Win32Control<ListTable> {
 public:
  Win32ListTable(HWND window, FaceContext& context) : Win32Control<ListTable>(window, context) {}
  void setColumns(const std::vector<std::string>& headings) override;
  void setRows(const std::vector<std::vector<std::string>>& rows) override;
  std::vector<std::size_t> selectedRows() const override;
  // How wide a column's heading is in the heading's font, in the screen's pixels.
  int headingWidth(int column) const;
  // Room beside a heading (its margins and the divider) and a cell's text (96 dots per inch).
  static constexpr int kHeadingPadding = 20;
  static constexpr int kCellPadding = 14;

 private:
  int columns_ = 0;
  std::vector<std::string> headings_;
};

class PackageContentsWindow32 : public PackageContentsWindow {
 public:
  PackageContentsWindow32(HWND owner, Dialogs& dialogs);
  const PackageContentsControls& controls() const override { return controls_; }
  HWND window() const { return frame_->window(); }
  // A control's window by its designer name, for tests.
  HWND controlWindow(const char* name) const { return builder_.window(name); }

 private:
  // The problems label as high as its lines (label_fit.h), the window taller
  // or the list shorter to make room for it, 解压到... below it.
  void fitProblems();

  HWND owner_;
  FaceContext context_;
  Win32FormBuilder builder_;
  std::unique_ptr<TopWindow> frame_;
  std::unique_ptr<Label> problems_;  // the built label, saying when its text changed
  PackageContentsControls controls_;
};

}  // namespace qh::ui::win32
