#pragma once
// Stands in for the browser: while it lives, the desktop hands addresses of the
// given schemes to this object instead of opening them.

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace qh::test {

class AddressRecorder : public QObject {
  Q_OBJECT
 public:
  explicit AddressRecorder(const QStringList& schemes);
  ~AddressRecorder() override;

  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url);

 private:
  QStringList schemes_;
};

}  // namespace qh::test
