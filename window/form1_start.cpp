/*
 * Runs the start-up steps in order, showing a failure of FormCreate or of the file opening without
 * stopping the start.
 */
#include "window/form1_start.h"

#include <exception>

#include "ui/error_text.h"

void StartForm1(TForm1& form, qh::ui::Dialogs& dialogs, const std::vector<std::string>& files,
                const Form1StartSteps& steps) {
  try {
    form.FormCreate();
  } catch (const std::exception&) {
    qh::ui::reportError(dialogs, std::current_exception());
  }
  steps.makeAbout();
  steps.show();
  steps.onceShown([&form] { form.AskAboutInterruptedSaves(); });
  if (files.empty()) return;
  // `files` is copied since a queued step may run after this returns; `form` and `dialogs` must
  // outlive it.
  steps.onceShown([&form, &dialogs, files] {
    try {
      form.OpenCommandLineFiles(files);
    } catch (const std::exception&) {
      qh::ui::reportError(dialogs, std::current_exception());
    }
  });
}
