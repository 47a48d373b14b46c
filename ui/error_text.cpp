#include "ui/error_text.h"

#include <new>
#include <stdexcept>

#include "header/conversions.h"
#include "platform/codepage/gbk.h"
#include "platform/os/errors.h"
#include "ui/dialogs.h"

namespace qh::ui {

std::string errorMessage(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const qh::header::ConvertError& e) {
    // Bytes that are not GBK keep their reserved code points, as a box shows them.
    return "'" + qh::gbk::toUtf8(qh::gbk::decode(e.text())) + "' is not a valid integer value";
  } catch (const std::bad_alloc&) {
    // what() would say "std::bad_alloc": nothing a user can act on.
    return kOutOfMemoryMessage;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "未知错误";
  }
}

// In UTF-8 every byte of a character beyond ASCII sorts after ".", as the
// character itself does.
std::string withClosingPeriod(const std::string& message) {
  if (message.empty() || static_cast<unsigned char>(message.back()) <= '.') return message;
  return message + '.';
}

void reportError(Dialogs& dialogs, std::exception_ptr error) { dialogs.errorBox(errorMessage(error)); }

}  // namespace qh::ui
