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
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "faces/qt/qt_dialogs.h"
#include "faces/qt/qt_translations.h"

namespace qh::ui {
namespace {

// Installs the Chinese Qt translations once for the whole suite, over an English default locale,
// and then reads the texts Qt's own dialogs show. The file dialog and the message box are built
// and inspected without being shown. The folder dialog runs a modal loop inside the call that
// opens it, so a timer queued beforehand inspects and rejects it from within. The default locale
// saved before the suite is put back after it.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

QStringList textsOf(const QWidget& root) {
  QStringList texts;
  for (const QLabel* label : root.findChildren<QLabel*>()) texts << label->text();
  for (const QAbstractButton* button : root.findChildren<QAbstractButton*>()) texts << button->text();
  return texts;
}

class QtTranslations : public ::testing::Test {
 protected:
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
  // A native dialog has no Qt child widgets for textsOf to find, so Qt's own one is asked for.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  const QStringList texts = textsOf(dialog);
  for (const char* expected : {"查找范围：", "文件名称(&N)：", "文件类型：", "取消", "打开(&O)"}) {
    bool found = false;
    // `text` is a copy because remove() edits in place. Without spaces, a label such as "打开 (&O)"
    // still equals the expected "打开(&O)".
    for (QString text : texts) found = found || text.remove(QLatin1Char(' ')) == u(expected);
    EXPECT_TRUE(found) << expected << " not among: " << texts.join(QStringLiteral(" | ")).toStdString();
  }
  EXPECT_FALSE(texts.contains(QStringLiteral("Cancel")));
  EXPECT_FALSE(texts.contains(QStringLiteral("&Open")));
}

// The folder dialog of 解压到... opens where it is told and lists kinds and
// dates in Chinese, whatever the system's language.
TEST_F(QtTranslations, FolderDialogStartsWhereToldAndListsInChinese) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("sub")));
  QString directory, kind, date, expectedDate;
  // Queued before chooseFolder blocks, so it fires in the dialog's own event loop, where that
  // dialog is the active modal widget. The captured locals outlive the call.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    directory = dialog->directory().absolutePath();
    auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (list != nullptr) {
      QAbstractItemModel* model = list->model();
      // The file system model fills in on a thread of its own.
      QTest::qWaitFor([&] { return model->rowCount(list->rootIndex()) > 0; }, 5000);
      for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
        const QModelIndex name = model->index(row, 0, list->rootIndex());
        if (name.data().toString() != QStringLiteral("sub")) continue;
        kind = model->index(row, 2, list->rootIndex()).data().toString();
        date = model->index(row, 3, list->rootIndex()).data().toString();
        // The Chinese locale is named outright, so the expected text does not depend on the
        // default locale.
        expectedDate = QLocale(QLocale::Chinese, QLocale::China)
                           .toString(QFileInfo(root.path() + QStringLiteral("/sub")).lastModified(), QLocale::ShortFormat);
      }
    }
    // Ends the modal loop, and chooseFolder then returns no folder.
    dialog->reject();
  });
  QtDialogs dialogs(u("Quillhaven"));
  // The start folder carries a trailing slash, while absolutePath() on both sides below gives
  // none.
  EXPECT_FALSE(dialogs.chooseFolder("解压到", QFile::encodeName(root.path()).toStdString() + "/"));
  EXPECT_EQ(directory, QDir(root.path()).absolutePath());
  EXPECT_EQ(kind, u("文件夹"));
  EXPECT_FALSE(date.isEmpty());
  EXPECT_EQ(date, expectedDate);
}

TEST_F(QtTranslations, MessageBoxOkIsQueDing) {
  QMessageBox box(QMessageBox::Critical, u("Quillhaven"), u("File not found."));
  QPushButton* ok = box.addButton(QMessageBox::Ok);
  EXPECT_EQ(ok->text(), u("确定"));
}

}  // namespace
}  // namespace qh::ui
