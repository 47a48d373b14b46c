// The hex view's commands on the fake face, with real files: the state after a
// hex save, find and go-to with what the user types, the shortcut keys routed
// by the focus, and the view's context menu.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "faces/fake/fake_form1.h"
#include "tests/window/open_save/mrp_fixture.h"

namespace qh::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ui::HexEditCommand;
using ui::HexFindResult;
using ui::HexViewPlace;
using ui::KeyStroke;
using ui::TextAnswer;

// The tests pass the letter in upper case. The remaining fields keep KeyStroke's defaults, and a
// case that wants Shift as well wraps the result in withShift.
KeyStroke ctrlKey(char letter) {
  KeyStroke k;
  k.letter = letter;
  k.ctrl = true;
  return k;
}

KeyStroke functionKey(int n) {
  KeyStroke k;
  k.functionKey = n;
  return k;
}

// FakeForm1 supplies the form, its fake controls and the recorded dialogs. ::testing::Test is a
// base here already, so the parameterised fixtures below add WithParamInterface; TestWithParam
// would bring in a second Test base.
struct HexViewFlows : FakeForm1, ::testing::Test {
  TempDir dir;
  std::string path;

  // A package opened, the hex view shown over its 4096 bytes.
  void SetUp() override {
    path = dir.file("snake.mrp");
    writeFile(path, mrpFile(kSnake));
    form.LoadMrpFile(path);
    // This size belongs to the fake view, whatever the length of the file written above. The go-to
    // limits rest on it: 4096 bytes, so 4095 is the last offset.
    fake.HexView.size = 4096;
    // The tick loads the view a second time, after the load that came with opening the package;
    // the save test counts both.
    fake.HexCheck.click();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a hidden
    // view by mistake.
    ASSERT_TRUE(fake.HexView.isVisible());
    // Tests count questions and messages from zero, so whatever the opening recorded must go
    // first.
    dialogs.clear();
  }

  std::string statusLine() const { return fake.StatusBar1.panelText(1); }
};

// ---------------------------------------------------------------------------
// After a hex save

TEST_F(HexViewFlows, AHexSaveSaysSoAndKeepsTheCaretAndTheScrolling) {
  // All three values differ from a freshly loaded view, so a place lost in the reload would show
  // in the checks below.
  const HexViewPlace where{300, true, 12};
  fake.HexView.where = where;
  fake.HexView.edit();
  fake.N7.click();
  ASSERT_EQ(fake.HexView.saves, std::vector<std::string>{path});
  // The third load proves that the save reads the file in again: the caret and scrolling checked
  // next were put back after a reload, not merely left alone.
  EXPECT_EQ(fake.HexView.loads.size(), 3u);  // open, tick, after the save
  EXPECT_EQ(fake.HexView.where.caret, 300u);
  EXPECT_TRUE(fake.HexView.where.characterPane);
  EXPECT_EQ(fake.HexView.where.topRow, 12u);
  EXPECT_THAT(statusLine(), HasSubstr("已保存"));
  // The next load speaks of another file: the word goes, the view starts at the top.
  form.LoadMrpFile(path);
  EXPECT_THAT(statusLine(), Not(HasSubstr("已保存")));
  EXPECT_EQ(fake.HexView.where.caret, 0u);
}

TEST_F(HexViewFlows, ACancelledHexSaveSaysNothingAndMovesNothing) {
  fake.HexView.where = HexViewPlace{300, false, 12};
  fake.HexView.edit();
  // The fake view now reports its save as not done. The attempt is still recorded, which is why
  // one entry in saves is expected although nothing was written.
  fake.HexView.saveAnswer = false;
  fake.N7.click();
  EXPECT_EQ(fake.HexView.saves.size(), 1u);
  EXPECT_EQ(fake.HexView.where.caret, 300u);
  EXPECT_EQ(fake.HexView.where.topRow, 12u);
  EXPECT_THAT(statusLine(), Not(HasSubstr("已保存")));
}

// ---------------------------------------------------------------------------
// Find

