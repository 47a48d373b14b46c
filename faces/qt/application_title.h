#pragma once

#include <QString>

namespace qh::ui {

// The application's title (ui/application_title.h) with Qt's lower case.
QString applicationTitle(const QString& executablePath);

}  // namespace qh::ui
