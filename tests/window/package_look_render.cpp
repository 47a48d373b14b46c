// The package's checksum state in the status bar and the package contents
// window, for a look by eye and for the README's pictures:
//   package_look_render <folder> <status.png> <contents.png>
// Builds a small package in <folder>, opens it, waits for the checksum state and
// grabs the window; then grabs the contents window of the same package with its
// checksum made stale and two entries selected. Runs on whatever display Qt
// finds (e.g. under xvfb-run); errors go to stderr.
#include <QApplication>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <string>

#include "faces/qt/form1_window.h"
#include "faces/qt/package_contents_window.h"
#include "faces/qt/qt_desktop.h"
#include "faces/fake/recording_dialogs.h"
#include "tests/support/package_builder.h"
#include "window/package_contents_form.h"

namespace {

bool write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out.flush());
}

qh::test::BuiltPackage picturePackage() {
  return qh::test::buildPackage({{"start.mr", std::string(3000, 'x') + "code", true},
                                 {"logo.bmp", "BM picture bytes", true},
                                 {"\xCD\xBC\xB1\xEA.bmp", std::string(900, 'i'), true},  // 图标.bmp
                                 {"readme.txt", "stored as it is", false}});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <folder> <status.png> <contents.png>\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  const std::string folder = argv[1];
  const std::string valid = folder + "/game.mrp";
  const std::string stale = folder + "/stale.mrp";
  qh::test::BuiltPackage built = picturePackage();
  if (!write(valid, built.image)) return 1;
  qh::test::putLe32(built.image, 84, qh::test::getLe32(built.image, 84) ^ 0x100);
  if (!write(stale, built.image)) return 1;

  qh::ui::RecordingDialogs dialogs;
  qh::ui::qt::Form1Window form(dialogs);
  form.FormCreate();
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  form.runCommand([&] { form.LoadMrpFile(valid); });
  for (int i = 0; i < 100 && !form.crcOutcome(); ++i) QTest::qWait(20);
  QTest::qWait(200);
  bool saved = form.grab().save(QString::fromLocal8Bit(argv[2]));

  qh::ui::qt::PackageContentsDialog window(&form);
  qh::ui::qt::QtDesktop desktop;
  PackageContentsForm contents(window.controls(), dialogs, desktop);
  contents.ShowPackage(stale);
  window.EntryList->selectionModel()->select(window.EntryList->model()->index(1, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
  window.EntryList->selectionModel()->select(window.EntryList->model()->index(2, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  QTest::qWait(300);
  saved = window.grab().save(QString::fromLocal8Bit(argv[3])) && saved;
  for (const std::string& e : dialogs.errors) std::fprintf(stderr, "error: %s\n", e.c_str());
  form.FormDestroy();
  return saved && dialogs.errors.empty() ? 0 : 1;
}