struct FindCase {
  // Also becomes the suffix of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  std::optional<TextAnswer> answer;  // nullopt: the prompt cancelled
  // What the fake view returns from a search. In rows where searched is empty it is a filler,
  // since no search is reached.
  HexFindResult result;
  // The bytes handed to the view after conversion, not the text typed. An empty list demands that
  // no search was started.
  std::vector<std::string> searched;
  std::string message;  // a part of the message shown, or "" for none
};

// GoogleTest finds this by argument-dependent lookup and names the case in failure output, where
// it would otherwise dump the struct's bytes.
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

struct HexFind : HexViewFlows, ::testing::WithParamInterface<FindCase> {};

TEST_P(HexFind, ReadsTheAnswerAndTellsWhatCameOfIt) {
  const FindCase& fc = GetParam();
  dialogs.textAnswers.push_back(fc.answer);
  fake.HexView.findAnswer = fc.result;
  // The key counts as used in every row, even when the prompt is cancelled or the input refused.
  EXPECT_TRUE(fake.window.press(ctrlKey('F')));
  ASSERT_EQ(dialogs.textQuestions.size(), 1u);
  // The order matters: the number in TextAnswer is an index into this list, 0 for hex bytes and 1
  // for text.
  EXPECT_EQ(dialogs.textQuestions[0].choices, (std::vector<std::string>{"十六进制字节", "文字（GBK）"}));
  EXPECT_EQ(fake.HexView.searches, fc.searched);
  if (fc.message.empty()) {
    // The streamed messages[0] is evaluated only when the check fails, that is, when a message
    // exists, so an empty list is not indexed.
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0];
  } else {
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_THAT(dialogs.messages[0], HasSubstr(fc.message));
  }
  EXPECT_FALSE(form.isAskingAboutUnsavedWork());
}

