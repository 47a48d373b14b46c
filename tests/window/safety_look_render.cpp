// Pictures of what keeps the user's work and tells the file's state, with the
// real dialogs on a real screen (run under Xvfb):
//   safety_look_render <folder>
// writes box-use.png (the author box focused, its byte use in the status bar),
// question-cancel-default.png (unticking "Hex 查看" with byte changes: the
// question with 取消 as its default button) and not-mrp.png (a file without
// "MRPG" at its start, loaded, and the status bar saying so).
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <string>

#include "platform/codepage/gbk.h"
#include "faces/qt/form1_window.h"
#include "faces/qt/qt_dialogs.h"
#include "faces/qt/qt_translations.h"
#include "tests/support/test_files.h"
#include "tests/window/open_save/mrp_fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  // Start-up writes the settings file: keep it out of the user's folders.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication app(argc, argv);
  qh::ui::installChineseQtTranslations(app);
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);

  QTemporaryDir files;
  qh::test::HeaderValues values = qh::test::kSnake;
  values.author = *qh::gbk::encode(*qh::gbk::fromUtf8("九个汉字的制作人名"));
  std::string package = qh::test::mrpFile(values, 600);
  package.replace(0, 4, "MRPG");
  const std::string packagePath = files.filePath(QStringLiteral("snake.mrp")).toStdString();
  qh::test::writeFile(packagePath, package);
  std::string notPackage = package;
  notPackage.replace(0, 4, "PK\x03\x04");
  const std::string notPackagePath = files.filePath(QStringLiteral("archive.mrp")).toStdString();
  qh::test::writeFile(notPackagePath, notPackage);

  qh::ui::QtDialogs dialogs(QStringLiteral("Quillhaven"));
  qh::ui::qt::Form1Window form(dialogs);
  form.FormCreate();
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  // A box hears of the focus only in the active window.
  form.activateWindow();
  if (!QTest::qWaitForWindowActive(&form)) return 1;
  int failures = 0;

  // The author box focused: its use in the status bar.
  form.runCommand([&] { form.LoadMrpFile(packagePath); });
  QTest::mouseClick(form.Edit6, Qt::LeftButton);
  QTest::keyClick(form.Edit6, Qt::Key_End);
  QTest::qWait(300);
  if (!form.grab().save(out + QStringLiteral("/box-use.png"))) ++failures;

  // Byte changes, then "Hex 查看" unticked: the question, its default button 取消.
  QTest::mouseClick(form.HexCheck, Qt::LeftButton);
  QTest::qWait(300);
  auto* view = form.HexView;
  view->setFocus();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    view->byteRect(0x60, qh::hex::Pane::Hex).center());
  QTest::keyClicks(view, QStringLiteral("FF"));
  bool pictured = false;
  QTimer::singleShot(800, [&] {
    QGuiApplication::primaryScreen()->grabWindow(0).save(out + QStringLiteral("/question-cancel-default.png"));
    pictured = true;
    // Return answers as the default button does: the view stays.
    if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Return);
  });
  QTest::mouseClick(form.HexCheck, Qt::LeftButton);
  if (!pictured || !form.HexView->isVisible() || !form.HexView->isModified()) {
    std::fprintf(stderr, "the question was not pictured, or Return did not keep the view\n");
    ++failures;
  }

  // Drop the changes and the view, then open a file that is no package.
  QTimer::singleShot(500, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->buttons().first()->click();
  });
  QTest::mouseClick(form.HexCheck, Qt::LeftButton);
  form.runCommand([&] { form.LoadMrpFile(notPackagePath); });
  QTest::qWait(300);
  if (!form.grab().save(out + QStringLiteral("/not-mrp.png"))) ++failures;

  form.FormDestroy();
  return failures == 0 ? 0 : 1;
}
