/*
 * Checks what a text box takes from a paste and from an edit already made. A paste ends at its
 * first line break or, in a multi-line box, has its breaks turned into CR LF; a character without
 * a GBK form in what remains refuses it, and the room left cuts it. An edit is judged whole,
 * against the text before it, and is either kept as GBK bytes or taken back.
 */
#include "ui/box_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace qh::ui {
namespace {

// The paste cases state no limit as the largest size, the edit cases as 0.
constexpr std::size_t kNoLimit = SIZE_MAX;

struct PasteCase {
  const char* name;
  std::u16string clip;
  bool multiLine;
  // Counted in GBK bytes, where 中 takes two and so does a CR LF pair: in a room of 4, "ab" and one
  // break fill it.
  std::size_t room;
  // A refused paste puts in nothing, but an empty result need not be a refusal: a leading line
  // break or too little room gives one too.
  bool refused;
  std::u16string pasted;
};

class PasteTextTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteTextTest, PutsInWhatTheBoxTakes) {
  const PasteCase& c = GetParam();
  const PasteText result = pasteText(c.clip, c.multiLine, c.room);
  EXPECT_EQ(result.refused, c.refused);
  EXPECT_EQ(result.text, c.pasted);
}

// 中 and 文 are two GBK bytes each; U+AC00 (Hangul) has no GBK form; U+1F600 lies
// outside GBK (a surrogate pair); U+EF81 stands for the raw byte 0x81.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasteTextTest,
    ::testing::Values(
        PasteCase{"AsciiFits", u"abc", false, kNoLimit, false, u"abc"},
        PasteCase{"SingleLineEndsAtLf", u"ab\ncd", false, kNoLimit, false, u"ab"},
        PasteCase{"SingleLineEndsAtCr", u"ab\rcd", false, kNoLimit, false, u"ab"},
        PasteCase{"SingleLineEndsAtLineSeparator", u"ab\u2028cd", false, kNoLimit, false, u"ab"},
        PasteCase{"SingleLineEndsAtParagraphSeparator", u"ab\u2029cd", false, kNoLimit, false, u"ab"},
        PasteCase{"SingleLineLeadingBreakPastesNothing", u"\nab", false, kNoLimit, false, u""},
        PasteCase{"RefusedForNonGbk", u"a\uAC00b", false, kNoLimit, true, u""},
        PasteCase{"RefusedForCharacterOutsideBmp", u"a\U0001F600", false, kNoLimit, true, u""},
        // Only what is pasted counts: a refused character after the first line break is cut off first.
        PasteCase{"NonGbkAfterTheBreakIsCutOff", u"ab\n\uAC00", false, kNoLimit, false, u"ab"},
        PasteCase{"CutToRoom", u"abcdef", false, 4, false, u"abcd"},
        PasteCase{"DoubleByteNeverSplit", u"a中文", false, 4, false, u"a中"},
        PasteCase{"NoRoomPastesNothing", u"中", false, 1, false, u""},
        PasteCase{"RawBytePassesAsOneByte", u"\uEF81a", false, 2, false, u"\uEF81a"},
        PasteCase{"MultiLineLfBecomesCrLf", u"a\nb", true, kNoLimit, false, u"a\r\nb"},
        PasteCase{"MultiLineEveryBreakKind", u"a\rb\r\nc\u2028d\u2029e", true, kNoLimit, false,
                  u"a\r\nb\r\nc\r\nd\r\ne"},
        PasteCase{"MultiLineBreakCountsTwo", u"ab\ncd", true, 4, false, u"ab\r\n"},
        PasteCase{"MultiLineBreakNeverSplit", u"ab\ncd", true, 3, false, u"ab"}),
    [](const ::testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

struct EditCase {
  const char* name;
  std::u16string after;
  // The text before the edit, in GBK bytes. Its length matters once the edit is over the limit,
  // since a shorter result is still kept: with a limit of 3, going from 5 bytes to 4 passes and
  // from 5 to 6 does not.
  std::string before;
  std::size_t maxBytes;
  // nullopt means the edit is taken back; otherwise these are the GBK bytes of the text after it.
  std::optional<std::string> kept;
};

class AcceptedEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(AcceptedEditTest, KeepsOrTakesBack) {
  const EditCase& c = GetParam();
  EXPECT_EQ(acceptedEdit(c.after, c.before, c.maxBytes), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedEditTest,
    ::testing::Values(
        EditCase{"WithinLimit", u"abc", "ab", 3, std::string("abc")},
        EditCase{"ChineseAtLimit", u"a中", "a", 3, std::string("a\xd6\xd0")},
        // An input method committing two characters at once where one fits.
        EditCase{"PastLimitTakenBack", u"a中文", "a", 3, std::nullopt},
        EditCase{"NoLimit", u"abcdef", "", 0, std::string("abcdef")},
        EditCase{"NonGbkTakenBack", u"a\uAC00", "a", 0, std::nullopt},
        // A text set longer than the limit may still shrink by Backspace.
        EditCase{"ShrinkingOverLimitKept", u"abcd", "abcde", 3, std::string("abcd")},
        EditCase{"GrowingOverLimitTakenBack", u"abcdef", "abcde", 3, std::nullopt},
        EditCase{"RawByteKeptExactly", u"\uEF81x", "", 0, std::string("\x81x")}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(WithCrLf, EveryLoneBreakBecomesCrLf) {
  // The \n\r near the end is two breaks, since only a CR followed by an LF is a pair.
  EXPECT_EQ(withCrLf("a\nb\rc\r\nd\n\re"), "a\r\nb\r\nc\r\nd\r\n\r\ne");
  EXPECT_EQ(withCrLf("\xd6\xd0\n"), "\xd6\xd0\r\n");
}

}  // namespace
}  // namespace qh::ui
