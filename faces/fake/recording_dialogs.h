#pragma once
// The dialogs for tests: records what was asked and answers as told, never blocks.

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ui/dialogs.h"

namespace qh::ui {

class RecordingDialogs : public Dialogs {
 public:
  void errorBox(const std::string& message) override { errors.push_back(message); }
  void messageBox(const std::string& text) override { messages.push_back(text); }
  std::optional<std::string> chooseOpenFile(const OpenFileRequest& request) override {
    openRequests.push_back(request);
    if (openAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
  }

  std::optional<std::string> chooseFolder(const std::string& title, const std::string& startFolder) override {
    folderTitles.push_back(title);
    folderStarts.push_back(startFolder);
    if (folderAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
  }

  void clear() {
    errors.clear();
    messages.clear();
    openRequests.clear();
    questions.clear();
    folderTitles.clear();
    folderStarts.clear();
    waits.clear();
    textQuestions.clear();
  }

  // The error messages in one line, for a failure's report.
  std::string errorsJoined() const {
    std::string joined;
    for (const std::string& e : errors) joined += (joined.empty() ? "" : " | ") + e;
    return joined;
  }

  std::vector<std::string> errors;    // error box messages as raised (without the closing period)
  std::vector<std::string> messages;  // message box texts
  std::vector<OpenFileRequest> openRequests;
  std::deque<std::optional<std::string>> openAnswers;  // nullopt: cancelled; empty queue: cancelled
  std::vector<Question> questions;
  std::vector<std::string> folderTitles;
  std::vector<std::string> folderStarts;  // where each folder dialog opened
  std::deque<std::optional<std::string>> folderAnswers;  // nullopt: cancelled; empty queue: cancelled
  // Indices into the question's answers, or kPressReturn for its default one;
  // empty queue: its cancel answer.
  static constexpr int kPressReturn = -1;
  std::deque<int> askAnswers;
  std::function<void()> whileAsking;  // done during the next question, before it is answered
  std::vector<std::string> waits;     // texts of the progress boxes waited in
  std::deque<bool> waitAnswers;       // false: 取消 at once; true or an empty queue: wait until finished
  std::function<void()> whileWaiting;  // done during the next progress box, before it is answered
  std::vector<TextQuestion> textQuestions;
  std::deque<std::optional<TextAnswer>> textAnswers;  // nullopt: cancelled; empty queue: cancelled

 protected:
  int showQuestion(const Question& question) override {
    questions.push_back(question);
    // Runs once, as if the user did it while the box is on screen.
    if (whileAsking) std::exchange(whileAsking, nullptr)();
    if (askAnswers.empty()) return question.cancelAnswer;
    const int answer = askAnswers.front();
    askAnswers.pop_front();
    return answer == kPressReturn ? question.defaultAnswer : answer;
  }
  bool showWait(const Wait& wait) override {
    waits.push_back(wait.text);
    if (whileWaiting) std::exchange(whileWaiting, nullptr)();
    bool keepWaiting = true;
    if (!waitAnswers.empty()) {
      keepWaiting = waitAnswers.front();
      waitAnswers.pop_front();
    }
    if (!keepWaiting) return false;
    // The work runs on a real thread; a test that never lets it finish fails here
    // instead of hanging.
    for (int i = 0; i < 10000 && !wait.finished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return wait.finished();
  }
  std::optional<TextAnswer> showTextQuestion(const TextQuestion& question) override {
    textQuestions.push_back(question);
    if (textAnswers.empty()) return std::nullopt;
    std::optional<TextAnswer> answer = textAnswers.front();
    textAnswers.pop_front();
    return answer;
  }
};

}  // namespace qh::ui
