#pragma once

#include <QString>

namespace qh::ui {

// The application's title, the caption of every message and error box: the
// executable's file name without folder, cut at its first ".", every character
// after the first in lower case.
QString applicationTitle(const QString& executablePath);

}  // namespace qh::ui
