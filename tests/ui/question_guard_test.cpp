// The dialogs' guard: a question counts as open from the box's start to its
// answer, whatever ends it, so the window can ignore requests meanwhile.
#include <gtest/gtest.h>

#include <stdexcept>

#include "faces/fake/recording_dialogs.h"

namespace qh::ui {
namespace {

// Answers are known by their index: 0 goes on, and 1 is the one that cancels.
Question twoButtons() {
  Question q;
  q.text = "继续？";
  q.answers = {"继续", "取消"};
  q.cancelAnswer = 1;
  return q;
}

TEST(QuestionGuard, OpenOnlyWhileTheQuestionIsOnScreen) {
  RecordingDialogs dialogs;
  EXPECT_FALSE(dialogs.questionOpen());
  bool openMeanwhile = false;
  // The state has to be sampled from inside ask(): by the time it returns, the question is closed
  // again.
  dialogs.whileAsking = [&] { openMeanwhile = dialogs.questionOpen(); };
  dialogs.askAnswers.push_back(0);
  EXPECT_EQ(dialogs.ask(twoButtons()), 0);
  EXPECT_TRUE(openMeanwhile);
  EXPECT_FALSE(dialogs.questionOpen());
}

// The exception leaves ask() without an answer, so closing the question cannot depend on reaching
// a normal return.
TEST(QuestionGuard, AQuestionThatThrowsIsClosedAllTheSame) {
  RecordingDialogs dialogs;
  dialogs.whileAsking = [] { throw std::runtime_error("the box could not be shown"); };
  EXPECT_THROW(dialogs.ask(twoButtons()), std::runtime_error);
  EXPECT_FALSE(dialogs.questionOpen());
}

TEST(QuestionGuard, ModalWorkCountsAsAnOpenQuestionAndNests) {
  RecordingDialogs dialogs;
  {
    // Holds the open state until the end of this block. The question asked inside opens and closes
    // its own, so a plain flag cleared by the inner one would wrongly read false while the outer
    // work still runs.
    const Dialogs::QuestionOpen saving(dialogs);
    EXPECT_TRUE(dialogs.questionOpen());
    bool openDuringTheQuestion = false;
    dialogs.whileAsking = [&] { openDuringTheQuestion = dialogs.questionOpen(); };
    dialogs.ask(twoButtons());
    EXPECT_TRUE(openDuringTheQuestion);
    EXPECT_TRUE(dialogs.questionOpen()) << "the answer does not end the work around it";
  }
  EXPECT_FALSE(dialogs.questionOpen());
}

}  // namespace
}  // namespace qh::ui
