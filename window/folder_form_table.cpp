// The folder window's table: its columns and cell texts, the order and the
// filter, the other files and the lines above and below.
#include <algorithm>
#include <optional>

#include "model/folder/row_order.h"
#include "platform/codepage/gbk.h"
#include "window/folder_form.h"
#include "window/folder_form_state.h"
#include "window/folder_words.h"
#include "window/form1_boxes.h"

using qh::header::Member;
using qh::model::folder::PackageRow;

namespace {

// The member a value column shows; none for the others.
std::optional<Member> memberOf(int column) {
  // Without the range test the cast would give a Member outside the seven. Column 1 becomes index
  // 0 and column 7 index 6; the name column 0 and columns 8 to 11 give none.
  if (column < 1 || column > 7) return std::nullopt;
  return static_cast<Member>(column - 1);
}

// Decodes the stored GBK bytes to UTF-8 and folds line breaks, so a description of several lines
// still fits one cell. A missing value shows as empty text, the same as an empty one.
std::string shownText(const std::optional<std::string>& gbk) {
  return gbk ? oneLine(qh::gbk::toUtf8(qh::gbk::decode(*gbk))) : std::string();
}

}  // namespace

void FolderForm::setUpTable() {
  const FolderControls& c = state_->controls;
  std::vector<qh::ui::TableColumn> columns = {{"文件名", 160}};
  // The order of kBoxes must be that of Member: cells are mapped back to their member by column
  // position alone. The four columns pushed after the loop must likewise land on 8 to 11, as
  // FolderColumn numbers them.
  for (const BoxRow& box : kBoxes) {
    columns.push_back({box.label, box.member == Member::description ? 200 : 90});
  }
  columns.push_back({"大小", 70});
  columns.push_back({"CRC", 60});
  columns.push_back({"问题", 200});
  columns.push_back({"结果", 160});
  c.PackageTable->setColumns(columns);
  // The table holds no texts of its own from here; it asks for each cell by shown position, so a
  // new sort or filter only has to change `order`.
  c.PackageTable->cell = [this](std::size_t row, int column) { return cellAt(row, column); };
  c.PackageTable->onHeadingClick = [this](int column) { headingClicked(column); };
  c.PackageTable->onActivate = [this](std::size_t row) {
    // A double click while a question is open is ignored. The path handed over is built from the
    // exact name bytes, not from the decoded name the cell shows.
    if (row < state_->order.size() && !state_->dialogs.questionOpen()) {
      state_->openInMainWindow(state_->pathOf(state_->rows[state_->order[row]]));
    }
  };
  c.PackageTable->onEditStart = [this](std::size_t row, int column, qh::ui::TextBox& editor) {
    return editStart(row, column, editor);
  };
  c.PackageTable->onEditDone = [this](std::size_t row, int column, const std::string& gbk) {
    editDone(row, column, gbk);
  };
  c.OtherList->setColumns({"文件名", "原因"});
}

// These texts are also what showRows gives orderRows to sort and filter by, so changing a wording
// here changes both.
std::string FolderForm::cellText(const PackageRow& row, int column) const {
  if (const std::optional<Member> member = memberOf(column)) return shownText(row.shown(*member));
  switch (column) {
    case kNameColumn: return state_->desktop.displayPath(row.name);
    case kSizeColumn: return std::to_string(row.identity.size);
    case kCrcColumn: return crcWords(row.check);
    case kProblemsColumn: return row.check ? row.check->problems : std::string();
    case kResultColumn: return row.result;
    default: return std::string();
  }
}

qh::ui::TableCell FolderForm::cellAt(std::size_t shownRow, int column) const {
  // `order` is replaced before the table learns its new row count, so a position past the end gets
  // a blank cell.
  if (shownRow >= state_->order.size()) return {};
  const PackageRow& row = state_->rows[state_->order[shownRow]];
  qh::ui::TableCell cell{cellText(row, column), false};
  if (const std::optional<Member> member = memberOf(column)) {
    // An edit typed back to the file's value is reset by setEdit, which takes this mark away
    // again.
    cell.marked = row.edits[static_cast<std::size_t>(*member)].has_value();
  } else if (column == kNameColumn || column == kResultColumn) {
    cell.marked = row.changedUnderEdit;
  }
  return cell;
}

