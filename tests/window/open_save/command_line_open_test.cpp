// Files named on the program's command line: a package opens by its content
// ("MRPG" at 0) whatever its name; what is plainly something else is refused by
// name as a drop is; a file that cannot be read says why, with no empty "()".
#include <sys/stat.h>

#include "tests/window/open_save/open_save_fixture.h"

namespace qh::test {
namespace {

enum class Kind { package, text, missing, folder };

struct CommandLineCase {
  const char* label;
  const char* name;
  Kind kind;
  bool opens;
  const char* message;  // the plain message box, when one
  bool error;           // an error box
};

void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.label; }

struct CommandLineOpen : OpenSaveTest, ::testing::WithParamInterface<CommandLineCase> {
  std::string make(const CommandLineCase& c) {
    switch (c.kind) {
      case Kind::package: {
        std::string bytes = mrpFile(kSnake);
        bytes.replace(0, 4, "MRPG");
        return fixture(c.name, bytes);
      }
      case Kind::text: return fixture(c.name, "plain text, no package");
      case Kind::missing: return dir.file(c.name);
      case Kind::folder: {
        const std::string path = dir.file(c.name);
        EXPECT_EQ(::mkdir(path.c_str(), 0700), 0);
        return path;
      }
    }
    return {};
  }
};

TEST_P(CommandLineOpen, AsTheCaseSays) {
  const CommandLineCase& c = GetParam();
  const std::string path = make(c);
  form.runCommand([&] { form.OpenCommandLineFiles({path}); });
  if (c.opens) {
    EXPECT_EQ(form.currentPath(), path);
  } else {
    expectNothingOpened();
  }
  if (c.opens && !c.error) expectBoxes(kSnake);
  EXPECT_EQ(dialogs.messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  EXPECT_EQ(dialogs.errors.size(), c.error ? 1u : 0u);
  for (const std::string& error : dialogs.errors) EXPECT_EQ(error.find("()"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Names, CommandLineOpen,
    ::testing::Values(CommandLineCase{"PackageNamedBin", "game.bin", Kind::package, true, nullptr, false},
                      CommandLineCase{"PackageWithoutExtension", "GAME", Kind::package, true, nullptr, false},
                      CommandLineCase{"PackageNamedMrp", "game.MRP", Kind::package, true, nullptr, false},
                      CommandLineCase{"TextFile", "notes.txt", Kind::text, false, "notes.txt不是mrp文件(.txt)", false},
                      CommandLineCase{"TextWithoutExtension", "README", Kind::text, false, "README不是mrp文件()", false},
                      CommandLineCase{"Missing", "missing", Kind::missing, true, nullptr, true},
                      // A folder opens in the folder window, not in the main window.
                      CommandLineCase{"Folder", "folder", Kind::folder, false, nullptr, false}),
    [](const auto& info) { return std::string(info.param.label); });

// A drop keeps the extension rule: the same package named game.bin is refused by name.
TEST_F(OpenSaveTest, ADroppedPackageStillNeedsItsExtension) {
  std::string bytes = mrpFile(kSnake);
  bytes.replace(0, 4, "MRPG");
  const std::string path = fixture("game.bin", bytes);
  dropFiles(&form, {path});
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{std::string("game.bin不是mrp文件(.bin)")});
  expectNothingOpened();
}

}  // namespace
}  // namespace qh::test
