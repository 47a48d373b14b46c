#include "app/program.h"

#include <exception>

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
  form1.AskAboutInterruptedSaves();
  qh::ui::qt::Form2Window form2;
  form1.Form2 = &form2;

  if (built) built(form1);
  form1.show();
  const int result = app.exec();
  form1.FormDestroy();
  return result;
}
