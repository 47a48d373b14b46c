// The folder window's wiring, its reading of the folder and the questions
// before unsaved edits go.
#include "window/folder_form.h"

#include <algorithm>

#include "platform/os/folder_list.h"
#include "ui/error_text.h"
#include "window/folder_form_state.h"
#include "window/folder_words.h"

using qh::model::folder::FolderLoading;
using qh::model::folder::OtherFile;
using qh::model::folder::PackageRow;
using qh::model::folder::RowCheck;

std::size_t FolderForm::State::editedCount() const {
  return keptEdits.size() +
         static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [](const PackageRow& row) { return row.edited(); }));
}

std::string FolderForm::State::pathOf(const PackageRow& row) const { return qh::os::pathInFolder(folder, row.name); }

FolderForm::FolderForm(const FolderControls& controls, qh::ui::Dialogs& dialogs, qh::ui::Desktop& desktop,
                       std::function<void(const std::string& path)> openInMainWindow)
    : state_(std::make_unique<State>(controls, dialogs, desktop, std::move(openInMainWindow))) {
  setUpTable();
  connectControls();
}

// The reading threads end before the rows they fill.
FolderForm::~FolderForm() { state_->loading.reset(); }

void FolderForm::connectControls() {
  const FolderControls& c = state_->controls;
  // Every command ends in the error box when it fails; the window goes on.
  const auto command = [this](void (FolderForm::*handler)()) {
    return [this, handler] {
      if (state_->dialogs.questionOpen()) return;
      try {
        (this->*handler)();
      } catch (const std::exception&) {
        qh::ui::reportError(state_->dialogs, std::current_exception());
      }
    };
  };
  c.ReloadButton->onClick = command(&FolderForm::ReloadButtonClick);
  c.SetFieldButton->onClick = command(&FolderForm::SetFieldButtonClick);
  c.FixCrcButton->onClick = command(&FolderForm::FixCrcButtonClick);
  c.SaveButton->onClick = command(&FolderForm::SaveButtonClick);
  c.FilterBox->onChange = [this] { filterChanged(); };
  c.window->onKeyStroke = [this](const qh::ui::KeyStroke& key) { return keyStroke(key); };
  // Closed, the window hides: edits the user let go are gone, not shown again.
  c.window->onCloseQuery = [this] {
    if (state_->dialogs.questionOpen() || !CanClose()) return false;
    for (PackageRow& row : state_->rows) row.edits = {};
    state_->keptEdits.clear();
    showRows();
    return true;
  };
}

bool FolderForm::keyStroke(const qh::ui::KeyStroke& key) {
  const FolderControls& c = state_->controls;
  if (key.ctrl && !key.shift && !key.alt && key.letter == 'S') {
    c.SaveButton->click();
    return true;
  }
  if (!key.ctrl && !key.shift && !key.alt && key.functionKey == 5) {
    c.ReloadButton->click();
    return true;
  }
  return false;
}

bool FolderForm::hasUnsavedEdits() const { return state_->editedCount() != 0; }

bool FolderForm::valuesRead() const { return state_->loading && state_->loading->valuesRead(); }
bool FolderForm::checksDone() const { return state_->loading && state_->loading->checksDone(); }

bool FolderForm::mayDropEdits(const std::string& what) {
  const std::size_t edited = state_->editedCount();
  if (edited == 0) return true;
  qh::ui::Question question;
  question.text = std::to_string(edited) + " 个文件的修改尚未保存。" + what + "将放弃这些修改。";
  question.answers = {"放弃修改", "取消"};
  question.cancelAnswer = 1;
  question.defaultAnswer = 1;
  return state_->dialogs.ask(question) == 0;
}

bool FolderForm::CanClose() { return mayDropEdits("关闭窗口"); }

bool FolderForm::ShowFolder(const std::string& folder) {
  if (!state_->folder.empty() && folder != state_->folder && !mayDropEdits("打开其他文件夹")) return false;
  if (folder != state_->folder) {
    for (PackageRow& row : state_->rows) row.edits = {};
    state_->keptEdits.clear();
  }
  state_->folder = folder;
  state_->controls.window->setCaption("文件夹 - " + state_->desktop.displayPath(folder));
  startReading();
  return true;
}

void FolderForm::ReloadButtonClick() {
  if (state_->folder.empty()) return;
  startReading();
}

void FolderForm::startReading() {
  State& s = *state_;
  s.loading.reset();  // the reading before ends; what it did not hand over is dropped
  // Edits survive a new reading, matched by name; the file as it was read goes
  // with them, so a file that changed under an edit is told.
  // Those of a reading cut short are still waiting for their rows: they stay.
  for (const PackageRow& row : s.rows) {
    if (row.edited()) s.keptEdits.insert_or_assign(row.name, State::KeptEdit{row.edits, row.identity});
  }
  s.rows.clear();
  s.others.clear();
  s.vanishedEdits = 0;
  s.listingError.clear();
  s.controls.OtherList->setRows({});
  showRows();
  FolderLoading::Handlers handlers;
  handlers.rows = [this](std::size_t first, std::vector<PackageRow> rows, std::vector<OtherFile> others) {
    takeRows(first, std::move(rows), std::move(others));
  };
  handlers.listingFailed = [this](const std::string& error) {
    state_->listingError = error;
    showState();
  };
  handlers.checks = [this](std::vector<std::pair<std::size_t, RowCheck>> checks) { takeChecks(std::move(checks)); };
  handlers.handedOver = [this] {
    // Every file is read: an edit still waiting for its row has no file left to go to.
    if (state_->loading->valuesRead() && state_->listingError.empty() && !state_->keptEdits.empty()) {
      state_->vanishedEdits = state_->keptEdits.size();
      state_->keptEdits.clear();
    }
    showState();
  };
  s.loading = std::make_unique<FolderLoading>(
      s.folder, [&desktop = s.desktop](std::function<void()> task) { desktop.runOnWindowThread(std::move(task)); },
      std::move(handlers), problemsWords);
  showState();
}

void FolderForm::takeRows(std::size_t first, std::vector<PackageRow> rows, std::vector<OtherFile> others) {
  State& s = *state_;
  (void)first;  // rows come in order, each loading from an empty table
  for (PackageRow& row : rows) {
    const auto kept = s.keptEdits.find(row.name);
    if (kept != s.keptEdits.end()) {
      row.edits = kept->second.edits;
      row.changedUnderEdit = row.identity != kept->second.identity;
      if (row.changedUnderEdit) row.result = "文件已被其他程序修改，修改保留，请核对后保存";
      s.keptEdits.erase(kept);
    }
    s.rows.push_back(std::move(row));
  }
  if (!others.empty()) {
    for (OtherFile& other : others) s.others.push_back(std::move(other));
    std::vector<std::vector<std::string>> list;
    list.reserve(s.others.size());
    for (const OtherFile& other : s.others) list.push_back({s.desktop.displayPath(other.name), otherFileWords(other)});
    s.controls.OtherList->setRows(list);
  }
  showRows();
}

void FolderForm::takeChecks(std::vector<std::pair<std::size_t, RowCheck>> checks) {
  State& s = *state_;
  for (auto& [index, check] : checks) {
    if (index < s.rows.size()) s.rows[index].check = std::move(check);
  }
  // The columns ordered or filtered by a check's texts move rows; others only repaint.
  if (s.sortColumn == kCrcColumn || s.sortColumn == kProblemsColumn || !s.filter.empty()) {
    showRows();
  } else if (!s.order.empty()) {
    s.controls.PackageTable->rowsChanged(0, s.order.size() - 1);
  }
}
