// The main window with a file open and the hex view at the file's last row,
// for a look by eye and for the README's pictures:
//   window_look_render <file> <out.png>
//   window_look_render --empty <out.png>     the window as it starts
// Runs on whatever display Qt finds (e.g. under xvfb-run); errors go to stderr.
#include <QApplication>
#include <QPixmap>
#include <QTest>

#include <cstdio>
#include <string>

#include "faces/fake/recording_dialogs.h"
#include "faces/qt/form1_window.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <file> <out.png>\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  qh::ui::RecordingDialogs dialogs;
  qh::ui::qt::Form1Window form(dialogs);
  form.FormCreate();
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  if (std::string(argv[1]) != "--empty") {
    form.runCommand([&] { form.LoadMrpFile(argv[1]); });
    QTest::mouseClick(form.HexCheck, Qt::LeftButton);
    form.HexView->setFocus();
    QTest::keyClick(form.HexView, Qt::Key_End, Qt::ControlModifier);
  }
  QTest::qWait(300);
  for (const std::string& e : dialogs.errors) std::fprintf(stderr, "error: %s\n", e.c_str());
  const bool saved = form.grab().save(QString::fromLocal8Bit(argv[2]));
  form.FormDestroy();
  return saved && dialogs.errors.empty() ? 0 : 1;
}
