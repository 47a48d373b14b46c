#pragma once
// The modal boxes of the program behind one interface, so that tests answer
// them instead of a user (faces/fake/recording_dialogs.h). Texts are
// UTF-8; paths are the file system's exact bytes. No toolkit type crosses it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qh::ui {

struct OpenFileRequest {
  std::string title;
  std::string filterText;     // e.g. "mrp文件"
  std::string filterPattern;  // e.g. "*.mrp"
  std::string startFolder;    // shown text of the folder; empty: the current folder
  std::string startName;      // put into the name box
};

// A question with buttons of our own words, e.g. whether to drop unsaved work.
struct Question {
  std::string text;
  std::vector<std::string> answers;  // button texts, in the order shown
  int cancelAnswer = 0;              // the index that Escape or the close box gives
  // The index that Return and Space give (the button with the focus when the
  // box opens). A question that would drop work defaults to keeping it.
  int defaultAnswer = 0;
};

// Waiting for work done on another thread, e.g. a checksum a save needs.
struct Wait {
  std::string text;               // what is waited for
  std::function<bool()> finished;  // polled on the window's thread
  std::function<std::uint64_t()> done, total;  // how far the work has come, for the bar
};

// A line the user types, e.g. what to find, with an optional choice of how to
// read it (shown as option buttons; none when `choices` is empty).
struct TextQuestion {
  std::string text;
  std::string initialText;
  std::vector<std::string> choices;
  int initialChoice = 0;
};

struct TextAnswer {
  std::string text;  // UTF-8
  int choice = 0;    // index into choices (0 when there are none)
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // The error box: stop icon, OK, the application title as caption. `message`
  // is the error's text as raised; the box appends the closing period itself
  // (see withClosingPeriod).
  virtual void errorBox(const std::string& message) = 0;

  // The plain message box: no icon, word-wrapped, one OK (Enter and Escape
  // close it), centred on the screen.
  virtual void messageBox(const std::string& text) = 0;

  // The file-open dialog: one file, which need not exist. The chosen path as the
  // file system's bytes; nullopt when cancelled.
  virtual std::optional<std::string> chooseOpenFile(const OpenFileRequest& request) = 0;

  // The folder dialog, opened at `startFolder` (exact bytes; empty: the current
  // folder): an existing folder, as the file system's bytes; nullopt when cancelled.
  virtual std::optional<std::string> chooseFolder(const std::string& title, const std::string& startFolder) = 0;

  // A question box (question icon, the application title as caption): the index
  // into question.answers of the button chosen. The question counts as open
  // (questionOpen) until the answer is back, also when the box throws.
  int ask(const Question& question) {
    const QuestionOpen open(*this);
    return showQuestion(question);
  }

  // Waits until wait.finished() with a progress box and a 取消 button (shown only
  // when the wait is not over at once); false when the user chose 取消. The wait
  // counts as an open question.
  bool waitFor(const Wait& wait) {
    const QuestionOpen open(*this);
    return showWait(wait);
  }

  // A box asking for a line of text, with 确定 and 取消: the answer, or nullopt
  // when cancelled. Open as a question until the answer is back.
  std::optional<TextAnswer> askText(const TextQuestion& question) {
    const QuestionOpen open(*this);
    return showTextQuestion(question);
  }

  // Whether a question (or other modal work, see QuestionOpen) is on screen.
  // While one is, the window ignores new requests (clicks, drops, a close, the
  // end of the session), so nothing slips in under the question; the first
  // request goes on as its answer says.
  bool questionOpen() const { return openQuestions_ > 0; }

  // Marks modal work as open for the life of the object, e.g. a save that shows
  // a progress box with a cancel button.
  class QuestionOpen {
   public:
    explicit QuestionOpen(Dialogs& dialogs) : dialogs_(dialogs) { ++dialogs_.openQuestions_; }
    ~QuestionOpen() { --dialogs_.openQuestions_; }
    QuestionOpen(const QuestionOpen&) = delete;
    QuestionOpen& operator=(const QuestionOpen&) = delete;

   private:
    Dialogs& dialogs_;
  };

 protected:
  // Shows the question box and waits for the answer.
  virtual int showQuestion(const Question& question) = 0;
  // Shows the progress box of waitFor and keeps the window's thread running.
  virtual bool showWait(const Wait& wait) = 0;
  virtual std::optional<TextAnswer> showTextQuestion(const TextQuestion& question) = 0;

 private:
  int openQuestions_ = 0;
};

}  // namespace qh::ui
