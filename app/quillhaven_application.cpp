/*
 * Wraps Qt's event delivery so that a std::exception leaving a handler goes to dialogs_.
 */
#include "app/quillhaven_application.h"

#include <exception>

#include "ui/error_text.h"

QuillhavenApplication::QuillhavenApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QuillhavenApplication::notify(QObject* receiver, QEvent* event) {
  if (!dialogs_) return QApplication::notify(receiver, event);
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception&) {
    qh::ui::reportError(*dialogs_, std::current_exception());
  }
  // Reached only after a caught error: the event is reported as unhandled.
  return false;
}
