// The window program reads its own command line: Qt never sees the user's
// arguments, so a file name can never act as one of Qt's options (a style sheet,
// a platform plugin folder, a mirrored layout). Each run is a child process, as
// a program's start is: Qt's application can be made only once in a process.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/program.h"
#include "faces/qt/form1_window.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"
#include "tests/window/open_save/mrp_fixture.h"

namespace {

using qh::test::TempDir;

// Everything a run in the folder `dir` tells: its status, what it printed, and
// whether the test's platform plugin was loaded.
struct ProgramRun {
  bool ended = false;  // by itself, without a window left open
  int status = -1;
  std::string out, err, seen;
  bool pluginLoaded = false;
};

// A folder with a platform plugin that leaves a mark when loaded, a style sheet
// and three packages named like Qt's options.
struct ProgramFolder {
  TempDir dir;
  ProgramFolder() {
    ::setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", dir.file("state").c_str(), 1);
    ::setenv("QH_TEST_PLUGIN_MARK", mark().c_str(), 1);
    std::filesystem::create_directory(plugins());
    std::filesystem::copy_file(QH_TEST_PLATFORM_PLUGIN, plugins() + "/libqh_plugin.so");
    qh::test::writeFile(dir.file("evil.qss"), "QWidget { background: red; }");
    for (const char* name : {"-reverse", "-stylesheet=evil.qss", "-platformpluginpath"}) {
      std::string package = qh::test::mrpFile({name, "n.mrp", "", 1, 2, "", ""});
      package.replace(0, 4, "MRPG");  // opens by its content, whatever its name
      qh::test::writeFile(dir.file(name), package);
    }
  }
  std::string plugins() const { return dir.file("plugins"); }
  std::string mark() const { return dir.file("plugin-loaded"); }

  // Runs the program with `arguments` in the folder. `look`, once the window is
  // up and the files are open, says what the window shows.
  ProgramRun run(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "quillhaven");
    const std::string out = dir.file("out"), err = dir.file("err");
    const qh::test::ChildOutcome child = qh::test::runInChildWithin(
        [&] {
          if (::chdir(dir.path().c_str()) != 0) return std::string("no folder");
          const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
          const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
          ::dup2(o, 1);
          ::dup2(e, 2);
          std::vector<char*> argv;
          for (std::string& a : arguments) argv.push_back(a.data());
          argv.push_back(nullptr);
          std::string seen;
          const int status = runMain(static_cast<int>(arguments.size()), argv.data(), "9.8.7", [&](QMainWindow& window) {
            // Queued after the opens, so it looks once the files are in. An open
            // that fails shows its error box; this runs inside that box's loop then.
            QTimer::singleShot(0, &window, [&] {
              auto& form = dynamic_cast<qh::ui::qt::Form1Window&>(window);
              seen = "args=" + std::to_string(QCoreApplication::arguments().size()) +
                     " rtl=" + std::to_string(QApplication::layoutDirection() == Qt::RightToLeft) +
                     " sheet=" + std::to_string(!qApp->styleSheet().isEmpty()) + " path=" + form.currentPath();
              QCoreApplication::exit(0);
            });
          });
          std::fflush(stdout);
          std::fflush(stderr);
          return std::to_string(status) + "|" + seen;
        },
        std::chrono::seconds(60));
    ProgramRun r;
    r.ended = child.exited && !child.timedOut;
    const std::size_t bar = child.report.find('|');
    if (bar != std::string::npos) {
      r.status = std::stoi(child.report.substr(0, bar));
      r.seen = child.report.substr(bar + 1);
    }
    r.out = qh::test::fileExists(out) ? qh::test::readFile(out) : "";
    r.err = qh::test::fileExists(err) ? qh::test::readFile(err) : "";
    r.pluginLoaded = qh::test::fileExists(mark());
    return r;
  }
};

struct TerminalCase {
  const char* label;
  std::vector<std::string> arguments;  // "PLUGINS" stands for the plugin folder
  int status;
  const char* outStart;  // what standard output begins with
  const char* errStart;  // what standard error begins with
};

void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.label; }

class AnsweredOnTheTerminal : public ::testing::TestWithParam<TerminalCase> {};

// Answered or refused before any window: the run ends by itself and loads no plugin.
TEST_P(AnsweredOnTheTerminal, WithoutAWindow) {
  const TerminalCase& c = GetParam();
  ProgramFolder folder;
  std::vector<std::string> arguments;
  for (const std::string& a : c.arguments) arguments.push_back(a == "PLUGINS" ? folder.plugins() : a);
  const ProgramRun r = folder.run(arguments);
  ASSERT_TRUE(r.ended) << "a window was left open";
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out.rfind(c.outStart, 0), 0u) << r.out;
  EXPECT_EQ(r.err.rfind(c.errStart, 0), 0u) << r.err;
  EXPECT_EQ(r.seen, "");
  EXPECT_FALSE(r.pluginLoaded) << "Qt looked for plugins in a folder named on the command line";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AnsweredOnTheTerminal,
    ::testing::Values(
        TerminalCase{"Help", {"--help"}, 0, "Usage: quillhaven [--] [FILE...]\n", ""},
        TerminalCase{"Version", {"--version"}, 0, "quillhaven 9.8.7\n", ""},
        TerminalCase{"PluginFolder", {"-platformpluginpath", "PLUGINS"}, 2, "",
                     "quillhaven: unknown option '-platformpluginpath'\n"},
        TerminalCase{"PluginFolderAfterAFile", {"-reverse.mrp", "-platformpluginpath", "PLUGINS"}, 2, "",
                     "quillhaven: unknown option '-reverse.mrp'\n"},
        TerminalCase{"StyleSheet", {"-stylesheet=evil.qss"}, 2, "", "quillhaven: unknown option '-stylesheet=evil.qss'\n"},
        TerminalCase{"Platform", {"-platform", "offscreen"}, 2, "", "quillhaven: unknown option '-platform'\n"},
        TerminalCase{"Reverse", {"--reverse"}, 2, "", "quillhaven: unknown option '--reverse'\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// After "--" the same names are files: each opens, and Qt takes none of them.
TEST(CommandLine, NamesAfterDoubleDashAreFilesAndNeverQtOptions) {
  ProgramFolder folder;
  const ProgramRun r = folder.run({"--", "-reverse", "-stylesheet=evil.qss", "-platformpluginpath", folder.plugins()});
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.status, 0);
  // The last name is the plugin folder, which goes to the folder window: the last
  // file the main window opened is the last package.
  EXPECT_EQ(r.seen, "args=1 rtl=0 sheet=0 path=-platformpluginpath");
  EXPECT_FALSE(r.pluginLoaded) << "Qt looked for plugins in a folder named on the command line";
}

// The other files open: the first two are packages named like options.
TEST(CommandLine, APackageNamedLikeAnOptionOpens) {
  ProgramFolder folder;
  const ProgramRun r = folder.run({"--", "-stylesheet=evil.qss", "-reverse"});
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.seen, "args=1 rtl=0 sheet=0 path=-reverse");
  EXPECT_FALSE(r.pluginLoaded);
}

}  // namespace
