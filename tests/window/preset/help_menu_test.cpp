// "帮助" → "关于" shows the About window modally; "检查更新" hands the update page to the desktop.
#include <QApplication>
#include <QTimer>
#include <QUrl>

#include "faces/qt/form2_window.h"
#include "about/web_addresses.h"
#include "tests/support/address_recorder.h"
#include "tests/window/preset/preset_fixture.h"

namespace qh::test {
namespace {

TEST_F(PresetWindowTest, AboutShowsTheAboutWindowModallyAndReusesIt) {
  qh::ui::qt::Form2Window about;
  form.Form2 = &about;
  for (int time = 1; time <= 2; ++time) {
    bool seen = false;
    bool modal = false;
    // trigger() returns only once the modal window has closed, so the checks are queued beforehand
    // and run inside that window's event loop. Without the close() the test would hang.
    QTimer::singleShot(0, &about, [&] {
      seen = about.isVisible();
      modal = QApplication::activeModalWidget() == &about;
      about.close();
    });
    form.N5->trigger();
    EXPECT_TRUE(seen) << "time " << time;
    EXPECT_TRUE(modal) << "time " << time;
    EXPECT_FALSE(about.isVisible());
  }
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(PresetWindowTest, AboutWithoutAnAboutWindowDoesNothing) {
  // Form2 stays null until someone assigns it, so the menu command must test the pointer before
  // showing the window.
  ASSERT_EQ(form.Form2, nullptr);
  form.N5->trigger();
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PresetWindowTest, CheckForUpdatesOpensTheUpdatePage) {
  // Both schemes are recorded, so the test holds whichever of them the update address uses.
  AddressRecorder recorder{{"https", "http"}};
  form.N6->trigger();
  EXPECT_EQ(recorder.opened, QList<QUrl>{QUrl(QString::fromLatin1(qh::about::kUpdatePageAddress))});
  EXPECT_TRUE(dialogs.errors.empty());
}

}  // namespace
}  // namespace qh::test

