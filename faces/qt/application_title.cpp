/*
 * Hands the path to the shared title code as UTF-16, lending it Qt's lower-casing as an in-place
 * callback.
 */
#include "faces/qt/application_title.h"

#include "faces/qt/gbk_text.h"
#include "ui/application_title.h"

namespace qh::ui {

QString applicationTitle(const QString& executablePath) {
  return fromU16(applicationTitle(u16(executablePath), [](std::u16string& text) {
    const QString lower = fromU16(text).toLower();
    text.assign(u16(lower));
  }));
}

}  // namespace qh::ui
