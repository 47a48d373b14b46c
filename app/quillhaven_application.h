#pragma once
// The application object, home of the one top-level error handler: an error
// that ends an event handler is shown in the error box and the program goes on.

#include <QApplication>

namespace qh::ui {
class Dialogs;
}

class QuillhavenApplication : public QApplication {
  Q_OBJECT

 public:
  QuillhavenApplication(int& argc, char** argv);

  // Where errors are shown; until set, an error ends the program.
  void setErrorDialogs(qh::ui::Dialogs* dialogs) { dialogs_ = dialogs; }

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  qh::ui::Dialogs* dialogs_ = nullptr;
};
