// The `set` quick path: it takes exactly the lines it can read the way the full
// parser does, and leaves every other line to it.
#include "cli/set_command_line.h"

#include "header/header_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using qh::cli::readSetCommandLine;
using qh::header::Member;

// What the quick path read, with the file names copied out of the arguments.
struct ReadLine {
  std::vector<std::string> files;
  qh::cli::SetRequest request;
};

// Builds an argv with the program name first, as main would get it, and hands it to the quick
// path. The copies in the result outlive args, which ends with this function.
std::optional<ReadLine> read(std::vector<std::string> args) {
  args.insert(args.begin(), "quillhaven-cli");
  // Filled after the insert above, since that may move the strings the pointers refer to. The
  // length goes along as argc, as no null pointer ends the list.
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  const auto line = readSetCommandLine(static_cast<int>(argv.size()), argv.data());
  if (!line) return std::nullopt;
  return ReadLine{{line->files.begin(), line->files.end()}, line->request};
}

// One set line the quick path must take. The members in given may be listed in any order, because
// the test sorts them into an array by member.
struct QuickSet {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> files;
  // Holds just the options present on the line. The text is kept as typed, so 12 and $FF are still
  // strings here and are not yet checked as numbers.
  std::vector<std::pair<Member, std::string>> given;
  bool truncate, force, updateCrc;
};
void PrintTo(const QuickSet& c, std::ostream* os) { *os << c.name; }

class SetLine : public ::testing::TestWithParam<QuickSet> {};

// Compares the whole request, so a value read into the wrong member fails twice over: once where
// it is missing and once where it turned up.
TEST_P(SetLine, IsReadDirectly) {
  const QuickSet& c = GetParam();
  const auto line = read(c.args);
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->files, c.files);
  // Slots without a value stay nullopt, which differs from an empty string: --description with an
  // empty argument must give a slot that holds "", while the other six stay unset. The member's
  // number is the index, so it must stay below 7.
  std::array<std::optional<std::string>, 7> expected;
  for (const auto& [member, value] : c.given) expected[static_cast<std::size_t>(member)] = value;
  EXPECT_EQ(line->request.given, expected);
  EXPECT_EQ(line->request.truncate, c.truncate);
  EXPECT_EQ(line->request.force, c.force);
  EXPECT_EQ(line->request.updateCrc, c.updateCrc);
}

// AllSevenAndFlags uses each member and each flag once, with the file in the middle and flags at
// both ends, so neither position nor number of options may matter.
INSTANTIATE_TEST_SUITE_P(
    Lines, SetLine,
    ::testing::Values(
        QuickSet{"OneValueAfterTheFiles", {"set", "a.mrp", "b.mrp", "--author", "X"}, {"a.mrp", "b.mrp"}, {{Member::author, "X"}}, false, false, false},
        QuickSet{"ValuesAroundFiles", {"set", "--app-id", "12", "a.mrp", "--display-name", "游戏", "b.mrp"}, {"a.mrp", "b.mrp"},
                 {{Member::appId, "12"}, {Member::displayName, "游戏"}}, false, false, false},
        // In set, --version is the version value, not the program's version.
        QuickSet{"VersionValue", {"set", "a.mrp", "--version", "$FF"}, {"a.mrp"}, {{Member::version, "$FF"}}, false, false, false},
        QuickSet{"EmptyValueClears", {"set", "a.mrp", "--description", ""}, {"a.mrp"}, {{Member::description, ""}}, false, false, false},
        // A value is the next argument whatever it looks like, unless it starts with "-".
        QuickSet{"ValueLikeACommand", {"set", "a.mrp", "--code", "show"}, {"a.mrp"}, {{Member::code, "show"}}, false, false, false},
        QuickSet{"AllSevenAndFlags",
                 {"set", "--truncate", "a.mrp", "--display-name", "d", "--internal-name", "i", "--code", "c", "--app-id", "1",
                  "--version", "2", "--author", "au", "--description", "de", "--force", "--update-crc"},
                 {"a.mrp"},
                 {{Member::displayName, "d"}, {Member::internalName, "i"}, {Member::code, "c"}, {Member::appId, "1"},
                  {Member::version, "2"}, {Member::author, "au"}, {Member::description, "de"}},
                 true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct FullParserSet {
  const char* name;
  std::vector<std::string> args;
};
// Keeps failure messages to the case name instead of a dump of the struct's bytes.
void PrintTo(const FullParserSet& c, std::ostream* os) { *os << c.name; }

class OtherSetLine : public ::testing::TestWithParam<FullParserSet> {};

// An empty optional is the whole expectation. Whether the line is then an error or a valid set is
// decided by the full parser and tested through the program itself.
TEST_P(OtherSetLine, GoesToTheFullParser) { EXPECT_FALSE(read(GetParam().args).has_value()); }

// Being left to the full parser does not mean being wrong. An --app-id of -1 and the form
// --author= are both valid for the program, but the first looks like an option and the second is
// not split here. NoFile, NoValue and OnlyFlags are left too, and end there as usage errors. A
// file named list is also left, although the reading commands take such names directly.
INSTANTIATE_TEST_SUITE_P(
    Lines, OtherSetLine,
    ::testing::Values(FullParserSet{"NoFile", {"set", "--author", "X"}},
                      FullParserSet{"NoValue", {"set", "a.mrp"}},
                      FullParserSet{"OnlyFlags", {"set", "a.mrp", "--force"}},
                      FullParserSet{"OtherCommand", {"show", "a.mrp", "--author", "X"}},
                      FullParserSet{"EqualsForm", {"set", "a.mrp", "--author=X"}},
                      FullParserSet{"EqualsEmptyForm", {"set", "a.mrp", "--author="}},
                      FullParserSet{"ValueMissingAtTheEnd", {"set", "a.mrp", "--author"}},
                      FullParserSet{"DashLedValue", {"set", "a.mrp", "--app-id", "-1"}},
                      FullParserSet{"OptionAsValue", {"set", "a.mrp", "--author", "--force"}},
                      FullParserSet{"ValueTwice", {"set", "a.mrp", "--author", "X", "--author", "Y"}},
                      FullParserSet{"FlagTwice", {"set", "a.mrp", "--author", "X", "--force", "--force"}},
                      FullParserSet{"UnknownOption", {"set", "a.mrp", "--authr", "X"}},
                      FullParserSet{"ShortOption", {"set", "a.mrp", "-a", "X"}},
                      FullParserSet{"Help", {"set", "a.mrp", "--author", "X", "--help"}},
                      FullParserSet{"EndOfOptions", {"set", "--author", "X", "--", "-a.mrp"}},
                      FullParserSet{"EmptyFileName", {"set", "", "--author", "X"}},
                      FullParserSet{"SubcommandTerminator", {"set", "a.mrp", "++", "--author", "X"}},
                      FullParserSet{"FileNamedLikeACommand", {"set", "list", "--author", "X"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
