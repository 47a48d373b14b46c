// Find and go-to over the hex view's document, without any toolkit: matches on
// and across block edges, at the very end, in bytes typed but not saved, the
// next match after the one found, cancelling, and offsets past 4 GiB in a
// sparse file.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "ui/hex/hex_find.h"
#include "tests/ui/hex/hex_rig.h"

namespace {

using qh::hex::findNext;
using qh::hex::goToOffset;
using qh::hex::HexLongWork;
using qh::hex::SearchOutcome;
using qh::hex::test::HexRig;

constexpr std::size_t kBlock = 16;

// 100 bytes of '.', with "MRPG" put where a case says.
std::string dots(std::initializer_list<std::size_t> at) {
  std::string s(100, '.');
  for (const std::size_t a : at) s.replace(a, 4, "MRPG");
  return s;
}

struct FindCase {
  const char* name;
  std::string content;
  std::function<void(HexRig&)> before;  // what the user did first
  SearchOutcome outcome;
  std::uint64_t selectedAt;  // when found
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class HexFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(HexFind, SelectsTheNextMatchOrLeavesTheCaret) {
  const FindCase& fc = GetParam();
  HexRig c;
  c.loadBytes(fc.content);
  fc.before(c);
  const std::uint64_t caretBefore = c.editor.caret().offset;
  const bool selectedBefore = c.editor.hasSelection();
  const std::uint64_t selectionBefore = c.editor.selectionStart();
  EXPECT_EQ(findNext(c.editor, "MRPG", kBlock), fc.outcome);
  if (fc.outcome == SearchOutcome::found) {
    EXPECT_EQ(c.editor.selectionStart(), fc.selectedAt);
    EXPECT_EQ(c.editor.selectionLength(), 4u);
    EXPECT_EQ(c.editor.caret().offset, fc.selectedAt) << "the caret on the match's first byte";
  } else {
    EXPECT_EQ(c.editor.hasSelection(), selectedBefore);
    EXPECT_EQ(c.editor.selectionStart(), selectionBefore);
    EXPECT_EQ(c.editor.caret().offset, caretBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(
    HexFindCases, HexFind,
    ::testing::Values(
        FindCase{"AcrossABlockEdge", dots({14}), [](HexRig&) {}, SearchOutcome::found, 14},
        FindCase{"RightAfterABlockEdge", dots({16}), [](HexRig&) {}, SearchOutcome::found, 16},
        FindCase{"AtTheVeryEnd", dots({96}), [](HexRig&) {}, SearchOutcome::found, 96},
        FindCase{"NotThere", dots({}), [](HexRig&) {}, SearchOutcome::notFound, 0},
        FindCase{"FromTheCaretOn", dots({5, 60}), [](HexRig& c) { c.click(6); }, SearchOutcome::found, 60},
        FindCase{"OnlyBeforeTheCaret", dots({5}), [](HexRig& c) { c.click(6); }, SearchOutcome::notFound, 0},
        FindCase{"AgainFindsTheNextOne", dots({20, 22 + 16}),
                 [](HexRig& c) { ASSERT_EQ(findNext(c.editor, "MRPG", kBlock), SearchOutcome::found); },
                 SearchOutcome::found, 38},
        FindCase{"AgainAfterTheLastOne", dots({90}),
                 [](HexRig& c) { ASSERT_EQ(findNext(c.editor, "MRPG", kBlock), SearchOutcome::found); },
                 SearchOutcome::notFound, 0},
        FindCase{"InBytesTypedButNotSaved", dots({}),
                 [](HexRig& c) {
                   c.click(30);
                   c.type("4D525047");
                   c.click(0);
                 },
                 SearchOutcome::found, 30}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST(HexFindWork, ReportsProgressAndStopsWhenCancelledLeavingTheCaret) {
  HexRig c;
  c.loadBytes(dots({96}));
  c.click(3);
  c.view.cancelAtReport = 2;
  EXPECT_EQ(findNext(c.editor, "MRPG", kBlock), SearchOutcome::cancelled);
  EXPECT_EQ(c.view.longWork, std::vector<HexLongWork>{HexLongWork::Find});
  EXPECT_EQ(c.view.reports, 3);
  EXPECT_FALSE(c.editor.hasSelection());
  EXPECT_EQ(c.editor.caret().offset, 3u);
}

TEST(HexGoTo, PutsTheCaretOnAnExistingByteOnly) {
  HexRig c;
  c.loadBytes(dots({}));
  c.view.rowsShown = 2;
  c.click(1);
  c.click(5, qh::hex::Pane::Hex, qh::hex::test::shift());
  EXPECT_TRUE(goToOffset(c.editor, 99));
  EXPECT_EQ(c.editor.caret().offset, 99u);
  EXPECT_FALSE(c.editor.hasSelection());
  EXPECT_EQ(c.view.top, 5u);  // the last row (96..99) at the bottom of two rows shown
  EXPECT_FALSE(goToOffset(c.editor, 100));
  EXPECT_EQ(c.editor.caret().offset, 99u);
  EXPECT_TRUE(goToOffset(c.editor, 0));
  EXPECT_EQ(c.view.top, 0u);
}

// The target's row stands in the middle of the rows shown, not on the last,
// half-hidden one; near either end as far as the content lets it.
TEST(HexFindWork, FindAndGoToPutTheirTargetInTheMiddleOfTheView) {
  HexRig c;
  std::string content(1000, '.');  // 16 a row: rows 0 .. 62
  content.replace(800, 4, "MRPG");
  c.loadBytes(content);
  c.view.rowsShown = 5;
  const struct {
    const char* what;
    std::function<void()> act;
    std::uint64_t top;
  } cases[] = {
      {"go to 500 (row 31)", [&] { ASSERT_TRUE(goToOffset(c.editor, 500)); }, 29},
      {"find at 800 (row 50)", [&] { ASSERT_EQ(findNext(c.editor, "MRPG", kBlock), SearchOutcome::found); }, 48},
      {"go to 20 (row 1)", [&] { ASSERT_TRUE(goToOffset(c.editor, 20)); }, 0},
      {"go to 999 (the last row)", [&] { ASSERT_TRUE(goToOffset(c.editor, 999)); }, 58},
  };
  for (const auto& step : cases) {
    step.act();
    EXPECT_EQ(c.view.top, step.top) << step.what;
  }
}

TEST(HexGoTo, NothingToGoToInAnEmptyFile) {
  HexRig c;
  c.loadBytes("");
  EXPECT_FALSE(goToOffset(c.editor, 0));
}

// Past 4 GiB: go to a place near the end, then find bytes that straddle the
// last edge of 1 MiB blocks; only the few blocks after the caret are read.
TEST(HexFindWork, GoesToAndFindsNearTheEndOfAFiveGibibyteSparseFile) {
  HexRig c;
  const std::string path = c.dir.file("big.bin");
  const std::uint64_t size = 5ull << 30;
  const std::uint64_t matchAt = size - 5;
  {
    std::ofstream out(path, std::ios::binary);
    out.seekp(static_cast<std::streamoff>(matchAt));
    out.write("MRPG", 4);
    out.seekp(static_cast<std::streamoff>(size - 1));
    out.put('\0');
  }
  c.load(path);
  const std::uint64_t from = size - (3u << 20) - 2;
  ASSERT_TRUE(goToOffset(c.editor, from));
  EXPECT_EQ(c.editor.cursorOffset(), static_cast<std::int64_t>(from));
  ASSERT_EQ(findNext(c.editor, "MRPG"), SearchOutcome::found);
  EXPECT_EQ(c.editor.selectionStart(), matchAt);
  EXPECT_EQ(c.editor.selectionLength(), 4u);
  const std::uint64_t row = (matchAt + 3) / 16;
  EXPECT_LE(c.view.top, row);
  EXPECT_GT(c.view.top + static_cast<std::uint64_t>(c.view.rowsShown), row);
}

}  // namespace
