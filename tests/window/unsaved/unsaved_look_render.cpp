// Takes the pictures of the question before unsaved byte changes are dropped
// and of a five-byte selection in the hex view, with the real dialogs on a real
// screen (run under Xvfb):
//   unsaved_look_render <folder>
// writes question-bytes.png (the whole screen, the question over the window) and
// selection-five-bytes.png (the window).
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "faces/qt/qt_dialogs.h"
#include "tests/support/test_files.h"
#include "tests/window/open_save/mrp_fixture.h"
#include "faces/qt/form1_window.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);

  char folder[] = "/tmp/quillhaven-unsaved-look-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string path = std::string(folder) + "/snake.mrp";
  qh::test::writeFile(path, qh::test::mrpFile(qh::test::kSnake, 600));

  qh::ui::QtDialogs dialogs(QStringLiteral("Quillhaven"));
  qh::ui::qt::Form1Window form(dialogs);
  form.FormCreate();
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  form.LoadMrpFile(path);
  QTest::mouseClick(form.HexCheck, Qt::LeftButton);
  QTest::qWait(300);
  auto* view = form.HexView;
  view->setFocus();

  // Five bytes with Shift+Right five times from 0x24.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->byteRect(0x24, qh::hex::Pane::Hex).center());
  for (int i = 0; i < 5; ++i) QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
  QTest::qWait(200);
  form.grab().save(out + QStringLiteral("/selection-five-bytes.png"));

  // Byte changes, then "退出": the question comes up; it is pictured and cancelled.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->byteRect(0x60, qh::hex::Pane::Hex).center());
  QTest::keyClicks(view, QStringLiteral("AABBCC"));
  bool pictured = false;
  QTimer::singleShot(800, [&] {
    QScreen* screen = QGuiApplication::primaryScreen();
    screen->grabWindow(0).save(out + QStringLiteral("/question-bytes.png"));
    pictured = true;
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      box->escapeButton()->click();
    }
  });
  QTest::mouseClick(form.backBtn, Qt::LeftButton);
  std::printf("question %s, window %s\n", pictured ? "pictured" : "not pictured",
              form.isVisible() ? "still open" : "closed");
  std::remove(path.c_str());
  ::rmdir(folder);
  return pictured && form.isVisible() ? 0 : 1;
}