void FolderForm::headingClicked(int column) {
  State& s = *state_;
  if (column < 0 || column >= kColumnCount) return;
  // Must run before sortColumn is overwritten. A first click on column 8 sorts ascending, a second
  // descending, and a click on column 9 then starts ascending again.
  s.sortAscending = s.sortColumn == column ? !s.sortAscending : true;
  s.sortColumn = column;
  s.controls.PackageTable->setSortMark(column, s.sortAscending);
  showRows();
}

void FolderForm::filterChanged() {
  // The box holds GBK bytes while the cell texts are UTF-8; the filter is converted so that both
  // are in one encoding.
  state_->filter = qh::gbk::toUtf8(qh::gbk::decode(state_->controls.FilterBox->text()));
  showRows();
  showState();
}

std::vector<std::size_t> FolderForm::selectedRows() const {
  std::vector<std::size_t> rows;
  // Shown positions are turned into row indices through the current `order`. With order {2, 0, 1},
  // shown position 0 gives row 2.
  for (std::size_t shown : state_->controls.PackageTable->selectedRows()) {
    if (shown < state_->order.size()) rows.push_back(state_->order[shown]);
  }
  return rows;
}

void FolderForm::showRows() {
  State& s = *state_;
  qh::ui::DataTable& table = *s.controls.PackageTable;
  // An open edit is not ended under the user's fingers: the rows follow once it is.
  if (table.cellEditor() != nullptr) return;
  // Taken before `order` is rebuilt, because the positions only make sense with the old one;
  // sorted for the binary search below. Row 2 selected at position 0 of {2, 0, 1} is selected
  // again at position 2 once the order is {0, 1, 2}.
  std::vector<std::size_t> selected = selectedRows();
  std::sort(selected.begin(), selected.end());
  // With no sort and no filter the rows stand as they are stored, and no cell text has to be
  // built.
  if (s.sortColumn < 0 && s.filter.empty()) {
    s.order.resize(s.rows.size());
    for (std::size_t i = 0; i < s.order.size(); ++i) s.order[i] = i;
  } else {
    s.order = qh::model::folder::orderRows(
        s.rows.size(), kColumnCount, [this](std::size_t row, int column) { return cellText(state_->rows[row], column); },
        s.sortColumn, s.sortAscending, s.filter);
  }
  table.setRowCount(s.order.size());
  // For an empty table size() - 1 below would wrap round to the largest std::size_t.
  if (s.order.empty()) return;
  std::vector<std::size_t> shownSelected;
  for (std::size_t shown = 0; shown < s.order.size(); ++shown) {
    if (std::binary_search(selected.begin(), selected.end(), s.order[shown])) shownSelected.push_back(shown);
  }
  if (!shownSelected.empty()) table.setSelectedRows(shownSelected);
  table.rowsChanged(0, s.order.size() - 1);
}

void FolderForm::showState() {
  State& s = *state_;
  const std::string where = s.desktop.displayPath(s.folder);
  if (!s.listingError.empty()) {
    s.controls.FolderLabel->setText(where + "：无法读取文件夹（" + s.listingError + "）");
    s.controls.StatusLabel->setText("无法读取文件夹");
    return;
  }
  std::string line = where + "：" + std::to_string(s.rows.size()) + " 个包，" + std::to_string(s.others.size()) +
                     " 个其他文件";
  // Counts `order`, so callers that change the filter or the rows call showRows first.
  if (!s.filter.empty()) line += "，筛选后显示 " + std::to_string(s.order.size()) + " 个";
  s.controls.FolderLabel->setText(line);
  if (!s.loading) return;
  // The stages are tested in the order they happen: while values are read the row count still
  // grows, so no total is shown; then come the checks as made/total. Dropped edits are told only
  // after both.
  if (!s.loading->valuesRead()) {
    s.controls.StatusLabel->setText("正在读取... 已读 " + std::to_string(s.rows.size()) + " 个包");
  } else if (!s.loading->checksDone()) {
    s.controls.StatusLabel->setText("CRC 校验中 " + std::to_string(s.loading->checksMade()) + "/" +
                                    std::to_string(s.rows.size()));
  } else if (s.vanishedEdits != 0) {
    s.controls.StatusLabel->setText(std::to_string(s.vanishedEdits) + " 个有未保存修改的文件已不在文件夹中，其修改已放弃");
  } else {
    s.controls.StatusLabel->setText("读取完成");
  }
}
