/*
 * Packs bytes into a QMimeData under the control's own format, with upper-case hex text beside
 * them on request, and reads them back. Reading prefers the exact bytes, then text made up wholly
 * of hex pairs, then the text's UTF-8 bytes.
 */
#include "platform/hex/hex_clipboard.h"

#include <QMimeData>
#include <QString>

namespace qh::hex {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hex pairs with white space between them; false for anything else.
bool parseHexText(const QByteArray& text, QByteArray& out) {
  QByteArray bytes;
  int high = -1;
  bool any = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      // White space may separate pairs but not split one: "4 A" is refused.
      if (high >= 0) return false;
      continue;
    }
    const int v = hexValue(c);
    if (v < 0) return false;
    if (high < 0) {
      high = v;
    } else {
      bytes.append(static_cast<char>((high << 4) | v));
      high = -1;
      any = true;
    }
  }
  // A failed parse leaves out untouched.
  if (high >= 0 || !any) return false;
  out = bytes;
  return true;
}

}  // namespace

QMimeData* mimeDataForBytes(const QByteArray& bytes) { return mimeDataForBytes(bytes, true); }

QMimeData* mimeDataForBytes(const QByteArray& bytes, bool withText) {
  // Has no parent: the caller owns it until a clipboard takes it over.
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kBytesMimeType), bytes);
  if (withText) data->setText(QString::fromLatin1(bytes.toHex(' ').toUpper()));
  return data;
}

QByteArray bytesFromMimeData(const QMimeData* data) {
  if (!data) return {};
  const QString raw = QString::fromLatin1(kBytesMimeType);
  if (data->hasFormat(raw)) return data->data(raw);
  if (!data->hasText()) return {};
  const QByteArray text = data->text().toUtf8();
  QByteArray parsed;
  // "41 42" pastes as two bytes, "hello" as its five letters.
  if (parseHexText(text, parsed)) return parsed;
  return text;
}

}  // namespace qh::hex
