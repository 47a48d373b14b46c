/*
 * Fills the package window from a quick check and takes selected entries out into a folder.
 * ShowPackage keeps the path and the check report; list rows are positions in that report's
 * entries, so selection, questions and extraction all depend on its order. The package file is
 * closed between showing and extracting, so extractInto opens it again and compares the entry
 * table before anything is written. Errors raised during a click are reported in a dialog, while
 * those from ShowPackage go to its caller.
 */
#include "window/package_contents_form.h"

#include <exception>
#include <numeric>

#include "package/entry_extract.h"
#include "platform/codepage/gbk.h"
#include "platform/os/header_file.h"
#include "platform/os/output_folder.h"
#include "platform/os/paths.h"
#include "ui/error_text.h"
#include "window/package_problem_words.h"

namespace {

// Same table as when shown: the selection names the same entries.
bool sameEntries(const std::vector<qh::package::Entry>& a, const std::vector<qh::package::Entry>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Order counts, because selected rows are positions. Only the table is compared, not the
    // entries' data.
    if (a[i].name != b[i].name || a[i].offset != b[i].offset || a[i].size != b[i].size) return false;
  }
  return true;
}

std::vector<std::string> rowOf(const qh::package::Entry& entry) {
  // Tests that a trailer size is present, not its value: a recorded 0 shows as "0", gzip without a
  // size as "?", and an entry that is not gzip as "-".
  const std::string inflated = entry.gzip && entry.trailerSize ? std::to_string(*entry.trailerSize)
                               : entry.gzip                   ? "?"
                                                              : "-";
  // The cells must keep the order of the columns set in the constructor.
  return {qh::gbk::gbkNameForDisplay(entry.name), std::to_string(entry.offset), std::to_string(entry.size), inflated,
          entry.gzip ? "是" : "否"};
}

}  // namespace

PackageContentsForm::PackageContentsForm(const PackageContentsControls& controls, qh::ui::Dialogs& dialogs,
                                         qh::ui::Desktop& desktop)
    : controls_(controls), dialogs_(dialogs), desktop_(desktop) {
  controls_.EntryList->setColumns({"名称", "偏移", "存储大小", "解压后大小", "gzip"});
  // The handler captures this, so the form must still exist whenever the button can be clicked.
  controls_.ExtractButton->onClick = [this] {
    try {
      ExtractButtonClick();
    } catch (const std::exception&) {
      qh::ui::reportError(dialogs_, std::current_exception());
    }
  };
}

void PackageContentsForm::ShowPackage(const std::string& path) {
  path_ = path;
  qh::os::HeaderFile file(path, qh::os::FileAccess::ReadOnly, qh::os::FileLock::Shared);
  qh::package::FileSource source(file);
  qh::package::EntryInflater inflater;
  // The report is kept beyond this call: extraction compares the reopened package with its
  // entries, and the replace question takes names from it.
  report_ = qh::package::checkPackage(source, qh::package::CheckDepth::quick, inflater);
  file.close();

  const auto& entries = report_.package.entries;
  controls_.PackageLabel->setText(desktop_.displayPath(path) + "：" + std::to_string(entries.size()) + " 个条目");
  std::vector<std::vector<std::string>> rows;
  for (const qh::package::Entry& entry : entries) rows.push_back(rowOf(entry));
  controls_.EntryList->setRows(rows);
  std::string problems;
  for (const qh::package::Problem& problem : report_.problems) {
    // The line break goes before every problem but the first, so the text neither starts nor ends
    // with an empty line.
    problems += (problems.empty() ? "" : "\n") + problemLine(problem, entries);
  }
  controls_.ProblemsLabel->setText(problems.empty() ? "未发现问题。" : "问题：\n" + problems);
  controls_.ExtractButton->setEnabled(!entries.empty());
}

void PackageContentsForm::ExtractButtonClick() {
  std::vector<std::size_t> rows = controls_.EntryList->selectedRows();
  // Nothing selected: every entry, and the title and the answer say so.
  const bool every = rows.empty();
  if (every) {
    // Three entries with nothing selected give the rows 0, 1, 2, the same form a selection has.
    rows.resize(report_.package.entries.size());
    std::iota(rows.begin(), rows.end(), std::size_t{0});
  }
  // Still empty here only when the package has no entries.
  if (rows.empty()) return;
  // The dialog opens where the package lies, where its files are usually wanted.
  const std::optional<std::string> folder =
      dialogs_.chooseFolder(every ? "解压全部条目到" : "解压到", std::string(qh::os::folderPart(path_)));
  if (!folder) return;
  extractInto(*folder, rows, every);
}

