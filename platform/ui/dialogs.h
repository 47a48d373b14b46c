#pragma once
// The modal boxes of the program behind one interface, so that tests answer
// them instead of a user (platform/ui/testing/recording_dialogs.h).

#include <optional>
#include <string>
#include <vector>

#include <QString>

namespace qh::ui {

struct OpenFileRequest {
  QString title;
  QString filterText;     // e.g. "mrp文件"
  QString filterPattern;  // e.g. "*.mrp"
  QString startFolder;    // empty: the current folder
  QString startName;      // put into the name box
};

// A question with buttons of our own words, e.g. whether to drop unsaved work.
struct Question {
  QString text;
  std::vector<QString> answers;  // button texts, in the order shown; the first is the default
  int cancelAnswer = 0;          // the index that Escape or the close box gives
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // The error box: stop icon, OK, the application title as caption. `message`
  // is the error's text as raised; the box appends the closing period itself
  // (see withClosingPeriod).
  virtual void errorBox(const QString& message) = 0;

  // The plain message box: no icon, word-wrapped, one OK (Enter and Escape
  // close it), centred on the screen.
  virtual void messageBox(const QString& text) = 0;

  // The file-open dialog: one file, which need not exist. The chosen path as the
  // file system's bytes; nullopt when cancelled.
  virtual std::optional<std::string> chooseOpenFile(const OpenFileRequest& request) = 0;

  // A question box (question icon, the application title as caption): the index
  // into question.answers of the button chosen.
  virtual int ask(const Question& question) = 0;
};

}  // namespace qh::ui
