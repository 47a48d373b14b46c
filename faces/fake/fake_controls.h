#pragma once
// The fake face: controls that record what they show and let a test type,
// click, paste, tick and drop as a user would, without any toolkit. The rules
// a box keeps for typing and pasting are the interface's (ui/controls.h).

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/codepage/gbk.h"
#include "ui/box_input.h"
#include "ui/box_rules.h"
#include "ui/controls.h"
#include "ui/data_table.h"
#include "ui/desktop.h"
#include "ui/form_window.h"
#include "ui/hex_view.h"
#include "ui/list_table.h"
#include "ui/menu_list.h"

namespace qh::ui::testing {

template <class Interface>
class FakeControl : public Interface {
 public:
  void setVisible(bool visible) override { visible_ = visible; }
  bool isVisible() const override { return visible_; }
  void setEnabled(bool enabled) override { enabled_ = enabled; }
  bool isEnabled() const override { return enabled_; }
  void setFocus() override { ++focusCount; }
  int focusCount = 0;

 private:
  bool visible_ = true;
  bool enabled_ = true;
};

class FakeLabel : public FakeControl<Label> {
 public:
  void setText(const std::string& utf8) override { text_ = utf8; }
  std::string text() const override { return text_; }
  void doubleClick() {
    if (onDoubleClick) onDoubleClick();
  }

 private:
  std::string text_;
};

class FakeTextBox : public FakeControl<TextBox> {
 public:
  std::string text() const override { return text_; }
  void setText(const std::string& gbk) override { change(gbk); }
  void setMaxBytes(std::size_t maxBytes) override { maxBytes_ = maxBytes; }
  std::size_t maxBytes() const override { return maxBytes_; }
  // Takes the focus, as a toolkit reports it.
  void setFocus() override {
    FakeControl<TextBox>::setFocus();
    if (onFocusChange) onFocusChange(true);
  }
  // The focus went elsewhere.
  void loseFocus() {
    if (onFocusChange) onFocusChange(false);
  }

  // Types one character at the end, as a key press does. The codes of Ctrl+A,
  // Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z act as the real boxes' do, on the whole
  // text (the fake has no selection of its own) and `clipboard`; any other
  // control character types nothing.
  void type(char32_t key) {
    if (onKeyPress) onKeyPress(key);
    if (key == 0) return;
    if (key == 8) {  // Backspace: the last character goes
      std::size_t cut = 0;
      for (std::size_t i = 0; i < text_.size(); i += lengthAt(i)) cut = i;
      if (!text_.empty()) change(text_.substr(0, cut));
      return;
    }
    switch (key) {
      case 1: allSelected = true; return;
      case 3: clipboard = qh::gbk::toUtf8(qh::gbk::decode(text_)); return;
      case 24:
        clipboard = qh::gbk::toUtf8(qh::gbk::decode(text_));
        change(std::string());
        return;
      case 22: paste(clipboard); return;
      case 26: change(beforeLastChange_); return;
      default: break;
    }
    // A line break types itself (the description box takes CR and LF); other
    // control characters type nothing.
    if ((key < 0x20 && key != '\r' && key != '\n') || key == 0x7F) return;
    const std::size_t length = qh::gbk::encodedLength(key);
    if (length == 0 || !fits(length)) return;
    const std::u16string one = key > 0xFFFF ? std::u16string() : std::u16string(1, static_cast<char16_t>(key));
    change(text_ + *qh::gbk::encode(one));
  }
  // Types each character of `utf8`.
  void typeText(const std::string& utf8) {
    // Held here: a range over *fromUtf8(...) would outlive the optional it points into.
    const std::optional<std::u16string> units = qh::gbk::fromUtf8(utf8);
    for (char16_t unit : *units) type(unit);
  }
  // Pastes `utf8` at the end (in place of the whole text after Ctrl+A), under
  // the boxes' paste rules (ui/box_input.h): nothing when a character has no
  // GBK form; a one-line box takes the first line, the description box every
  // line with CR LF between; cut to what fits on a character boundary.
  void paste(const std::string& utf8) {
    const std::optional<std::u16string> clip = qh::gbk::fromUtf8(utf8);
    const std::string kept = allSelected ? std::string() : text_;
    const BoxRules rules{maxBytes_, {}, {}};
    const PasteText pasted = pasteText(*clip, multiLine_, rules.room(text_.size(), text_.size() - kept.size()));
    if (pasted.refused) {
      if (onPasteRefused) onPasteRefused();
      return;
    }
    if (!pasted.text.empty()) change(kept + *qh::gbk::encode(pasted.text));
  }
  // The description box: a paste keeps every line.
  void setMultiLine(bool multiLine) { multiLine_ = multiLine; }
  bool multiLine() const { return multiLine_; }

