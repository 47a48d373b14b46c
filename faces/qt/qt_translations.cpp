#include "faces/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace qh::ui {

bool installChineseQtTranslations(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  // qtbase holds the texts of the widgets' standard dialogs.
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace qh::ui
