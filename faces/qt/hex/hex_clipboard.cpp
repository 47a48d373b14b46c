/*
 * Packs bytes into a clipboard object and unpacks them again, trying the raw format before the
 * text.
 */
#include "faces/qt/hex/hex_clipboard.h"

#include <QMimeData>
#include <QString>

#include "model/hex/hex_text.h"

namespace qh::hex {

QMimeData* mimeDataForBytes(const QByteArray& bytes) { return mimeDataForBytes(bytes, true); }

// The caller owns the returned object until it hands it on, as to setMimeData().
QMimeData* mimeDataForBytes(const QByteArray& bytes, bool withText) {
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kBytesMimeType), bytes);
  if (withText) data->setText(QString::fromLatin1(bytes.toHex(' ').toUpper()));
  return data;
}

// Null data, or data in neither format, gives an empty array, not nullopt.
std::optional<QByteArray> bytesFromMimeData(const QMimeData* data) {
  if (!data) return QByteArray();
  const QString raw = QString::fromLatin1(kBytesMimeType);
  if (data->hasFormat(raw)) return data->data(raw);
  if (!data->hasText()) return QByteArray();
  const std::optional<std::string> bytes = bytesFromClipboardText(data->text().toStdString());
  if (!bytes) return std::nullopt;
  return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

}  // namespace qh::hex
