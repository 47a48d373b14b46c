#include "app/program.h"

#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <QLocale>
#include <QTimer>

#include "app/program_arguments.h"
#include "app/quillhaven_application.h"
#include "ui/error_text.h"
#include "faces/qt/application_title.h"
#include "faces/qt/form1_window.h"
#include "faces/qt/form2_window.h"
#include "faces/qt/qt_dialogs.h"
#include "faces/qt/qt_translations.h"
#include "window/form1_start.h"

int runMain(int argc, char** argv, const std::string& version, const std::function<void(QMainWindow&)>& built) {
  const std::string program = argc > 0 && argv[0] ? argv[0] : "quillhaven";
  const qh::app::ProgramArguments arguments =
      qh::app::readProgramArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  switch (arguments.action) {
    case qh::app::ProgramArguments::Action::help:
      std::cout << qh::app::programUsage(program) << std::flush;
      return 0;
    case qh::app::ProgramArguments::Action::version:
      std::cout << qh::app::programVersion(version) << std::flush;
      return 0;
    case qh::app::ProgramArguments::Action::refuse:
      std::cerr << qh::app::programRefusal(program, arguments.problem) << std::flush;
      return qh::app::kRefusedStatus;
    case qh::app::ProgramArguments::Action::openWindow:
      break;
  }
  return runProgram(argc > 0 ? argv[0] : "quillhaven", arguments.files, built);
}

int runProgram(const char* programPath, const std::vector<std::string>& files,
               const std::function<void(QMainWindow&)>& built) {
  // Qt reads options from its argv (-platformpluginpath, -stylesheet, -reverse...):
  // it gets the program's name and nothing else. Both must outlive the application.
  std::string qtProgram = programPath;
  char* qtArgv[] = {qtProgram.data(), nullptr};
  int qtArgc = 1;
  QuillhavenApplication app(qtArgc, qtArgv);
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
  std::unique_ptr<qh::ui::qt::Form2Window> form2;
  Form1StartSteps steps;
  steps.makeAbout = [&] {
    form2 = std::make_unique<qh::ui::qt::Form2Window>();
    form1.Form2 = form2.get();
  };
  steps.show = [&] { form1.show(); };
  // Queued: they run once the event loop has shown the window.
  steps.onceShown = [&form1](std::function<void()> step) { QTimer::singleShot(0, &form1, std::move(step)); };
  StartForm1(form1, dialogs, files, steps);
  // After the start has queued its steps, so that what the caller queues runs
  // after the command line's files opened; before the loop paints the window.
  if (built) built(form1);
  const int result = app.exec();
  form1.FormDestroy();
  return result;
}
