// Header texts and file names as a terminal gets them: no control byte and no
// byte that is not a character reaches it unescaped.
#include "cli/file_label.h"
#include "cli/text_display.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both tables below use this type. For file names, gbk holds the raw name, which may be UTF-8 or
// neither encoding.
struct TerminalCase {
  const char* what;
  std::string gbk;
  std::string shown;
};

TEST(ForTerminal, DecodesGbkAndEscapesWhatIsNoCharacter) {
  // "a\x01" "b" is written as two literals because a hex escape takes in every hex digit after it,
  // and b is one.
  const TerminalCase cases[] = {
      {"ASCII as it is", "game.mrp", "game.mrp"},
      {"GBK decoded", "\xD7\xF7\xD5\xDF", u8"作者"},
      {"a lone lead byte", std::string("a\x81", 2), "a\\x81"},
      {"a byte GBK never uses", "\xFFz", "\\xFFz"},
      {"a control byte", std::string("a\x01" "b", 3), "a\\x01b"},
      {"DEL", "\x7F", "\\x7F"},
      {"CR LF, lone CR and lone LF each start an indented line", "a\r\nb\rc\nd", "a\n  b\n  c\n  d"},
  };
  // The second argument is the indent put after each line break.
  for (const auto& c : cases) EXPECT_EQ(qh::cli::forTerminal(c.gbk, "  "), c.shown) << c.what;
}

// Unlike a header text, a name must stay on one line, so its line break is escaped too. ED A0 80
// would encode U+D800, which UTF-8 forbids.
TEST(FileForTerminal, KeepsUtf8AndEscapesTheRest) {
  const TerminalCase cases[] = {
      {"plain", "dir/game.mrp", "dir/game.mrp"},
      {"UTF-8 kept", u8"游戏.mrp", u8"游戏.mrp"},
      {"GBK bytes are not UTF-8", "\xD3\xCE.mrp", "\\xD3\\xCE.mrp"},
      {"a line break", "a\nb", "a\\x0Ab"},
      {"a cut-off sequence at the end", "a\xE6\xB8", "a\\xE6\\xB8"},
      {"an encoded surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(qh::cli::fileForTerminal(c.gbk), c.shown) << c.what;
}

TEST(PrintableAscii, OnlyTheBytesFromSpaceToTilde) {
  EXPECT_TRUE(qh::cli::isPrintableAscii(""));
  EXPECT_TRUE(qh::cli::isPrintableAscii(" ~Az09"));
  // 0x1F and 0x7F lie just outside the range 0x20 to 0x7E.
  for (const char* text : {"\x1F", "\x7F", "\x80", "\xFF", "a\tb"}) {
    EXPECT_FALSE(qh::cli::isPrintableAscii(text)) << static_cast<int>(static_cast<unsigned char>(text[0]));
  }
}

}  // namespace
