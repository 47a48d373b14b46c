// The desktop's address opener: only http and https addresses reach it.
#include "about/web_addresses.h"
#include "platform/shell/web_address.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Stands in for the browser: QDesktopServices hands addresses of the registered
// schemes to this object instead of the desktop.
class AddressRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened << url; }
};

// The handlers are registered for the whole process, so each test installs its own recorder and
// takes it out again before the recorder is destroyed.
class ShellOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt calls the slot by its name at run time, so renaming open() without changing this string
    // still compiles but breaks the recording.
    for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
  }
  void TearDown() override {
    for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
  // The last three schemes are registered so that such an address, if it were let through, would
  // be recorded here and not reach the desktop.
  static constexpr const char* kSchemes[] = {"http", "https", "file", "mailto", "javascript"};
  AddressRecorder recorder;
};

TEST_F(ShellOpen, WebAddressesAreHandedToTheDesktop) {
  qh::shell::openWebAddress(QString::fromLatin1(qh::about::kWebsiteAddress));
  qh::shell::openWebAddress(QString::fromLatin1(qh::about::kUpdatePageAddress));
  qh::shell::openWebAddress(QStringLiteral("http://www.example.net/x"));
  // Stops the test on a wrong count, since the indexing below would otherwise run past the end of
  // the list.
  ASSERT_EQ(recorder.opened.size(), 3);
  EXPECT_EQ(recorder.opened[0], QUrl(QString::fromLatin1(qh::about::kWebsiteAddress)));
  EXPECT_EQ(recorder.opened[1], QUrl(QString::fromLatin1(qh::about::kUpdatePageAddress)));
  EXPECT_EQ(recorder.opened[2], QUrl(QStringLiteral("http://www.example.net/x")));
}

TEST_F(ShellOpen, OtherAddressesAreNotHandedOver) {
  for (const char* url : {"file:///etc/passwd", "mailto:a@example.com", "javascript:alert(1)", "", "www.example.com",
                          "https://", "/usr/bin/quillhaven"}) {
    qh::shell::openWebAddress(QString::fromLatin1(url));
  }
  EXPECT_TRUE(recorder.opened.isEmpty());
}

TEST(WebAddress, OnlyHttpAndHttpsWithAHostCount) {
  EXPECT_TRUE(qh::shell::isWebAddress(QStringLiteral("https://www.example.com/")));
  EXPECT_TRUE(qh::shell::isWebAddress(QStringLiteral("HTTP://www.example.com")));
  EXPECT_FALSE(qh::shell::isWebAddress(QStringLiteral("ftp://www.example.com/")));
  // The third slash already begins the path, so the host is empty although the scheme is right.
  EXPECT_FALSE(qh::shell::isWebAddress(QStringLiteral("https:///path-only")));
  EXPECT_FALSE(qh::shell::isWebAddress(QStringLiteral("https://exa mple.com/")));
}

}  // namespace

#include "web_address_test.moc"