qh::package::ExistingFile PackageContentsForm::askAboutExisting(const qh::package::EntryExtraction& entry,
                                                                bool& replaceAll) const {
  using qh::package::ExistingFile;
  // The flag belongs to one extractInto run, so 全部替换 does not carry over to the next extraction.
  if (replaceAll) return ExistingFile::replace;
  qh::ui::Question question;
  // The index comes from the package read again, but fits the report's entries because extractInto
  // has already found both tables equal.
  question.text = "文件夹中已有“" + entry.fileName + "”。要用" +
                  entryWords(entry.index, report_.package.entries[entry.index]) + "替换它吗？";
  question.answers = {"替换", "跳过", "全部替换", "取消"};
  question.defaultAnswer = 1;  // Return keeps the file
  question.cancelAnswer = 3;
  // The cases are positions in the answers above, so reordering those means changing these numbers
  // and the two defaults. Position 1, 跳过, falls to the default branch, which keeps the existing
  // file.
  switch (dialogs_.ask(question)) {
    case 0: return ExistingFile::replace;
    case 2: replaceAll = true; return ExistingFile::replace;
    case 3: return ExistingFile::stop;
    default: return ExistingFile::keep;
  }
}

void PackageContentsForm::extractInto(const std::string& folderPath, const std::vector<std::size_t>& rows,
                                      bool every) {
  using Result = qh::package::EntryExtraction::Result;
  qh::os::HeaderFile file(path_, qh::os::FileAccess::ReadOnly, qh::os::FileLock::Shared);
  qh::package::FileSource source(file);
  // Read again under the lock: the entries written are those the list showed.
  const qh::package::Package package = qh::package::readPackage(source);
  if (!sameEntries(package.entries, report_.package.entries)) {
    dialogs_.messageBox("包的文件表已被其他程序修改，请重新打开包内容。");
    return;
  }
  qh::os::OutputFolder folder(folderPath);
  const std::string shownFolder = desktop_.displayPath(folderPath);
  std::size_t written = 0;
  std::string refused;
  bool replaceAll = false, stopped = false;
  qh::package::ExtractOptions options;
  // Runs when an entry's file already exists. It notes whether the answer was 取消, so that the
  // closing message can say so; the captured locals outlive the extractEntries call.
  options.whenExists = [&](const qh::package::EntryExtraction& o) {
    const qh::package::ExistingFile answer = askAboutExisting(o, replaceAll);
    stopped = answer == qh::package::ExistingFile::stop;
    return answer;
  };
  // Collects the outcomes for one closing message: a written entry is only counted and returns
  // early, any other adds a line with its reason.
  qh::package::extractEntries(source, package, rows, folder, options, [&](const qh::package::EntryExtraction& o) {
    const std::string label = entryWords(o.index, package.entries[o.index]);
    std::string why;
    switch (o.result) {
      case Result::written: ++written; return;
      case Result::unsafeName: why = "名称不安全（" + unsafeNameWords(o.unsafe) + "）"; break;
      case Result::entryProblem:
      // Both results share the wording: the attached problem if there is one, otherwise a general
      // phrase.
      case Result::abandoned: why = o.problem ? problemWords(*o.problem, package.entries) : "无法写出"; break;
      case Result::sameNameWritten: why = "已解压了一个同名条目（保留前者）"; break;
      case Result::exists: why = "文件夹中已有“" + o.fileName + "”，未覆盖"; break;
    }
    refused += "\n" + label + " 未解压：" + why;
  });
  file.close();
  const std::string what = every ? "未选择条目：解压全部 " + std::to_string(rows.size()) + " 个条目。\n" : "";
  dialogs_.messageBox(what + (stopped ? "已取消。" : "") + "已解压 " + std::to_string(written) + " 个条目到“" +
                      shownFolder + "”。" + refused);
}