 private:
  std::size_t lengthAt(std::size_t i) const {
    const auto b = static_cast<unsigned char>(text_[i]);
    return qh::gbk::isLeadByte(b) && i + 1 < text_.size() ? 2 : 1;
  }
  bool fits(std::size_t length) const { return length <= BoxRules{maxBytes_, {}, {}}.room(text_.size(), 0); }
  // A change runs the change event once; an error it raises goes to onChangeError.
  // By value: undo passes beforeLastChange_, which this overwrites.
  void change(std::string bytes) {
    allSelected = false;
    if (bytes == text_) return;
    beforeLastChange_ = text_;
    text_ = bytes;
    if (!onChange) return;
    try {
      onChange();
    } catch (...) {
      if (!onChangeError) throw;
      onChangeError(std::current_exception());
    }
  }

  std::string text_;
  std::string beforeLastChange_;  // what undo brings back
  std::size_t maxBytes_ = 0;
  bool multiLine_ = false;

 public:
  std::string clipboard;     // UTF-8, what Ctrl+C and Ctrl+X put there and Ctrl+V takes
  bool allSelected = false;  // Ctrl+A; the next change replaces the whole text
};

class FakeButton : public FakeControl<Button> {
 public:
  void click() override {
    if (isEnabled() && onClick) onClick();
  }
};

class FakeCheckBox : public FakeControl<CheckBox> {
 public:
  void setChecked(bool checked) override { checked_ = checked; }
  bool isChecked() const override { return checked_; }
  void click() override {
    if (!isEnabled()) return;
    checked_ = !checked_;
    if (onClick) onClick();
  }

 private:
  bool checked_ = false;
};

class FakeMenuItem : public MenuItem {
 public:
  void click() override {
    if (onClick) onClick();
  }
};

// The items a form set, and a choice of one as the user makes it.
class FakeMenuList : public MenuList {
 public:
  void setItems(const std::vector<std::string>& captions) override { items_ = captions; }
  std::vector<std::string> items() const override { return items_; }
  void choose(std::size_t index) override {
    if (index < items_.size() && onChoose) onChoose(index);
  }

 private:
  std::vector<std::string> items_;
};

class FakeStatusBar : public StatusBar {
 public:
  explicit FakeStatusBar(int panels) : panels_(static_cast<std::size_t>(panels)) {}
  int panelCount() const override { return static_cast<int>(panels_.size()); }
  void setPanelText(int index, const std::string& utf8) override {
    panels_.at(static_cast<std::size_t>(index)) = utf8;
    shown.emplace_back(index, utf8);
  }
  std::string panelText(int index) const override { return panels_.at(static_cast<std::size_t>(index)); }
  // Every text set, in order: (panel, text).
  std::vector<std::pair<int, std::string>> shown;

 private:
  std::vector<std::string> panels_;
};

class FakeTimer : public Timer {
 public:
  void setEnabled(bool enabled) override { enabled_ = enabled; }
  bool isEnabled() const override { return enabled_; }
  // The period has passed: the tick arrives when the timer runs.
  void tick() {
    if (enabled_ && onTimer) onTimer();
  }

 private:
  bool enabled_ = false;
};

// A hex view that records loads and saves; a test sets what the view would
// report (its changes, the caret, the file's state).
class FakeHexView : public FakeControl<HexView> {
 public:
  void showDocument(qh::hex::HexDocument& shown) override { document = &shown; }
  void LoadHexFile(const std::string& path) override {
    loads.push_back(path);
    fileName_ = path;
    modified = false;
    // A load puts the caret back on the first byte, the first row at the top.
    where = HexViewPlace{};
    if (!loadError.empty()) throw std::runtime_error(std::exchange(loadError, std::string()));
  }
  bool SaveHexFile(const std::string& path) override {
    saves.push_back(path);
    if (!saveAnswer) return false;
    modified = false;
    return true;
  }
  std::int64_t HexCursorOffset() const override { return cursorOffset; }
  int HexCurrentValue() const override { return currentValue; }
  std::string fileName() const override { return fileName_; }
  bool isModified() const override { return modified; }
  std::uint64_t changeCount() const override { return changes; }
  qh::os::FileChange fileChangeAt(const std::string&) const override { return fileChange; }
  bool contentReadable() const override { return readable; }
  bool fileBytesAsLoaded(const std::string&, std::uint64_t, std::uint64_t) const override { return headerAsLoaded; }
  void acceptFileNowAt(const std::string& path) override { accepted.push_back(path); }
  bool hasFocus() const override { return focused; }
  std::uint64_t contentSize() const override { return size; }
  HexViewPlace place() const override { return where; }
  void setPlace(const HexViewPlace& place) override { where = place; }
  void goToOffset(std::uint64_t offset) override {
    if (offset >= size) throw std::out_of_range("goToOffset past the end");
    where.caret = offset;
    cursorOffset = static_cast<std::int64_t>(offset);
  }
  HexFindResult findNext(const std::string& pattern) override {
    searches.push_back(pattern);
    searchesFrom.push_back(where.caret);
    if (findAnswers.empty()) return findAnswer;
    const HexFindResult answer = findAnswers.front();
    findAnswers.pop_front();
    return answer;
  }
  void runEditCommand(HexEditCommand command) override { editCommands.push_back(command); }

