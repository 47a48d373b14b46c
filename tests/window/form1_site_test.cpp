// Every place that names a web address names the makers' one site.
#include <QRegularExpression>
#include <QUrl>

#include "faces/qt/double_click_label.h"
#include "faces/qt/form2_window.h"
#include "about/web_addresses.h"
#include "form1_fixture.h"

namespace qh::test {
namespace {

TEST_F(Form1Test, StatusBarAndAboutWindowNameTheSameSite) {
  qh::ui::qt::Form2Window about;
  const QString shown = about.Label5->text();
  ASSERT_FALSE(shown.isEmpty());

  // The promotional line ends in the address the About window shows.
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("(\\S+)$")).match(form.StatusBar1->panelText(1));
  ASSERT_TRUE(match.hasMatch());
  EXPECT_EQ(match.captured(1), shown);

  // The About window's link and the update page lead to that site.
  const QUrl website(QString::fromLatin1(qh::about::kWebsiteAddress));
  const QUrl updatePage(QString::fromLatin1(qh::about::kUpdatePageAddress));
  EXPECT_EQ(website.host(), shown);
  EXPECT_EQ(updatePage.host(), shown);
}

}  // namespace
}  // namespace qh::test
