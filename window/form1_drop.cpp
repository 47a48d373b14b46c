// Files dropped onto the window. The window is the one drop target: the boxes
// and the hex view refuse drops, so a drop anywhere on the window arrives here.
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

#include "platform/os/paths.h"
#include "window/form1.h"

namespace {

// The exact bytes of the file name a URL carries. A name that is not valid
// UTF-8 travels percent-encoded; decoding the percent signs, not the text,
// keeps every byte.
std::string localPathBytes(const QUrl& url) {
  if (!url.host().isEmpty()) return QFile::encodeName(url.toLocalFile()).toStdString();
  return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

// Local files only; other URLs and plain text are no files to open.
std::vector<std::string> droppedFiles(const QMimeData* data) {
  std::vector<std::string> names;
  if (!data || !data->hasUrls()) return names;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    std::string path = localPathBytes(url);
    if (!path.empty()) names.push_back(std::move(path));
  }
  return names;
}

std::string displayName(std::string_view bytes) {
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))).toStdString();
}

}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (droppedFiles(event->mimeData()).empty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
  if (droppedFiles(event->mimeData()).empty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

// The names are handled once the drag has ended, as the shell hands a drop over
// after it is done: the message boxes and the open never hold the drag source.
void TForm1::dropEvent(QDropEvent* event) {
  std::vector<std::string> names = droppedFiles(event->mimeData());
  if (names.empty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  QMetaObject::invokeMethod(
      this, [this, names = std::move(names)] { runCommand([this, &names] { WMDropFiles(names); }); },
      Qt::QueuedConnection);
}

// A failure while opening one name ends the whole drop: the names after it are not handled.
void TForm1::WMDropFiles(const std::vector<std::string>& names) {
  // A drop under an open question is ignored, like any other request.
  if (dialogs_.questionOpen()) return;
  // A drop that would open a file asks once, before any name is handled: once
  // the first file is open, the next ones find nothing unsaved to drop.
  const bool opensAFile = std::any_of(names.begin(), names.end(),
                                      [](const std::string& name) { return qh::os::extensionPart(name) == ".mrp"; });
  if (opensAFile && !mayDropUnsavedWork(kAllUnsavedWork)) return;
  for (const std::string& name : names) {
    const std::string_view extension = qh::os::extensionPart(name);
    if (extension == ".mrp") {
      LoadMrpFile(name);
    } else {
      dialogs().messageBox(displayName(qh::os::namePart(name)) + "不是mrp文件(" + displayName(extension) + ")");
    }
  }
}
