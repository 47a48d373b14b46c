/*
 * Turns a caught exception into the text a user sees and hands it to the error box. The closing
 * period is left to the box, so messages travel without it.
 */
#include "platform/ui/error_text.h"

#include <new>
#include <stdexcept>

#include "header/conversions.h"
#include "platform/os/errors.h"
#include "platform/ui/gbk_text.h"
#include "platform/ui/dialogs.h"

namespace qh::ui {

// Needs a non-null pointer. bad_alloc must be caught before std::exception, its base, or its own
// message would never be used.
QString errorMessage(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const qh::header::ConvertError& e) {
    return QStringLiteral("'") + fromGbk(e.text()) + QStringLiteral("' is not a valid integer value");
  } catch (const std::bad_alloc&) {
    // what() would say "std::bad_alloc": nothing a user can act on.
    return QString::fromLatin1(kOutOfMemoryMessage);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

QString withClosingPeriod(const QString& message) {
  // Compares character codes: "!" (0x21) lies below "." (0x2E) and ends the message as it is,
  // while a letter lies above and gets a period.
  if (message.isEmpty() || message.back().unicode() <= u'.') return message;
  return message + QLatin1Char('.');
}

void reportError(Dialogs& dialogs, std::exception_ptr error) { dialogs.errorBox(errorMessage(error)); }

}  // namespace qh::ui
