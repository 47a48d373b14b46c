// `quillhaven FILE` (a file manager's double-click) opens FILE as a drop would:
// upper-case extension and all, the boxes filled once the window is up.
#include <stdlib.h>

#include <QCoreApplication>
#include <QMainWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/program.h"
#include "faces/qt/form1_window.h"
#include "tests/support/test_files.h"
#include "tests/window/open_save/mrp_fixture.h"

namespace {

TEST(OpenArgument, TheFileNamedOnTheCommandLineIsOpenedOnceTheWindowIsUp) {
  qh::test::TempDir dir;
  // Settings and save journals of this run only.
  ::setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  ::setenv("XDG_STATE_HOME", dir.file("state").c_str(), 1);
  const std::string path = dir.file("GAME.MRP");
  qh::test::writeFile(path, qh::test::mrpFile({"Snake", "snake.mrp", "0A1B", 203103, 7, "Me", "A game"}));

  std::string program = "quillhaven";
  std::string argument = path;
  char* argv[] = {program.data(), argument.data(), nullptr};
  std::string openedPath, shownName;
  const int result = runMain(2, argv, "1.0", [&](QMainWindow& window) {
    // Queued after the open, so it looks once the file is in.
    QTimer::singleShot(0, &window, [&] {
      auto& form = dynamic_cast<qh::ui::qt::Form1Window&>(window);
      openedPath = form.currentPath();
      shownName = form.Edit1->text();  // GBK bytes
      QCoreApplication::exit(0);
    });
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(openedPath, path);
  EXPECT_EQ(shownName, "Snake");
}

}  // namespace