  // A byte typed into the view.
  void edit() {
    modified = true;
    ++changes;
  }
  void click() {
    if (onClick) onClick();
  }
  void reportFileChanged() {
    if (onFileChanged) onFileChanged();
  }
  // A paste of text GBK cannot hold.
  void refusePaste() {
    if (onPasteRefused) onPasteRefused();
  }

  std::vector<std::string> loads;
  std::vector<std::string> saves;
  std::vector<std::string> accepted;  // paths whose outside change a save may overwrite
  std::string loadError;  // the next load throws this, after taking the name
  bool saveAnswer = true;  // false: the user cancelled the save's progress
  bool modified = false;
  std::uint64_t changes = 0;
  std::int64_t cursorOffset = 0;
  int currentValue = -1;
  qh::os::FileChange fileChange = qh::os::FileChange::None;
  bool readable = true;
  bool headerAsLoaded = true;
  bool focused = false;
  std::uint64_t size = 0;
  HexViewPlace where;
  std::vector<std::string> searches;         // patterns looked for, in order
  std::vector<std::uint64_t> searchesFrom;   // the caret when each began
  std::deque<HexFindResult> findAnswers;     // the next answers, in order; then findAnswer
  HexFindResult findAnswer = HexFindResult::found;
  std::vector<HexEditCommand> editCommands;  // context menu commands run
  qh::hex::HexDocument* document = nullptr;  // the document the window gave the view

 private:
  std::string fileName_;
};

class FakeFormWindow : public FormWindow {
 public:
  void setCaption(const std::string& utf8) override { caption = utf8; }
  void setOuterWidth(int width) override { outerWidth_ = width; }
  int outerWidth() const override { return outerWidth_; }
  void close() override {
    if (!onCloseQuery || onCloseQuery()) closed = true;
  }
  void repaint() override { ++repaints; }
  void setAcceptDrops(bool accept) override { acceptsDrops = accept; }

  // Files dropped on the window, once the drag has ended.
  void drop(const std::vector<std::string>& names) {
    if (acceptsDrops && onDropFiles) onDropFiles(names);
  }
  bool endSession(bool interactionAllowed) { return !onSessionEnd || onSessionEnd(interactionAllowed); }
  // A key pressed: whether the window used it.
  bool press(const KeyStroke& key) { return onKeyStroke && onKeyStroke(key); }

  std::string caption;
  bool closed = false;
  bool acceptsDrops = false;
  int repaints = 0;

 private:
  int outerWidth_ = 0;
};

class FakeModalWindow : public ModalWindow {
 public:
  void showModal() override {
    ++shown;
    if (whileShown) whileShown();
  }
  int shown = 0;
  std::function<void()> whileShown;  // what the user does while it is on screen
};

class FakeListTable : public FakeControl<ListTable> {
 public:
  void setColumns(const std::vector<std::string>& headings) override { columns = headings; }
  void setRows(const std::vector<std::vector<std::string>>& newRows) override {
    rows = newRows;
    selected.clear();
  }
  std::vector<std::size_t> selectedRows() const override {
    std::vector<std::size_t> sorted = selected;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }

  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::size_t> selected;  // as the user clicked them
};

// The virtual table: it asks `cell` only for the rows a test reads, and lets a
// test click a heading, select rows, double-click a cell and type into the cell
// editor (a FakeTextBox, under the rules the form gives it).
class FakeDataTable : public FakeControl<DataTable> {
 public:
  void setColumns(const std::vector<TableColumn>& newColumns) override { columns = newColumns; }
  void setRowCount(std::size_t rows) override {
    rows_ = rows;
    selected_.clear();
    editor_.reset();
  }
  std::size_t rowCount() const override { return rows_; }
  void rowsChanged(std::size_t first, std::size_t last) override {
    if (first > last || last >= rows_) throw std::logic_error("rowsChanged past the rows");
    ++repaints;
  }
  std::vector<std::size_t> selectedRows() const override { return selected_; }
  void setSelectedRows(const std::vector<std::size_t>& rows) override {
    selected_ = rows;
    std::sort(selected_.begin(), selected_.end());
  }
  void setSortMark(int column, bool ascending) override {
    sortColumn = column;
    sortAscending = ascending;
  }
  void editCell(std::size_t row, int column) override {
    endEdit(false);
    if (!onEditStart || row >= rows_) return;
    auto editor = std::make_unique<FakeTextBox>();
    if (!onEditStart(row, column, *editor)) return;
    editor_ = std::move(editor);
    editRow_ = row;
    editColumn_ = column;
  }
  TextBox* cellEditor() override { return editor_.get(); }
  void endEdit(bool take) override {
    if (!editor_) return;
    const std::unique_ptr<FakeTextBox> editor = std::move(editor_);
    if (take && onEditDone) onEditDone(editRow_, editColumn_, editor->text());
  }

