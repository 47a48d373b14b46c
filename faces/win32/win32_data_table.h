#pragma once
// The Win32 face of the neutral DataTable (ui/data_table.h): a virtual report
// list view (LVS_OWNERDATA) that asks the form for the texts of the rows it
// paints and keeps nothing per row, so ten thousand rows cost what the rows on
// screen cost. Marked cells are drawn bold in their own colour. A cell is
// edited in the face's GBK box (gbk_edit_box.h) laid over it: Enter or leaving
// it takes the edit, Escape drops it, scrolling the list takes it first.

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "faces/win32/face_context.h"
#include "faces/win32/gbk_edit_box.h"
#include "faces/win32/win32_controls.h"
#include "ui/data_table.h"

namespace qh::ui::win32 {

class Win32DataTable : public Win32Control<DataTable> {
 public:
  // Creates the list view in `parent` at `place`.
  Win32DataTable(HWND parent, Place place, HFONT font, FaceContext& context);
  ~Win32DataTable() override;

  void setColumns(const std::vector<TableColumn>& columns) override;
  void setRowCount(std::size_t rows) override;
  std::size_t rowCount() const override { return rows_; }
  void rowsChanged(std::size_t first, std::size_t last) override;
  std::vector<std::size_t> selectedRows() const override;
  void setSelectedRows(const std::vector<std::size_t>& rows) override;
  void setSortMark(int column, bool ascending) override;
  void editCell(std::size_t row, int column) override;
  TextBox* cellEditor() override { return editing_ ? editor_.get() : nullptr; }
  void endEdit(bool take) override;

  bool notify(NMHDR& header, LRESULT& result) override;

  // The editor's window while an edit is open, else nullptr (for tests).
  HWND editorWindow() const { return editing_ ? editor_->window() : nullptr; }
  // How a marked cell's text is drawn apart: bold, in this colour.
  static constexpr COLORREF kMarkedText = RGB(0, 70, 170);

 private:
  struct Cell {
    std::size_t row;
    int column;
  };
  static LRESULT CALLBACK listProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                   DWORD_PTR self);
  static LRESULT CALLBACK editorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
  LRESULT handleList(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handleEditor(UINT message, WPARAM wParam, LPARAM lParam);
  void giveText(NMLVDISPINFOW& info);
  LRESULT customDraw(NMLVCUSTOMDRAW& draw);
  void selectionChanged();
  // Opens the editor on the cell when onEditStart lets it; false when refused.
  bool openEditor(std::size_t row, int column);
  void makeEditor();
  std::optional<Cell> cellAt(POINT client) const;
  // The row Enter and F2 act on: the focused one, else the first selected.
  std::optional<std::size_t> currentRow() const;
  RECT cellRect(std::size_t row, int column) const;

  HFONT font_;
  Font markedFont_;
  std::vector<TableColumn> columns_;
  std::size_t rows_ = 0;
  int lastColumn_ = 0;  // the column of the last cell clicked: F2 edits it
  // The text last handed to the list view, which reads it after the notification returns.
  std::wstring shownText_;
  std::unique_ptr<GbkEditBox> editor_;
  bool editing_ = false;
  Cell edited_{0, 0};
  bool quietSelection_ = false;  // the table changes the selection itself
};

}  // namespace qh::ui::win32
