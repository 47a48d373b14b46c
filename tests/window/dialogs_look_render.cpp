// Screenshots of the standard dialogs as the program shows them, for a look by
// eye and for docs/. Run under a real X server (xvfb-run) with any system
// language:
//   dialogs_look_render <folder>
// writes file-dialog.png (the open dialog over the window) and error-box.png
// (the error box after opening a file that is not there).
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>

#include "faces/qt/application_title.h"
#include "faces/qt/qt_dialogs.h"
#include "faces/qt/qt_translations.h"
#include "faces/qt/form1_window.h"

namespace {

// Once a modal dialog is up and drawn, saves the screen and closes the dialog.
void shootModalThenClose(const QString& file, std::function<void()> done) {
  QTimer::singleShot(3000, [file, done] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
      std::fprintf(stderr, "no dialog came up for %s\n", qPrintable(file));
      QApplication::exit(1);
      return;
    }
    if (!QGuiApplication::primaryScreen()->grabWindow(0).save(file)) std::fprintf(stderr, "cannot save %s\n", qPrintable(file));
    modal->close();
    QTimer::singleShot(0, done);
  });
}

}  // namespace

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

  qh::ui::QtDialogs dialogs(qh::ui::applicationTitle(QStringLiteral("/usr/bin/quillhaven")));
  qh::ui::qt::Form1Window form(dialogs);
  form.FormCreate();
  form.show();

  QTimer::singleShot(500, [&] {
    shootModalThenClose(out + QStringLiteral("/file-dialog.png"), [&] {
      shootModalThenClose(out + QStringLiteral("/error-box.png"), [] { QApplication::quit(); });
      form.runCommand([&] { form.LoadMrpFile("/tmp/quillhaven-look/no-such-package.mrp"); });
    });
    form.runCommand([&] { form.openmrpClick(); });
  });
  return app.exec();
}
