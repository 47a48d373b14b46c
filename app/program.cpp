#include "app/program.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include <QLocale>
#include <QTimer>

#include "app/quillhaven_application.h"
#include "platform/ui/error_text.h"
#include "platform/ui/qt/application_title.h"
#include "platform/ui/qt/form1_window.h"
#include "platform/ui/qt/form2_window.h"
#include "platform/ui/qt/qt_dialogs.h"
#include "platform/ui/qt/qt_translations.h"

int runProgram(int& argc, char** argv, const std::function<void(QMainWindow&)>& built) {
  QuillhavenApplication app(argc, argv);
  // Before any dialog exists: the standard dialogs speak the window's language.
  qh::ui::installChineseQtTranslations(app);
  // Numbers, sizes and dates Qt writes for us are Chinese too, whatever the
  // system's language. (The start time in the status bar keeps the user's own
  // date format, read from the system's locale.)
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  // The title captions every message and error box. It is not made Qt's display
  // name, which Qt would append to the main window's caption.
  qh::ui::QtDialogs dialogs(qh::ui::applicationTitle(QCoreApplication::applicationFilePath()));
  app.setErrorDialogs(&dialogs);

  qh::ui::qt::Form1Window form1(dialogs);
  try {
    form1.FormCreate();
  } catch (const std::exception&) {
    // Shown before the window; the rest of the start-up steps are skipped and the program starts all the same.
    qh::ui::reportError(dialogs, std::current_exception());
  }
  // Saves a kill cut short are asked about once the window shows, before any
  // file named on the command line opens.
  QTimer::singleShot(0, &form1, [&form1] { form1.AskAboutInterruptedSaves(); });
  qh::ui::qt::Form2Window form2;
  form1.Form2 = &form2;

  // Files named on the command line (a file manager's double-click) open as a
  // drop of them would, with the same checks, once the window is up. Qt has
  // taken its own options out of argv by now.
  const std::vector<std::string> files(argv + std::min(argc, 1), argv + argc);
  if (!files.empty()) QTimer::singleShot(0, &form1, [&form1, files] { form1.WMDropFiles(files); });

  if (built) built(form1);
  form1.show();
  const int result = app.exec();
  form1.FormDestroy();
  return result;
}
