// The program entry: the main window, the hidden About window, the message loop.
#include <exception>

#include "about/form2.h"
#include "app/quillhaven_application.h"
#include "platform/ui/application_title.h"
#include "platform/ui/error_text.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/qt_translations.h"
#include "window/form1.h"

int main(int argc, char* argv[]) {
  QuillhavenApplication app(argc, argv);
  // Before any dialog exists: the standard dialogs speak the window's language.
  qh::ui::installChineseQtTranslations(app);
  // The title captions every message and error box. It is not made Qt's display
  // name, which Qt would append to the main window's caption.
  qh::ui::QtDialogs dialogs(qh::ui::applicationTitle(QCoreApplication::applicationFilePath()));
  app.setErrorDialogs(&dialogs);

  TForm1 form1(dialogs);
  try {
    form1.FormCreate();
  } catch (const std::exception&) {
    // Shown before the window; the rest of the start-up steps are skipped and the program starts all the same.
    qh::ui::reportError(dialogs, std::current_exception());
  }
  form1.AskAboutInterruptedSaves();
  TForm2 form2;
  form1.Form2 = &form2;

  form1.show();
  const int result = app.exec();
  form1.FormDestroy();
  return result;
}
