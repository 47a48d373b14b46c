// Takes the pictures of find in the hex view, with the real dialogs on a real
// screen (run under Xvfb):
//   hex_find_look_render <folder>
// writes hex-find.png (Ctrl+F's prompt over the window), hex-found.png (the
// bytes found, selected) and hex-context-menu.png (the view's context menu).
// The keys go through the window's own shortcuts, as a user's would.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <cstdio>

#include "faces/qt/form1_window.h"
#include "faces/qt/qt_dialogs.h"
#include "tests/support/test_files.h"
#include "tests/window/open_save/mrp_fixture.h"

namespace {

// The screen around `area`, with a margin.
QPixmap screenAround(QRect area) {
  area.adjust(-8, -8, 8, 8);
  return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);

  char folder[] = "/tmp/quillhaven-find-look-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string path = std::string(folder) + "/snake.mrp";
  qh::test::writeFile(path, qh::test::mrpFile(qh::test::kSnake, 600));

  qh::ui::QtDialogs dialogs(QStringLiteral("Quillhaven"));
  qh::ui::qt::Form1Window form(dialogs);
  form.FormCreate();
  form.show();
  form.activateWindow();
  // Shortcuts reach only the active window.
  if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowActive(&form)) return 1;
  form.LoadMrpFile(path);
  QTest::mouseClick(form.HexCheck, Qt::LeftButton);
  QTest::qWait(300);
  auto* view = form.HexView;
  view->setFocus();

  // Ctrl+F: the prompt is filled in as a user would, pictured, and answered.
  bool prompted = false;
  QTimer::singleShot(800, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box) return;
    const QList<QRadioButton*> kinds = box->findChildren<QRadioButton*>();
    if (kinds.size() == 2) kinds[1]->setChecked(true);
    QTest::keyClicks(box->findChild<QLineEdit*>(), QStringLiteral("Morwen"));
    QTest::qWait(200);
    screenAround(form.frameGeometry().united(box->frameGeometry())).save(out + QStringLiteral("/hex-find.png"));
    prompted = true;
    box->accept();
  });
  QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
  QTest::qWait(300);
  form.grab().save(out + QStringLiteral("/hex-found.png"));

  // The context menu, over the selection.
  bool menuShown = false;
  QTimer::singleShot(800, [&] {
    QMenu* menu = form.PopupMenu1;
    if (!menu->isVisible()) return;
    screenAround(form.frameGeometry().united(menu->frameGeometry())).save(out + QStringLiteral("/hex-context-menu.png"));
    menuShown = true;
    menu->close();
  });
  const QPoint at = view->byteRect(view->selectionStart() + 2, qh::hex::Pane::Hex).center();
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
  QApplication::sendEvent(view->viewport(), &menuEvent);
  QTest::qWait(1200);

  std::printf("prompt %s, %llu bytes selected at %llu, menu %s\n", prompted ? "pictured" : "not pictured",
              static_cast<unsigned long long>(view->selectionLength()),
              static_cast<unsigned long long>(view->selectionStart()), menuShown ? "pictured" : "not pictured");
  form.FormDestroy();
  return prompted && menuShown && view->selectionLength() == 6 ? 0 : 1;
}
