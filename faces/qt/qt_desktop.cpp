/*
 * Converts file names between the file system's bytes and UTF-8 with QFile's codec, writes the
 * current time by the stored locale settings, and hands on web addresses and tasks.
 */
#include "faces/qt/qt_desktop.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include "faces/qt/web_address.h"

namespace qh::ui::qt {

std::string QtDesktop::displayPath(std::string_view bytes) const {
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))).toStdString();
}

std::string QtDesktop::fileSystemName(const std::string& utf8) const {
  return QFile::encodeName(QString::fromStdString(utf8)).toStdString();
}

std::string QtDesktop::dateTimeNow() const {
  return formatDateTime(localeSettings_, QDateTime::currentDateTime()).toStdString();
}

void QtDesktop::openWebAddress(const std::string& address) {
  qh::shell::openWebAddress(QString::fromStdString(address));
}

// A queued call to the application object, which lives on the window's thread.
void QtDesktop::runOnWindowThread(std::function<void()> task) {
  // Queued even when called on that thread: the task runs from the event loop, after this has
  // returned.
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

}  // namespace qh::ui::qt
