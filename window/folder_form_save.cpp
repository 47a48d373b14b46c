// Saving in the folder window: each changed package gets its changed places
// through the open package's owner (model/folder/row_write.h); 修复 CRC on the
// selected rows. One refusal stops nothing else; each row's result says.
#include "model/folder/row_write.h"
#include "window/folder_form.h"
#include "window/folder_form_state.h"
#include "window/folder_words.h"

using qh::model::folder::PackageRow;
using qh::model::folder::RowWrite;

bool FolderForm::awaitChecks(const std::string& forWhat) {
  State& s = *state_;
  if (!s.loading) return true;
  if (!s.loading->checksWorkedOut()) {
    // A write keeps a valid checksum valid only when the state is known for the
    // very file written: the checks are waited for, as the main window waits for its one.
    qh::model::folder::FolderLoading& loading = *s.loading;
    qh::ui::Wait wait;
    wait.text = "正在校验 CRC，完成后" + forWhat + "...";
    wait.finished = [&loading] { return loading.checksWorkedOut(); };
    wait.done = [&loading] { return static_cast<std::uint64_t>(loading.checksMade()); };
    wait.total = [&loading] { return static_cast<std::uint64_t>(loading.rowsFound()); };
    if (!s.dialogs.waitFor(wait)) {
      s.controls.StatusLabel->setText("已取消，未作修改");
      return false;
    }
  }
  s.loading->deliver();  // the states worked out are in the rows before any write
  return true;
}

void FolderForm::SaveButtonClick() {
  State& s = *state_;
  if (!hasUnsavedEdits()) {
    s.controls.StatusLabel->setText("没有要保存的修改");
    return;
  }
  if (!awaitChecks("保存")) return;
  int saved = 0, refused = 0;
  for (PackageRow& row : s.rows) {
    if (!row.edited()) continue;
    try {
      switch (qh::model::folder::saveRow(s.pathOf(row), row)) {
        case RowWrite::written:
          row.result = "已保存";
          ++saved;
          continue;
        case RowWrite::fileChanged: row.result = "未保存：文件在读取后被其他程序修改（按 F5 重新读取）"; break;
        case RowWrite::crcUnknown: row.result = "未保存：文件在校验 CRC 时被修改（按 F5 重新读取）"; break;
        case RowWrite::crcValid: break;
      }
    } catch (const std::exception&) {
      row.result = "未保存：" + writeErrorWords(std::current_exception());
    }
    ++refused;
  }
  showRows();
  s.controls.StatusLabel->setText("已保存 " + std::to_string(saved) + " 个文件" +
                                  (refused ? "，" + std::to_string(refused) + " 个未保存（见结果列）" : ""));
}

void FolderForm::FixCrcButtonClick() {
  State& s = *state_;
  const std::vector<std::size_t> rows = selectedRows();
  if (rows.empty()) {
    s.controls.StatusLabel->setText("请先在表格中选择要修复 CRC 的文件");
    return;
  }
  if (!awaitChecks("修复")) return;
  int mended = 0;
  for (std::size_t index : rows) {
    PackageRow& row = s.rows[index];
    try {
      switch (qh::model::folder::fixRowCrc(s.pathOf(row), row)) {
        case RowWrite::written:
          row.result = "CRC 已修复";
          ++mended;
          break;
        case RowWrite::crcValid: row.result = "CRC 正确，无需修复"; break;
        case RowWrite::fileChanged: row.result = "未修复：文件在读取后被其他程序修改（按 F5 重新读取）"; break;
        case RowWrite::crcUnknown: row.result = "未修复：CRC 无法校验"; break;
      }
    } catch (const std::exception&) {
      row.result = "未修复：" + writeErrorWords(std::current_exception());
    }
  }
  showRows();
  s.controls.StatusLabel->setText("已修复 " + std::to_string(mended) + " 个文件的 CRC");
}