  // What a shown cell holds; asks the form as a face does when it paints it.
  TableCell cellAt(std::size_t row, int column) const {
    if (row >= rows_) throw std::out_of_range("no such row");
    return cell(row, column);
  }
  std::string text(std::size_t row, int column) const { return cellAt(row, column).text; }
  // A column's texts, top to bottom.
  std::vector<std::string> columnTexts(int column) const {
    std::vector<std::string> texts;
    for (std::size_t row = 0; row < rows_; ++row) texts.push_back(text(row, column));
    return texts;
  }
  // The row whose column holds `text`, or rowCount() when none does.
  std::size_t findRow(int column, const std::string& wanted) const {
    for (std::size_t row = 0; row < rows_; ++row) {
      if (text(row, column) == wanted) return row;
    }
    return rows_;
  }
  void clickHeading(int column) {
    if (onHeadingClick) onHeadingClick(column);
  }
  void select(const std::vector<std::size_t>& rows) {
    setSelectedRows(rows);
    if (onSelectionChange) onSelectionChange();
  }
  // A double click: the cell's editor when it takes an edit, else the row activated.
  void doubleClick(std::size_t row, int column) {
    editCell(row, column);
    if (!editor_ && onActivate) onActivate(row);
  }
  // Opens the editor, replaces its text by typing (Ctrl+X cuts it, then each
  // character) and takes it with Enter; false when the cell took no edit.
  bool typeInto(std::size_t row, int column, const std::string& utf8) {
    editCell(row, column);
    if (!editor_) return false;
    editor_->type(24);
    editor_->typeText(utf8);
    endEdit(true);
    return true;
  }
  FakeTextBox* editor() { return editor_.get(); }

  std::vector<TableColumn> columns;
  int sortColumn = -1;
  bool sortAscending = true;
  int repaints = 0;

 private:
  std::size_t rows_ = 0;
  std::vector<std::size_t> selected_;
  std::unique_ptr<FakeTextBox> editor_;
  std::size_t editRow_ = 0;
  int editColumn_ = 0;
};

// File names are UTF-8 bytes; the time is fixed; addresses are recorded.
class FakeDesktop : public Desktop {
 public:
  std::string displayPath(std::string_view bytes) const override { return std::string(bytes); }
  std::string fileSystemName(const std::string& utf8) const override { return utf8; }
  std::string dateTimeNow() const override { return now; }
  void openWebAddress(const std::string& address) override { opened.push_back(address); }
  // Held until the test runs them (runPostedTasks), as a busy window thread would.
  void runOnWindowThread(std::function<void()> task) override {
    const std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(std::move(task));
    postedReady_.notify_all();
  }
  // Runs the posted tasks as a window's thread would, as they come, until `done`
  // holds; false when nothing came for a minute while it did not (a test that
  // would hang fails instead). A benchmark drives a form without a face this way.
  bool runPostedTasksUntil(const std::function<bool()>& done) {
    while (!done()) {
      {
        std::unique_lock<std::mutex> lock(postedMutex_);
        if (!postedReady_.wait_for(lock, std::chrono::minutes(1), [this] { return !posted_.empty(); })) return false;
      }
      runPostedTasks();
    }
    return true;
  }
  // Runs the tasks posted so far, in order; how many ran.
  int runPostedTasks() {
    std::deque<std::function<void()>> tasks;
    {
      const std::lock_guard<std::mutex> lock(postedMutex_);
      tasks.swap(posted_);
    }
    for (auto& task : tasks) task();
    return static_cast<int>(tasks.size());
  }

  std::string now = "2026-12-16 09:07:05";
  std::vector<std::string> opened;

 private:
  std::mutex postedMutex_;
  std::condition_variable postedReady_;
  std::deque<std::function<void()>> posted_;
};

}  // namespace qh::ui::testing
