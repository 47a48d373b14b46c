/*
 * Checks the main window as the fixture hands it over, from its size, captions, byte limits and
 * tab order to its menus and status panels, then some of its behaviour: context menus, closing,
 * timed notices and loading a package. The tests read the widgets directly and use the fixture's
 * notice() and noticeShown() for the notice label. Those that click through the window system show
 * the form first, since that path needs a native window. The start time tests call FormCreate
 * themselves, after any change of settings, and take a clock reading on either side of it.
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QTest>

#include "form1_fixture.h"
#include "tests/support/package_builder.h"
#include "tests/support/test_files.h"

namespace qh::test {
namespace {

TEST_F(Form1Test, StartsNarrowWithNothingOpen) {
  EXPECT_EQ(form.outerWidth(), 400);
  EXPECT_EQ(form.Label9->text(), QString());
  EXPECT_FALSE(form.InfoSaveBtn->isEnabled());
  EXPECT_FALSE(form.HexCheck->isEnabled());
  EXPECT_FALSE(form.HexCheck->isChecked());
  // isHidden() reports a widget hidden on its own account. isVisible() would be false for every
  // control here, as the form itself has not been shown.
  EXPECT_TRUE(form.HexView->isHidden());
  EXPECT_TRUE(form.Label10->isHidden());
  EXPECT_FALSE(form.Timer1->isEnabled());
  // The period is set although the timer is idle; showing a notice is what starts it.
  EXPECT_EQ(form.Timer1->interval(), 2000);
  for (auto* edit : {form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5, form.Edit6}) {
    EXPECT_EQ(edit->text(), "");
  }
  EXPECT_EQ(form.Edit7->text(), "");
  EXPECT_TRUE(form.acceptDrops());
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(Form1Test, StaysNarrowOnceShown) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.outerWidth(), 400);
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  EXPECT_EQ(form.minimumWidth(), form.maximumWidth());
  EXPECT_EQ(form.minimumHeight(), form.maximumHeight());
  // The height is measured on the central widget because the window's own height also takes in the
  // menu bar.
  EXPECT_EQ(form.centralWidget()->height(), 428);
}

TEST_F(Form1Test, WindowCaptionPlaceBorderAndLook) {
  EXPECT_EQ(form.windowTitle(), u("Quillhaven （支持拖放打开）"));
  EXPECT_EQ(form.pos(), QPoint(284, 214));
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(192, 220, 192));
  EXPECT_EQ(form.font().family(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(form.font().pixelSize(), 11);
}

// The labels begin where designed and size themselves to their text
// (form1_text_fit_test.cpp); everything else has its designed place and size.
TEST_F(Form1Test, ControlsSitWhereDesigned) {
  // Geometry holds for hidden widgets too, so HexView can be checked while it is out of sight. It
  // begins at 384 and is 641 wide, ending at 1025, far beyond the narrow window's 400, whereas the
  // boxes in the left column end at 72 + 297 = 369.
  const struct {
    QWidget* widget;
    QRect place;
  } cases[] = {
      {form.Edit1, {72, 48, 297, 19}},     {form.Edit2, {72, 88, 297, 19}},
      {form.Edit3, {72, 128, 297, 19}},    {form.Edit4, {72, 184, 105, 19}},
      {form.Edit5, {264, 184, 105, 19}},   {form.Edit6, {72, 224, 297, 19}},
      {form.Edit7, {72, 256, 297, 73}},    {form.InfoSaveBtn, {32, 344, 97, 25}},
      {form.openmrp, {152, 344, 97, 25}},  {form.backBtn, {272, 344, 97, 25}},
      {form.ReName1, {32, 376, 121, 25}},  {form.ReName2, {160, 376, 121, 25}},
      {form.HexCheck, {296, 376, 73, 25}}, {form.HexView, {384, 0, 641, 409}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.widget->geometry(), c.place) << c.widget->objectName().toStdString();
}

TEST_F(Form1Test, CaptionsLimitsAndColours) {
  const struct {
    QLabel* label;
    const char* caption;
  } labels[] = {{form.Label8, "文件："},   {form.Label1, "显示名："}, {form.Label2, "内部名："},
                {form.Label3, "序列号："}, {form.Label10, "注意"},    {form.Label6, "App ID："},
                {form.Label7, "版本 ID："}, {form.Label4, "制作人："}, {form.Label5, "应用说明："}};
  for (const auto& l : labels) EXPECT_EQ(l.label->text(), u(l.caption));
  EXPECT_EQ(form.InfoSaveBtn->text(), u("保存修改"));
  EXPECT_EQ(form.openmrp->text(), u("打开mrp"));
  EXPECT_EQ(form.backBtn->text(), u("退出"));
  EXPECT_EQ(form.ReName1->text(), u("重命名为显示名"));
  EXPECT_EQ(form.ReName2->text(), u("重命名为内部名"));
  EXPECT_EQ(form.HexCheck->text(), u("Hex 查看"));

  // The limits count bytes, not characters. A Chinese character takes two bytes in GBK, so the 22
  // bytes of Edit1 hold eleven of them, or 22 ASCII letters.
  const std::pair<std::size_t, std::size_t> limits[] = {
      {form.Edit1->maxBytes(), 22}, {form.Edit2->maxBytes(), 12}, {form.Edit3->maxBytes(), 16},
      {form.Edit4->maxBytes(), 10}, {form.Edit5->maxBytes(), 10}, {form.Edit6->maxBytes(), 38},
      {form.Edit7->maxBytes(), 62}};
  for (const auto& [actual, expected] : limits) EXPECT_EQ(actual, expected);

  EXPECT_EQ(form.Label8->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_TRUE(form.Label8->font().bold());
  EXPECT_EQ(form.Label8->font().pixelSize(), 13);
  EXPECT_EQ(form.Label9->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(form.Label10->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_TRUE(form.Label10->font().bold());
  EXPECT_EQ(form.Label10->font().pixelSize(), 21);
  EXPECT_EQ(form.Label10->font().family(), u("黑体"));
  EXPECT_FALSE(form.Label10->autoFillBackground());
  // The box starts disabled, so the colour group is named outright: asking for the role alone
  // would give the disabled colour. The next check makes sure that the blue is not carried over to
  // the disabled state.
  EXPECT_EQ(form.HexCheck->palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_NE(form.HexCheck->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_TRUE(form.HexCheck->font().underline());
}

TEST_F(Form1Test, TabOrderAsDesigned) {
  // The order differs from the layout in places: backBtn comes before openmrp, which stands to its
  // left, and Edit7 follows the buttons below it.
  const QList<QWidget*> expected = {form.Edit1,   form.Edit2,   form.Edit3,   form.Edit4,   form.Edit5,
                                    form.Edit6,   form.InfoSaveBtn, form.backBtn, form.openmrp, form.Edit7,
                                    form.ReName1, form.ReName2, form.HexCheck, form.HexView};
  QList<QWidget*> order;
  QWidget* w = form.Edit1;
  // The focus chain is a ring through the window's widgets, including ones Tab does not stop at,
  // so only the expected ones are collected. The test comes at the end of the loop because the
  // walk starts and finishes at Edit1.
  do {
    if (expected.contains(w) && !order.contains(w)) order << w;
    w = w->nextInFocusChain();
  } while (w != form.Edit1);
  EXPECT_EQ(order, expected);
}

TEST_F(Form1Test, StatusBarPanelsAndStartTime) {
  // FormCreate reads the clock itself, somewhere between these two readings. If the second turns
  // over during the call, say from 10:00:04 to 10:00:05, the text matches just one of them, so
  // either is accepted.
  const QDateTime before = QDateTime::currentDateTime();
  form.FormCreate();
  const QDateTime after = QDateTime::currentDateTime();
  const QString prefix = u("当前时间系统：");
  const QString text = form.StatusBar1->panelText(4);
  EXPECT_TRUE(text == prefix + qh::ui::formatDateTime(form.localeSettings(), before) ||
              text == prefix + qh::ui::formatDateTime(form.localeSettings(), after))
      << text.toStdString();
  // The count is asserted before the remaining panels are read; panel 4, read above, is the last
  // of the five.
  ASSERT_EQ(form.StatusBar1->panelCount(), 5);
  EXPECT_EQ(form.StatusBar1->panelText(2), u("偏移："));
  EXPECT_EQ(form.StatusBar1->panelText(3), u("数值："));
  // Panels 0 and 1 need only hold some text here; their wording is left open.
  EXPECT_FALSE(form.StatusBar1->panelText(0).isEmpty());
  EXPECT_FALSE(form.StatusBar1->panelText(1).isEmpty());
}

TEST_F(Form1Test, StartTimeFollowsTheSettingsReadAtStart) {
  qh::ui::LocaleTimeSettings s;
  s.shortDateFormat = QStringLiteral("yyyy/M/d");
  s.twelveHour = true;
  s.hourLeadingZero = false;
  s.amText = u("上午");
  s.pmText = u("下午");
  s.markerBeforeTime = true;
  // The settings must be in place before FormCreate, which writes the time into the panel using
  // them.
  form.setLocaleSettings(s);
  const QDateTime before = QDateTime::currentDateTime();
  form.FormCreate();
  const QDateTime after = QDateTime::currentDateTime();
  const QString text = form.StatusBar1->panelText(4);
  EXPECT_TRUE(text == u("当前时间系统：") + qh::ui::formatDateTime(s, before) ||
              text == u("当前时间系统：") + qh::ui::formatDateTime(s, after))
      << text.toStdString();
  // 2024/3/5 上午 9:07:05 style: the marker stands before the time.
  const bool midnight = before.time() == QTime(0, 0) || after.time() == QTime(0, 0);
  if (!midnight) {
    // The spaces on both sides matter: a marker placed after the time would end the text and have
    // no space behind it.
    EXPECT_TRUE(text.contains(u(" 上午 ")) || text.contains(u(" 下午 "))) << text.toStdString();
  }
}

TEST_F(Form1Test, MenusWithTheirExactTexts) {
  const QList<QAction*> top = form.MainMenu1->actions();
  ASSERT_EQ(top.size(), 2);
  EXPECT_EQ(top[0]->text(), u("文件"));
  EXPECT_EQ(top[1]->text(), u("帮助"));
  const QList<QAction*> fileItems = form.N1->actions();
  // Separators count as actions, so they are part of the ten. The size is asserted first because
  // the indexing below would otherwise run past the end of a shorter menu.
  ASSERT_EQ(fileItems.size(), 10);
  EXPECT_EQ(fileItems[0], form.N2);
  EXPECT_EQ(fileItems[1]->text(), u("打开文件夹...\tCtrl+Shift+O"));
  EXPECT_EQ(fileItems.mid(2, 2), (QList<QAction*>{form.PackageContentsItem, form.FixCrcItem}));
  EXPECT_TRUE(fileItems[4]->isSeparator());
  // A submenu appears among its parent's actions as its menuAction(), so that is what stands for
  // the recent files here.
  EXPECT_EQ(fileItems.mid(5, 3),
            (QList<QAction*>{form.PreviousPackageItem, form.NextPackageItem, form.RecentFilesList->menuAction()}));
  EXPECT_TRUE(fileItems[8]->isSeparator());
  EXPECT_EQ(fileItems[9], form.N3);
  EXPECT_EQ(form.RecentFilesList->title(), u("最近的文件"));
  EXPECT_EQ(form.N4->actions(), (QList<QAction*>{form.N5, form.N6}));
  // Comparing the action pointers checks both membership and order; the texts are compared
  // separately further down.
  EXPECT_EQ(form.PopupMenu2->actions(), (QList<QAction*>{form.QQ1, form.N8}));
  const QList<QAction*> hexItems = form.PopupMenu1->actions();
  ASSERT_EQ(hexItems.size(), 9);
  EXPECT_EQ(hexItems[0], form.N7);
  EXPECT_TRUE(hexItems[1]->isSeparator());
  EXPECT_EQ(hexItems.mid(2, 3), (QList<QAction*>{form.HexCopyItem, form.HexPasteItem, form.HexSelectAllItem}));
  EXPECT_TRUE(hexItems[5]->isSeparator());
  EXPECT_EQ(hexItems.mid(6), (QList<QAction*>{form.HexFindItem, form.HexFindNextItem, form.HexGoToItem}));
  // Items with a key show it after a tab (form1_menu_keys_test.cpp).
  const std::pair<QAction*, const char*> items[] = {{form.N2, "打开mrp\tCtrl+O"}, {form.N3, "退出"},
                                                    {form.PackageContentsItem, "包内容...\tCtrl+L"},
                                                    {form.FixCrcItem, "修复 CRC\tCtrl+Shift+R"},
                                                    {form.N5, "关于"},    {form.N6, "检查更新"},
                                                    {form.QQ1, "替换自带QQ配置"}, {form.N8, "保存修改\tCtrl+S"},
                                                    {form.N7, "保存修改\tCtrl+S"}, {form.HexCopyItem, "复制\tCtrl+C"},
                                                    {form.HexPasteItem, "粘贴\tCtrl+V"}, {form.HexSelectAllItem, "全选\tCtrl+A"}};
  for (const auto& [action, text] : items) {
    EXPECT_EQ(action->text(), u(text));
    EXPECT_FALSE(action->text().contains(QLatin1Char('&')));  // no accelerator letter
  }
}

TEST_F(Form1Test, OnlyTheInternalNameAndAppIdBoxesHaveHints) {
  EXPECT_EQ(form.Edit2->hint(), u("要替换自带QQ此处输入‘qq2008.mrp’"));
  EXPECT_EQ(form.Edit4->hint(), u("设为‘203103’即可替换自带QQ2008"));
  for (auto* edit : {form.Edit1, form.Edit3, form.Edit5, form.Edit6}) EXPECT_TRUE(edit->hint().isEmpty());
  // The hints are a property of the boxes themselves and must not also be set as Qt tool tips.
  // findChildren searches at every depth, so Edit2 and Edit4 are covered here as well.
  for (QWidget* w : form.findChildren<QWidget*>()) {
    EXPECT_TRUE(w->toolTip().isEmpty()) << w->objectName().toStdString();
  }
}

// Right clicks go through the window system's path, which makes the context menu event.
void rightClick(qh::ui::qt::Form1Window& form, QWidget* target) {
  // The click is sent to the window, so a point just inside the target's corner is translated into
  // window coordinates. For a target at (72, 48) in the window, the click lands at (75, 51).
  const QPoint inWindow = target->mapTo(&form, QPoint(3, 3));
  // windowHandle() is null until the native window exists, so the form must have been shown before
  // this is called.
  QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, inWindow);
}

TEST_F(Form1Test, RightClicksOpenTheWindowMenuExceptOnTheBoxes) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // InfoSaveBtn and HexCheck are disabled at this point, so the list also covers right clicks on
  // controls that take no input.
  for (QWidget* target : {static_cast<QWidget*>(form.Label1), static_cast<QWidget*>(form.openmrp),
                          static_cast<QWidget*>(form.InfoSaveBtn), static_cast<QWidget*>(form.HexCheck),
                          static_cast<QWidget*>(form.StatusBar1)}) {
    rightClick(form, target);
    EXPECT_EQ(QApplication::activePopupWidget(), form.PopupMenu2) << target->objectName().toStdString();
    // The menu is closed before the next round because an open popup grabs the mouse and would
    // receive the following click.
    form.PopupMenu2->close();
  }
  // Focus is parked on a box that is not clicked, so finding it on the clicked box afterwards
  // shows that the right click moved it.
  form.Edit1->setFocus();
  for (QWidget* box : {static_cast<QWidget*>(form.Edit4), static_cast<QWidget*>(form.Edit7)}) {
    rightClick(form, box);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), QStringLiteral("editMenu"));
    popup->close();
    EXPECT_EQ(QApplication::focusWidget(), box);
  }
}

TEST_F(Form1Test, ExitButtonMenuAndCloseBoxCloseTheWindow) {
  form.show();
  QTest::mouseClick(form.backBtn, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  // A closed window is only hidden and the form object lives on, so it can be shown again to try
  // the next way out.
  form.show();
  form.N3->trigger();
  EXPECT_FALSE(form.isVisible());
  form.show();
  EXPECT_TRUE(form.close());
  EXPECT_FALSE(form.isVisible());
}

TEST_F(Form1Test, SecondNoticeEndsWithTheFirstOnesPeriod) {
  form.ShowNotice("第一");
  EXPECT_TRUE(noticeShown());
  EXPECT_TRUE(form.Timer1->isEnabled());
  // Wait until the first period has visibly run down, however long that takes.
  QTRY_VERIFY_WITH_TIMEOUT(form.Timer1->remainingTime() < 1900, 5000);
  ASSERT_TRUE(noticeShown());
  // At least 100 ms of the 2000 have gone by now, enough to tell a timer that runs on from one
  // started afresh.
  const int before = form.Timer1->remainingTime();
  form.ShowNotice("第二");
  EXPECT_EQ(notice(), u("第二"));
  // A restart would put the remaining time back up to about 2000 ms.
  EXPECT_LE(form.Timer1->remainingTime(), before);
  QTRY_VERIFY_WITH_TIMEOUT(!noticeShown(), 5000);
  // The timer stops itself with the notice; left running, it could cut a later notice short.
  EXPECT_FALSE(form.Timer1->isEnabled());
}

TEST_F(Form1Test, TimerTickHidesTheNoticeAndStops) {
  form.ShowNotice("修改成功！");
  EXPECT_EQ(notice(), u("修改成功！"));
  // The handler is called directly, which spares the test the two seconds of waiting.
  form.Timer1Timer();
  EXPECT_FALSE(noticeShown());
  EXPECT_FALSE(form.Timer1->isEnabled());
}

// The hex view shows the one document of the open package, which the window's
// owner of the package holds: the view keeps no file of its own.
TEST_F(Form1Test, TheHexViewShowsTheOpenPackagesDocument) {
  TempDir dir;
  const std::string path = dir.file("p.mrp");
  const std::string image = typicalPackage().image;
  writeFile(path, image);
  form.LoadMrpFile(path);
  // The addresses are compared, not the contents: a view holding its own equal copy would pass a
  // comparison by value, yet its edits would not reach the package.
  EXPECT_EQ(&form.HexView->document(), &form.openPackage().document());
  EXPECT_EQ(form.openPackage().document().fileName(), path);
  EXPECT_EQ(form.openPackage().document().size(), image.size());
  EXPECT_EQ(form.openPackage().valueAsRead(header::Member::author), std::optional<std::string>("Author"));
}

}  // namespace
}  // namespace qh::test
