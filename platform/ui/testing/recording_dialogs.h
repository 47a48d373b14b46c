#pragma once
// The dialogs for tests: records what was asked and answers as told, never blocks.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/dialogs.h"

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

  void clear() {
    errors.clear();
    messages.clear();
    openRequests.clear();
    questions.clear();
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
  std::deque<int> askAnswers;  // indices into the question's answers; empty queue: its cancel answer
  std::function<void()> whileAsking;  // done during the next question, before it is answered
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
    return answer;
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
