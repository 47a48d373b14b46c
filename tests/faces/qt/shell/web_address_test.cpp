// The desktop's address opener: only http and https addresses reach it.
#include "about/web_addresses.h"
#include "faces/qt/web_address.h"
#include "tests/support/address_recorder.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Checks which addresses the opener hands to the desktop and which it drops. Two tests call
// openWebAddress and then read the list of the fixture's recorder, which is made with schemes
// beyond http and https. The last test asks the isWebAddress predicate directly.
class ShellOpen : public ::testing::Test {
 protected:
  qh::test::AddressRecorder recorder{{"http", "https", "file", "mailto", "javascript"}};
};

TEST_F(ShellOpen, WebAddressesAreHandedToTheDesktop) {
  qh::shell::openWebAddress(QString::fromLatin1(qh::about::kWebsiteAddress));
  qh::shell::openWebAddress(QString::fromLatin1(qh::about::kUpdatePageAddress));
  qh::shell::openWebAddress(QStringLiteral("http://www.example.net/x"));
  // Stops the test here on a wrong count, because the lines below index three entries.
  ASSERT_EQ(recorder.opened.size(), 3);
  EXPECT_EQ(recorder.opened[0], QUrl(QString::fromLatin1(qh::about::kWebsiteAddress)));
  EXPECT_EQ(recorder.opened[1], QUrl(QString::fromLatin1(qh::about::kUpdatePageAddress)));
  EXPECT_EQ(recorder.opened[2], QUrl(QStringLiteral("http://www.example.net/x")));
}

TEST_F(ShellOpen, OtherAddressesAreNotHandedOver) {
  // Besides other schemes, this covers an empty string, a host without a scheme, a scheme without
  // a host and a bare path.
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
  // The third slash already starts the path, so the host is empty.
  EXPECT_FALSE(qh::shell::isWebAddress(QStringLiteral("https:///path-only")));
  EXPECT_FALSE(qh::shell::isWebAddress(QStringLiteral("https://exa mple.com/")));
}

}  // namespace