// Hex input may be in either case and spaced: "4d 52 50 47" becomes the bytes of "MRPG", while
// "4D5" has three digits and is refused. Text goes to the view as GBK, so 中文 is searched as D6 D0
// CE C4, and an emoji, which GBK lacks, stops before the search. A failed hex search repeats the
// bytes in a fixed form: "4d52" is reported as "4D 52".
INSTANTIATE_TEST_SUITE_P(
    HexViewFind, HexFind,
    ::testing::Values(
        FindCase{"HexPairsWithSpaces", TextAnswer{"4d 52 50 47", 0}, HexFindResult::found, {"MRPG"}, ""},
        FindCase{"AsciiText", TextAnswer{"MRPG", 1}, HexFindResult::found, {"MRPG"}, ""},
        FindCase{"ChineseTextAsGbk", TextAnswer{"中文", 1}, HexFindResult::found, {"\xD6\xD0\xCE\xC4"}, ""},
        FindCase{"OddHexDigits", TextAnswer{"4D5", 0}, HexFindResult::found, {}, "不是十六进制字节"},
        FindCase{"TextAsHex", TextAnswer{"MRPG", 0}, HexFindResult::found, {}, "不是十六进制字节"},
        FindCase{"NothingTyped", TextAnswer{"", 1}, HexFindResult::found, {}, "请输入要查找的文字"},
        FindCase{"TextGbkCannotHold", TextAnswer{"\xF0\x9F\x98\x80", 1}, HexFindResult::found, {},
                 "GBK 无法表示"},
        FindCase{"NotFoundNamesTheBytes", TextAnswer{"4d52", 0}, HexFindResult::notFound, {"MR"},
                 "没有找到 4D 52"},
        FindCase{"NotFoundNamesTheText", TextAnswer{"中文", 1}, HexFindResult::notFound, {"\xD6\xD0\xCE\xC4"},
                 "没有找到 “中文”"},
        FindCase{"CancelledSearchSaysNothing", TextAnswer{"4d52", 0}, HexFindResult::cancelled, {"MR"}, ""},
        FindCase{"CancelledPrompt", std::nullopt, HexFindResult::found, {}, ""}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST_F(HexViewFlows, F3FindsTheSameBytesAgainAndCtrlFOffersWhatWasTyped) {
  // Nothing looked for yet: F3 asks first.
  dialogs.textAnswers.push_back(TextAnswer{"中文", 1});
  EXPECT_TRUE(fake.window.press(functionKey(3)));
  EXPECT_EQ(dialogs.textQuestions.size(), 1u);
  // The earlier answer was used up by the first F3, so a second prompt would show as another
  // question; the count below stays at one.
  EXPECT_TRUE(fake.window.press(functionKey(3)));
  EXPECT_TRUE(fake.window.press(functionKey(3)));
  EXPECT_EQ(dialogs.textQuestions.size(), 1u);
  // One search came from the answered prompt and two from the remembered bytes, all with the same
  // GBK form.
  EXPECT_EQ(fake.HexView.searches, std::vector<std::string>(3, "\xD6\xD0\xCE\xC4"));
  // No answer is queued, which the fake dialogs treat as a cancelled prompt. The question is
  // recorded all the same, and its starting values are what the test reads.
  fake.window.press(ctrlKey('F'));  // cancelled
  ASSERT_EQ(dialogs.textQuestions.size(), 2u);
  // The prompt offers the text as typed, not the GBK bytes it was turned into, together with the
  // kind chosen then.
  EXPECT_EQ(dialogs.textQuestions[1].initialText, "中文");
  EXPECT_EQ(dialogs.textQuestions[1].initialChoice, 1);
}

// F3 past the last match goes on from the first byte and says so; Ctrl+F
// looks from the caret to the end only.
struct WrapCase {
  const char* name;
  KeyStroke key;
  std::vector<HexFindResult> answers;  // of the searches, in order
  // The start offset of each search, in order. A second entry of 0 is the search that goes round
  // to the first byte.
  std::vector<std::uint64_t> searchedFrom;
  std::string notice;   // empty: none shown
  std::string message;  // empty: none shown
  // The fake does not move the caret to a match. So 300 means the place was kept or restored, and
  // 0 means the view stayed where the search from the start began.
  std::uint64_t caretAfter;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

struct FindNextWraps : HexViewFlows, ::testing::WithParamInterface<WrapCase> {};

// Works in two rounds: a first Ctrl+F gives F3 something to repeat, then the traces of that search
// are wiped, the caret is set to 300 and the key under test is pressed.
TEST_P(FindNextWraps, FromTheStartAfterTheLastMatch) {
  const WrapCase& wc = GetParam();
  dialogs.textAnswers.push_back(TextAnswer{"4d52", 0});
  // A first search that fails would leave a message behind and upset the message checks below.
  fake.HexView.findAnswer = HexFindResult::found;
  ASSERT_TRUE(fake.window.press(ctrlKey('F')));  // what to look for
  fake.HexView.searchesFrom.clear();
  // Set after the first search, so that the offsets recorded next are counted from a known caret.
  fake.HexView.where = HexViewPlace{300, false, 12};
  // The timer's tick hides a notice still showing, so one seen later comes from the key under
  // test.
  form.Timer1Timer();
  // These are consumed one per search, unlike findAnswer above, which stands for a single fixed
  // result. A row needs as many answers as it expects searches.
  fake.HexView.findAnswers.assign(wc.answers.begin(), wc.answers.end());
  // Needed by the Ctrl+F row, which prompts again. F3 repeats the remembered bytes and leaves this
  // answer in the queue.
  dialogs.textAnswers.push_back(TextAnswer{"4d52", 0});
  EXPECT_TRUE(fake.window.press(wc.key));
  EXPECT_EQ(fake.HexView.searchesFrom, wc.searchedFrom);
  // The label's text counts only while the label is visible; hidden, it is compared as no notice.
  EXPECT_EQ(fake.Label10.isVisible() ? fake.Label10.text() : "", wc.notice);
  if (wc.message.empty()) {
    EXPECT_TRUE(dialogs.messages.empty());
  } else {
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_THAT(dialogs.messages[0], HasSubstr(wc.message));
  }
  EXPECT_EQ(fake.HexView.where.caret, wc.caretAfter);
  // A search from the first byte takes the view away from its place, so when it comes to nothing
  // the scrolling must be restored along with the caret.
  if (wc.caretAfter == 300) EXPECT_EQ(fake.HexView.where.topRow, 12u) << "the view went back";
}

// With the caret at 300, F3 searches from 300 and, on notFound, once more from 0. A match there
// gives the notice; a second notFound gives a message about the whole file and returns to 300; a
// cancelled second search returns to 300 silently. Ctrl+F gets one notFound, does not search
// again, and its message speaks only of the part up to the end.
INSTANTIATE_TEST_SUITE_P(
    HexViewFind, FindNextWraps,
    ::testing::Values(
        WrapCase{"F3FoundFurtherOn", functionKey(3), {HexFindResult::found}, {300}, "", "", 300},
        WrapCase{"F3PastTheLastGoesOnFromTheStart", functionKey(3), {HexFindResult::notFound, HexFindResult::found},
                 {300, 0}, "已到文件末尾，从开头继续查找", "", 0},
        WrapCase{"F3NowhereInTheFile", functionKey(3), {HexFindResult::notFound, HexFindResult::notFound}, {300, 0},
                 "", "文件中没有找到 4D 52", 300},
        WrapCase{"F3CancelledFromTheStart", functionKey(3), {HexFindResult::notFound, HexFindResult::cancelled},
                 {300, 0}, "", "", 300},
        WrapCase{"CtrlFLooksToTheEndOnly", ctrlKey('F'), {HexFindResult::notFound}, {300}, "",
                 "从当前位置到文件末尾没有找到 4D 52", 300}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Go to

struct GoToCase {
  const char* name;
  std::uint64_t size;
  std::string typed;
  std::optional<std::uint64_t> caret;  // nullopt: refused
  std::string message;
};

void PrintTo(const GoToCase& c, std::ostream* os) { *os << c.name; }

struct HexGoTo : HexViewFlows, ::testing::WithParamInterface<GoToCase> {};

TEST_P(HexGoTo, MovesTheCaretOrSaysWhyNot) {
  const GoToCase& gc = GetParam();
  // Replaces the size from SetUp, which the empty-file row needs to be 0.
  fake.HexView.size = gc.size;
  // No row expects offset 7, so the check can tell a caret that moved from one left alone.
  fake.HexView.where.caret = 7;
  dialogs.textAnswers.push_back(TextAnswer{gc.typed, 0});
  EXPECT_TRUE(fake.window.press(ctrlKey('G')));
  ASSERT_EQ(dialogs.textQuestions.size(), 1u);
  // The go-to prompt has no choices, so the 0 in the queued answer carries no meaning here.
  EXPECT_TRUE(dialogs.textQuestions[0].choices.empty());
  if (gc.caret) {
    EXPECT_EQ(fake.HexView.where.caret, *gc.caret);
    // The status bar shows the offset in decimal however it was typed: "0x10" gives 16.
    EXPECT_EQ(fake.StatusBar1.panelText(2), "偏移：" + std::to_string(*gc.caret));
    EXPECT_TRUE(dialogs.messages.empty());
  } else {
    EXPECT_EQ(fake.HexView.where.caret, 7u);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_THAT(dialogs.messages[0], HasSubstr(gc.message));
  }
}

const char* const kBadOffset = "不是有效的偏移";
// Holds the figures for 4096 bytes; a row with another size that is refused for this reason needs
// its own text.
const char* const kPastTheEnd = "超出了文件末尾：文件共 4096 字节，偏移最大为 4095";

// Without 0x the text is read as decimal, so "abc" is refused although its letters are hex digits.
// " 0X1a " is 1 × 16 + 10 = 26. 18446744073709551616 is 2 to the 64th, one more than the offset
// type holds, and must be refused, not wrapped to 0. 4096 and 0x1000 are the same offset, one past
// the last byte. In an empty file even 0 is refused.
INSTANTIATE_TEST_SUITE_P(
    HexViewGoTo, HexGoTo,
    ::testing::Values(GoToCase{"Decimal", 4096, "16", 16, ""}, GoToCase{"Hex", 4096, "0x10", 16, ""},
                      GoToCase{"HexUpperXWithSpaces", 4096, " 0X1a ", 26, ""},
                      GoToCase{"TheLastByte", 4096, "4095", 4095, ""}, GoToCase{"Zero", 4096, "0", 0, ""},
                      GoToCase{"Letters", 4096, "abc", std::nullopt, kBadOffset},
                      GoToCase{"NothingTyped", 4096, "", std::nullopt, kBadOffset},
                      GoToCase{"HexPrefixAlone", 4096, "0x", std::nullopt, kBadOffset},
                      GoToCase{"Negative", 4096, "-1", std::nullopt, kBadOffset},
                      GoToCase{"Fraction", 4096, "1.5", std::nullopt, kBadOffset},
                      GoToCase{"BadHexDigit", 4096, "0x1G", std::nullopt, kBadOffset},
                      GoToCase{"Past64Bits", 4096, "18446744073709551616", std::nullopt, kBadOffset},
                      GoToCase{"OnePastTheEnd", 4096, "4096", std::nullopt, kPastTheEnd},
                      GoToCase{"HexPastTheEnd", 4096, "0x1000", std::nullopt, kPastTheEnd},
                      GoToCase{"EmptyFile", 0, "0", std::nullopt, "文件是空的"}),
    [](const ::testing::TestParamInfo<GoToCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Shortcut keys, routed by the focus

struct KeyCase {
  const char* name;
  KeyStroke key;
  bool hexShown;
  bool hexFocused;
  // What press returns: false means that no command took the key.
  bool used;
  // What came of it: hex saves, header saves (the notice), open dialogs, prompts.
  int hexSaves, headerSaves, openDialogs, prompts;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

struct ShortcutKeys : HexViewFlows, ::testing::WithParamInterface<KeyCase> {};

TEST_P(ShortcutKeys, ReachTheCommandTheFocusChooses) {
  const KeyCase& kc = GetParam();
  // SetUp leaves the view shown, so this click unticks the box and hides it.
  if (!kc.hexShown) fake.HexCheck.click();
  ASSERT_EQ(fake.HexView.isVisible(), kc.hexShown);
  fake.HexView.focused = kc.hexFocused;
  fake.Edit1.setText("Snake 2");  // a box changed: the header can be saved
  // With the box change above, both the header and the bytes now have unsaved work. Either save
  // would have something to write, so a key routed to the wrong one shows in the counts.
  fake.HexView.edit();
  dialogs.askAnswers.push_back(0);  // go on, should a save ask about the other's unsaved work
  EXPECT_EQ(fake.window.press(kc.key), kc.used);
  EXPECT_EQ(static_cast<int>(fake.HexView.saves.size()), kc.hexSaves);
  // A header save is recognised by its success notice and turned into 0 or 1 to compare with the
  // table.
  EXPECT_EQ(fake.Label10.text() == "修改成功！" ? 1 : 0, kc.headerSaves);
  EXPECT_EQ(static_cast<int>(dialogs.openRequests.size()), kc.openDialogs);
  EXPECT_EQ(static_cast<int>(dialogs.textQuestions.size()), kc.prompts);
}

// Works on its own copy, so it can wrap a ctrlKey result directly in the table.
KeyStroke withShift(KeyStroke k) {
  k.shift = true;
  return k;
}

// The booleans after the key are view shown, view focused and key used; the four numbers count hex
// saves, header saves, open dialogs and prompts. Focus decides only where Ctrl+S goes. Ctrl+F
// works with the view shown but not focused, and is left unused when the view is hidden. An extra
// Shift, or a missing Ctrl, makes the key no shortcut at all.
INSTANTIATE_TEST_SUITE_P(
    HexViewKeys, ShortcutKeys,
    ::testing::Values(KeyCase{"CtrlSInTheHexViewSavesItsBytes", ctrlKey('S'), true, true, true, 1, 0, 0, 0},
                      KeyCase{"CtrlSElsewhereSavesTheHeader", ctrlKey('S'), true, false, true, 0, 1, 0, 0},
                      KeyCase{"CtrlSWithTheViewHiddenSavesTheHeader", ctrlKey('S'), false, false, true, 0, 1, 0, 0},
                      KeyCase{"CtrlOOpens", ctrlKey('O'), true, true, true, 0, 0, 1, 0},
                      KeyCase{"CtrlFAsksWhatToFind", ctrlKey('F'), true, false, true, 0, 0, 0, 1},
                      KeyCase{"CtrlGAsksWhereToGo", ctrlKey('G'), true, true, true, 0, 0, 0, 1},
                      KeyCase{"F3AsksWhenNothingWasFound", functionKey(3), true, true, true, 0, 0, 0, 1},
                      KeyCase{"CtrlFWithTheViewHidden", ctrlKey('F'), false, false, false, 0, 0, 0, 0},
                      KeyCase{"CtrlGWithTheViewHidden", ctrlKey('G'), false, false, false, 0, 0, 0, 0},
                      KeyCase{"F3WithTheViewHidden", functionKey(3), false, false, false, 0, 0, 0, 0},
                      KeyCase{"CtrlShiftSIsNoShortcut", withShift(ctrlKey('S')), true, true, false, 0, 0, 0, 0},
                      KeyCase{"PlainSIsNoShortcut", KeyStroke{'S', 0, false, false, false}, true, true, false, 0, 0,
                              0, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// 包内容 and 修复 CRC have keys of their own, whether the hex view is shown or not;
// the mend, which writes the file, only with Shift.
TEST_F(HexViewFlows, PackageContentsAndFixCrcHaveKeysOfTheirOwn) {
  for (const bool hexShown : {true, false}) {
    SCOPED_TRACE(hexShown ? "hex view shown" : "hex view hidden");
    // Clicks only when the state differs: the first pass finds the view as SetUp left it, the
    // second hides it.
    if (fake.HexView.isVisible() != hexShown) fake.HexCheck.click();
    int contentsShown = 0;
    // Installed anew on each pass, because it refers to that pass's own counter.
    fake.whileContentsShown = [&](FakePackageContents&) { ++contentsShown; };
    EXPECT_TRUE(fake.window.press(ctrlKey('L')));
    EXPECT_EQ(contentsShown, 1);

    // The tick hides the last notice and the next line drops the messages, so the second pass
    // cannot succeed on what the first one left.
    form.Timer1Timer();
    dialogs.clear();
    EXPECT_FALSE(fake.window.press(ctrlKey('R'))) << "Ctrl+R alone mends nothing";
    EXPECT_FALSE(fake.Label10.isVisible());
    EXPECT_TRUE(fake.window.press(withShift(ctrlKey('R'))));
    // The package's checksum was worked out and found as it is, or mended.
    EXPECT_TRUE(fake.Label10.isVisible() || !dialogs.messages.empty());
    // The outcome may appear in the notice or in a message box, so both texts are joined and
    // searched once.
    EXPECT_THAT(fake.Label10.text() + (dialogs.messages.empty() ? "" : dialogs.messages[0]), HasSubstr("CRC"));
  }
}

TEST_F(HexViewFlows, KeysStartNothingUnderAnOpenQuestion) {
  // Starts as true so that the test fails if the question never comes up and the callback never
  // runs.
  bool used = true;
  // Runs while the question is open, pressing Ctrl+O from inside the Ctrl+S that asked it.
  dialogs.whileAsking = [&] { used = fake.window.press(ctrlKey('O')); };
  fake.Edit1.setText("Snake 2");
  fake.HexView.edit();
  fake.HexView.focused = true;
  fake.window.press(ctrlKey('S'));  // the hex save asks first: the box change would go
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_FALSE(used);
  EXPECT_TRUE(dialogs.openRequests.empty());
  EXPECT_TRUE(fake.HexView.saves.empty());  // the question's default keeps the work
}

// ---------------------------------------------------------------------------
// The hex view's context menu

TEST_F(HexViewFlows, ContextMenuRunsTheViewsCopyPasteAndSelectAll) {
  fake.HexCopyItem.click();
  fake.HexPasteItem.click();
  fake.HexSelectAllItem.click();
  // Comparing the whole list checks the order as well, and that each menu item reached the view
  // exactly once.
  EXPECT_EQ(fake.HexView.editCommands,
            (std::vector<HexEditCommand>{HexEditCommand::copy, HexEditCommand::paste, HexEditCommand::selectAll}));
}

}  // namespace
}  // namespace qh::test
