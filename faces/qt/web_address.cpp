/*
 * Tests and opens addresses through the same strict parse, so both read the text alike.
 */
#include "faces/qt/web_address.h"

#include <QDesktopServices>
#include <QUrl>

namespace qh::shell {

namespace {
QUrl strictUrl(const QString& url) { return QUrl(url, QUrl::StrictMode); }
}  // namespace

bool isWebAddress(const QString& url) {
  QUrl parsed = strictUrl(url);
  const QString scheme = parsed.scheme().toLower();
  // The host test turns away text such as "https:page", whose scheme alone would pass.
  return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !parsed.host().isEmpty();
}

void openWebAddress(const QString& url) {
  if (!isWebAddress(url)) return;
  QDesktopServices::openUrl(strictUrl(url));
}

}  // namespace qh::shell
