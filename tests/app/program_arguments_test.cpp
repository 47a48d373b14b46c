// The window program's own command line: what opens, what answers and what is refused.
#include "app/program_arguments.h"

#include <gtest/gtest.h>

namespace {

using qh::app::ProgramArguments;
using Action = ProgramArguments::Action;

// One command line, without the program's name, and the whole result expected from it. The problem
// text is bare: programRefusal puts the program's name in front and the line end behind.
struct ArgumentCase {
  const char* name;
  std::vector<std::string> arguments;
  Action action;
  std::vector<std::string> files;
  std::string problem;
};

void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

class ProgramArgumentsRead : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ProgramArgumentsRead, AsTheCaseSays) {
  const ArgumentCase& c = GetParam();
  const ProgramArguments read = qh::app::readProgramArguments(c.arguments);
  EXPECT_EQ(read.action, c.action);
  // Compares order as well as content, because the files are to be opened in the order they were
  // given.
  EXPECT_EQ(read.files, c.files);
  EXPECT_EQ(read.problem, c.problem);
}

// The cases fix the precedence. A lone "-" is a file, not an option. Help wins even after an
// unknown option, and help, version and refusal leave the file list empty although a.mrp was
// named. Only the first "--" is dropped: {"--", "-reverse", "--"} would give the files "-reverse"
// and "--".
INSTANTIATE_TEST_SUITE_P(
    Lines, ProgramArgumentsRead,
    ::testing::Values(
        ArgumentCase{"Nothing", {}, Action::openWindow, {}, ""},
        ArgumentCase{"FilesInOrder", {"b.mrp", "/x/a.MRP", "-"}, Action::openWindow, {"b.mrp", "/x/a.MRP", "-"}, ""},
        // Qt's own options are no options of ours: refused, never handed on.
        ArgumentCase{"QtStyleSheet", {"-stylesheet=evil.qss"}, Action::refuse, {}, "unknown option '-stylesheet=evil.qss'"},
        ArgumentCase{"QtPluginPath", {"a.mrp", "-platformpluginpath", "/home/other/plug"}, Action::refuse, {},
                     "unknown option '-platformpluginpath'"},
        ArgumentCase{"QtReverseDoubleDash", {"--reverse"}, Action::refuse, {}, "unknown option '--reverse'"},
        // After "--" every argument is a file, "--" and "--help" included.
        ArgumentCase{"AfterDoubleDash", {"--", "-reverse", "--", "--help", "-platform"}, Action::openWindow,
                     {"-reverse", "--", "--help", "-platform"}, ""},
        ArgumentCase{"FileThenDoubleDash", {"a.mrp", "--", "-b.mrp"}, Action::openWindow, {"a.mrp", "-b.mrp"}, ""},
        ArgumentCase{"Help", {"a.mrp", "--help"}, Action::help, {}, ""},
        ArgumentCase{"ShortHelp", {"-h"}, Action::help, {}, ""},
        ArgumentCase{"HelpAfterAnUnknownOption", {"-reverse", "--help"}, Action::help, {}, ""},
        ArgumentCase{"Version", {"--version", "a.mrp"}, Action::version, {}, ""},
        ArgumentCase{"HelpAsAFile", {"--", "--version"}, Action::openWindow, {"--version"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramArgumentsTexts, NameTheWayOut) {
  const std::string refusal = qh::app::programRefusal("quillhaven", "unknown option '-reverse'");
  // rfind with start position 0 can match only at the very beginning, so a result of 0 means
  // "starts with". The hint about "--" may stand anywhere after it, hence the plain find below.
  EXPECT_EQ(refusal.rfind("quillhaven: unknown option '-reverse'\n", 0), 0u) << refusal;
  EXPECT_NE(refusal.find("quillhaven -- FILE"), std::string::npos) << refusal;
  EXPECT_EQ(qh::app::programUsage("qh").rfind("Usage: qh [--] [FILE...]\n", 0), 0u);
  EXPECT_EQ(qh::app::programVersion("1.2.3"), "quillhaven 1.2.3\n");
}

}  // namespace
