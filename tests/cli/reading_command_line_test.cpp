// The reading commands' quick path: it takes exactly the lines it can read the
// way the full parser does, and leaves every other line to it.
#include "cli/reading_command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using qh::cli::ReadingCommand;
using qh::cli::readReadingCommand;

// What the quick path read, with the file names copied out of the arguments.
struct ReadLine {
  ReadingCommand::Kind kind;
  bool json;
  std::vector<std::string> files;
};

// Takes the arguments as a user types them, without the program name, and puts that name in front
// because the reader expects the layout of main's argv. An empty result means the line is left to
// the full parser.
std::optional<ReadLine> read(std::vector<std::string> args) {
  args.insert(args.begin(), "quillhaven-cli");
  // The pointers point into the strings of args, so they are collected only after the insert,
  // which may move those strings. Changing args from here on would leave them dangling. No null
  // pointer closes the list, so argc is its only end.
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  const auto command = readReadingCommand(static_cast<int>(argv.size()), argv.data());
  if (!command) return std::nullopt;
  // args dies with this function, so the names are copied into strings of their own before the
  // return.
  return ReadLine{command->kind, command->json, {command->files.begin(), command->files.end()}};
}

// One line the quick path must take, with what it must read from it. The files are expected in the
// order typed, with the command and --json left out.
struct QuickLine {
  const char* name;
  std::vector<std::string> args;
  ReadingCommand::Kind kind;
  bool json;
  std::vector<std::string> files;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failure would print the raw bytes of the case.
void PrintTo(const QuickLine& c, std::ostream* os) { *os << c.name; }

class ReadingLine : public ::testing::TestWithParam<QuickLine> {};

// The assertion on has_value comes first because the lines after it dereference the optional.
TEST_P(ReadingLine, IsReadDirectly) {
  const QuickLine& c = GetParam();
  const auto command = read(c.args);
  ASSERT_TRUE(command.has_value());
  EXPECT_EQ(command->kind, c.kind);
  EXPECT_EQ(command->json, c.json);
  EXPECT_EQ(command->files, c.files);
}

using Kind = ReadingCommand::Kind;
// The lambda turns each case name into the end of the test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadingLine,
    ::testing::Values(QuickLine{"ShowOneFile", {"show", "a.mrp"}, Kind::show, false, {"a.mrp"}},
                      QuickLine{"CheckJsonFirst", {"check", "--json", "a.mrp", "b.mrp"}, Kind::check, true, {"a.mrp", "b.mrp"}},
                      QuickLine{"ListJsonBetweenFiles", {"list", "a.mrp", "--json", "b.mrp"}, Kind::list, true, {"a.mrp", "b.mrp"}},
                      // After the command, a command's name is a file name, as the full parser takes it.
                      QuickLine{"FilesNamedLikeCommands", {"list", "show", "check"}, Kind::list, false, {"show", "check"}},
                      QuickLine{"PathsWithSpacesAndEquals", {"show", "dir/a b=c.mrp"}, Kind::show, false, {"dir/a b=c.mrp"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FullParserLine {
  const char* name;
  std::vector<std::string> args;
};
void PrintTo(const FullParserLine& c, std::ostream* os) { *os << c.name; }

class OtherLine : public ::testing::TestWithParam<FullParserLine> {};

// Only the refusal is checked here, not what the full parser then makes of the line, so valid
// lines and wrong ones stand side by side in the cases.
TEST_P(OtherLine, GoesToTheFullParser) { EXPECT_FALSE(read(GetParam().args).has_value()); }

// Several cases are one step away from a line that is taken: a.mrp with --json once is read
// directly, with --json twice it is not, and --json=true is not read as --json.
INSTANTIATE_TEST_SUITE_P(
    Lines, OtherLine,
    ::testing::Values(FullParserLine{"NoArguments", {}},
                      FullParserLine{"CommandWithoutFiles", {"show"}},
                      FullParserLine{"JsonWithoutFiles", {"check", "--json"}},
                      FullParserLine{"OtherCommand", {"set", "a.mrp", "--author", "X"}},
                      FullParserLine{"Extract", {"extract", "a.mrp"}},
                      FullParserLine{"CommandInOtherCase", {"SHOW", "a.mrp"}},
                      FullParserLine{"VersionOption", {"--version"}},
                      FullParserLine{"Help", {"list", "--help", "a.mrp"}},
                      FullParserLine{"JsonTwice", {"list", "--json", "a.mrp", "--json"}},
                      FullParserLine{"EndOfOptions", {"show", "--", "-a.mrp"}},
                      FullParserLine{"DashLedFile", {"show", "-a.mrp"}},
                      FullParserLine{"LoneDash", {"check", "-"}},
                      FullParserLine{"EmptyArgument", {"check", "a.mrp", ""}},
                      FullParserLine{"JsonWithValue", {"list", "--json=true", "a.mrp"}},
                      FullParserLine{"SubcommandTerminator", {"list", "a.mrp", "++", "b.mrp"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
