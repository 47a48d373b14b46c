#pragma once
// A started main window whose dialogs and error box record, with a folder for fixture files.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <string>
#include <vector>

#include "app/quillhaven_application.h"
#include "faces/qt/gbk_text.h"
#include "ui/box_input.h"
#include "faces/fake/recording_dialogs.h"
#include "tests/support/test_files.h"
#include "tests/window/open_save/mrp_fixture.h"
#include "faces/qt/form1_window.h"

namespace qh::test {

inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }
inline std::string gbk(const char* utf8) { return qh::ui::toGbk(QString::fromUtf8(utf8)).value(); }

// A file URL that carries the path's exact bytes, percent-encoded.
inline QUrl fileUrl(const std::string& path) {
  return QUrl::fromEncoded(QByteArray("file://") + QByteArray::fromStdString(path).toPercentEncoding("/"));
}

struct OpenSaveTest : ::testing::Test {
  qh::ui::RecordingDialogs dialogs;
  qh::ui::qt::Form1Window form{dialogs};
  TempDir dir;

  OpenSaveTest() {
    static_cast<QuillhavenApplication*>(qApp)->setErrorDialogs(&dialogs);
    form.FormCreate();
    form.show();
  }
  ~OpenSaveTest() override { static_cast<QuillhavenApplication*>(qApp)->setErrorDialogs(nullptr); }

  std::string fixture(const std::string& name, const std::string& bytes) {
    const std::string path = dir.file(name);
    writeFile(path, bytes);
    return path;
  }

  // Opens through the dialog, as the user would.
  void openThroughDialog(const std::string& path) {
    dialogs.openAnswers.push_back(path);
    form.openmrp->click();
  }

  // A real drag over `target` and a drop on it, delivered through the
  // application so that it travels up to the window; then the handling that
  // follows the drop. Returns whether the drag was taken.
  bool drop(QWidget* target, QMimeData& data) {
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    QCoreApplication::sendPostedEvents();
    return enter.isAccepted();
  }

  bool dropFiles(QWidget* target, const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    for (const std::string& p : paths) urls.push_back(fileUrl(p));
    QMimeData data;
    data.setUrls(urls);
    return drop(target, data);
  }

  bool noticeShown() const { return !form.Label10->isHidden(); }

  // Nothing of an open has happened.
  void expectNothingOpened() {
    EXPECT_EQ(form.currentPath(), "");
    EXPECT_EQ(form.Label9->text(), QString());
    EXPECT_EQ(form.windowTitle(), u("Quillhaven （支持拖放打开）"));
    EXPECT_FALSE(form.HexCheck->isEnabled());
    EXPECT_EQ(form.Edit1->text(), "");
  }

  void expectBoxes(const HeaderValues& v) {
    EXPECT_EQ(form.Edit1->text(), v.displayName);
    EXPECT_EQ(form.Edit2->text(), v.internalName);
    EXPECT_EQ(form.Edit3->text(), v.code);
    EXPECT_EQ(form.Edit4->text(), std::to_string(v.appId));
    EXPECT_EQ(form.Edit5->text(), std::to_string(v.version));
    EXPECT_EQ(form.Edit6->text(), v.author);
    EXPECT_EQ(form.Edit7->text(), qh::ui::withCrLf(v.description));
  }
};

}  // namespace qh::test
