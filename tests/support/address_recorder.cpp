/*
 * Claims each scheme from QDesktopServices for its own lifetime and appends what arrives to
 * `opened`; the slot is found by its name string, "open".
 */
#include "tests/support/address_recorder.h"

#include <QDesktopServices>

namespace qh::test {

AddressRecorder::AddressRecorder(const QStringList& schemes) : schemes_(schemes) {
  for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "open");
}

AddressRecorder::~AddressRecorder() {
  for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
}

void AddressRecorder::open(const QUrl& url) { opened << url; }

}  // namespace qh::test
