// The rules every face keeps alike: the application's title, Enter on a
// focused button, and the pace of a progress box.
#include <gtest/gtest.h>

#include <string>

#include "ui/application_title.h"
#include "ui/focused_button_keys.h"
#include "ui/progress_pace.h"

namespace qh::ui {
namespace {

// ASCII only: the rule's cuts, not the system's case table, are under test.
void asciiLower(std::u16string& text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
}

// The folder goes first, up to the last slash or backslash, and only then is the name cut at its
// first dot. "C:\Tools\MRPEdit.v2.exe" becomes "MRPEdit.v2.exe", then "MRPEdit", then "Mrpedit".
// In the other order the dot in "/a.b/Name" would cut the folder. A name that starts with a dot,
// or a path that ends in a slash, gives an empty title.
TEST(ApplicationTitleRule, FileNameCutAtTheFirstDotWithTheRestLowered) {
  const struct {
    std::u16string path;
    std::u16string title;
  } cases[] = {
      {u"/usr/bin/quillhaven", u"quillhaven"},
      {u"/opt/QuillHaven.bin", u"Quillhaven"},
      {u"C:\\Tools\\MRPEdit.v2.exe", u"Mrpedit"},
      {u"C:\\a.b\\Name", u"Name"},
      {u"/a.b/Name", u"Name"},
      {u"noFolder", u"nofolder"},
      {u"/x/.hidden", u""},
      {u"/x/", u""},
      {u"/x/中文Ab.exe", u"中文ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(applicationTitle(c.path, asciiLower), c.title) << std::string(c.path.begin(), c.path.end());
  }
}

TEST(ApplicationTitleRule, TheFirstCharacterKeepsItsCase) {
  int lowered = 0;
  // The callback gets the name without its first character and changes it in place; the count
  // shows that it is called just once.
  const std::u16string title = applicationTitle(u"/bin/ABC.exe", [&](std::u16string& rest) {
    EXPECT_EQ(rest, u"BC");
    ++lowered;
    asciiLower(rest);
  });
  EXPECT_EQ(title, u"Abc");
  EXPECT_EQ(lowered, 1);
}

TEST(FocusedButtonEnter, PressesAPushButtonOnceAndLeavesTheRestAlone) {
  const struct {
    EnterOnControl key;
    EnterAnswer answer;
  } cases[] = {
      {{true, false, false, false, false}, EnterAnswer::press},
      {{true, false, false, false, true}, EnterAnswer::swallow},
      {{false, false, false, false, false}, EnterAnswer::notOurs},  // a box or a check box
      {{true, true, false, false, false}, EnterAnswer::notOurs},
      {{true, false, true, false, false}, EnterAnswer::notOurs},
      {{true, false, false, true, false}, EnterAnswer::notOurs},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(enterOnFocusedControl(c.key), c.answer)
        << c.key.pushButton << c.key.shift << c.key.ctrl << c.key.alt << c.key.repeat;
  }
}

// Times are passed in as plain milliseconds, so nothing here sleeps. The order of the calls
// matters: messagesDue() starts a new period when it answers true, so the true at 1030 moves the
// next one to 1060.
TEST(ProgressPace, TheBoxWaitsHalfASecondAndTheWindowPaintsEvery30Ms) {
  ProgressPace pace(1000);
  EXPECT_FALSE(pace.boxDue(1000));
  EXPECT_FALSE(pace.boxDue(1499));
  EXPECT_TRUE(pace.boxDue(1500));
  EXPECT_FALSE(pace.messagesDue(1029));
  EXPECT_TRUE(pace.messagesDue(1030));
  EXPECT_FALSE(pace.messagesDue(1059));  // the period runs from the last time, not the start
  EXPECT_TRUE(pace.messagesDue(1060));
  ProgressPace quick(0, 0);
  EXPECT_TRUE(quick.boxDue(0));
}

// The division rounds down, 1 of 3 giving 333, so the bar is not full before the work is. A total
// of zero gives step 0 instead of a division by zero.
TEST(ProgressPace, TheBarStepsInThousandths) {
  const struct {
    std::uint64_t done, total;
    int step;
  } cases[] = {
      {0, 0, 0}, {0, 10, 0}, {5, 10, 500}, {10, 10, 1000}, {1, 3, 333}, {999, 1000, 999},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgressPace::step(c.done, c.total), c.step) << c.done << "/" << c.total;
}

}  // namespace
}  // namespace qh::ui
