// Qt's standard dialogs read Chinese once the translations are installed,
// whatever the system language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/qt/qt_translations.h"

namespace qh::ui {
namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// The search goes down through nested widgets too, so it also reaches labels and buttons deep
// inside a dialog's layout.
QStringList textsOf(const QWidget& root) {
  QStringList texts;
  for (const QLabel* label : root.findChildren<QLabel*>()) texts << label->text();
  for (const QAbstractButton* button : root.findChildren<QAbstractButton*>()) texts << button->text();
  return texts;
}

class QtTranslations : public ::testing::Test {
 protected:
  // Runs once for the whole suite. The old default locale must be copied before it is replaced,
  // and before the assertion can leave the function, because the teardown restores it through this
  // pointer.
  static void SetUpTestSuite() {
    before_ = new QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));  // an English system
    ASSERT_TRUE(installChineseQtTranslations(*qApp)) << "qt6-translations-l10n is not installed";
  }
  static void TearDownTestSuite() {
    QLocale::setDefault(*before_);
    delete before_;
  }
  static QLocale* before_;
};

QLocale* QtTranslations::before_ = nullptr;

TEST_F(QtTranslations, FileDialogSpeaksChinese) {
  QFileDialog dialog(nullptr, u("打开"), QString(), u("mrp文件 (*.mrp)"));
  // Only Qt's own dialog has child labels and buttons to read; a native one is drawn by the
  // platform.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  const QStringList texts = textsOf(dialog);
  for (const char* expected : {"查找范围：", "文件名称(&N)：", "文件类型：", "取消", "打开(&O)"}) {
    bool found = false;
    // Each text is a copy because remove() changes it in place. Blanks are dropped before
    // comparing, so "打开 (&O)" also matches "打开(&O)".
    for (QString text : texts) found = found || text.remove(QLatin1Char(' ')) == u(expected);
    EXPECT_TRUE(found) << expected << " not among: " << texts.join(QStringLiteral(" | ")).toStdString();
  }
  // Finding the Chinese texts is not enough: an English button left beside them would still pass
  // the loop above.
  EXPECT_FALSE(texts.contains(QStringLiteral("Cancel")));
  EXPECT_FALSE(texts.contains(QStringLiteral("&Open")));
}

TEST_F(QtTranslations, MessageBoxOkIsQueDing) {
  QMessageBox box(QMessageBox::Critical, u("Quillhaven"), u("File not found."));
  QPushButton* ok = box.addButton(QMessageBox::Ok);
  EXPECT_EQ(ok->text(), u("确定"));
}

}  // namespace
}  // namespace qh::ui
