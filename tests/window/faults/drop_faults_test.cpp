// Drops the shell can deliver but a user rarely makes: hundreds of files at once,
// most of them no MRP files, and a file that is gone by the time it is dropped.
#include <unistd.h>

#include <QDragEnterEvent>
#include <QDropEvent>

#include "tests/window/open_save/open_save_fixture.h"

namespace qh::test {
namespace {

TEST_F(OpenSaveTest, DropOfHundredsOfFilesHandlesEveryNameInOrder) {
  HeaderValues last = kSnake;
  last.displayName = "Last";
  std::vector<std::string> paths;
  std::vector<std::string> refusals;
  for (int i = 0; i < 300; ++i) {
    if (i % 30 == 29) {  // ten MRP files among them
      paths.push_back(fixture("game" + std::to_string(i) + ".mrp", mrpFile(i == 299 ? last : kSnake)));
    } else {
      const std::string name = "file" + std::to_string(i) + (i % 2 ? ".txt" : ".bin");
      paths.push_back(fixture(name, "x"));
      refusals.push_back(name + "不是mrp文件(." + (i % 2 ? "txt" : "bin") + ")");
    }
  }
  EXPECT_TRUE(dropFiles(&form, paths));
  EXPECT_EQ(dialogs.messages, refusals);  // one box per refused name, in drop order
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(form.currentPath(), paths.back());
  expectBoxes(last);

  // The drop was released: the next one is handled as usual.
  dialogs.clear();
  const std::string next = fixture("next.mrp", mrpFile(kSnake));
  EXPECT_TRUE(dropFiles(form.Edit1, {next}));
  EXPECT_EQ(form.currentPath(), next);
  expectBoxes(kSnake);
}

TEST_F(OpenSaveTest, FileThatVanishedBeforeTheDropFailsWithoutHarm) {
  HeaderValues before = kSnake;
  before.displayName = "Before";
  const std::string earlier = fixture("earlier.mrp", mrpFile(before));
  openThroughDialog(earlier);
  expectBoxes(before);

  // Dragged while it existed, removed before it was dropped.
  const std::string gone = fixture("gone.mrp", mrpFile(kSnake));
  QMimeData data;
  data.setUrls({fileUrl(gone)});
  const QPoint at = form.rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  EXPECT_TRUE(enter.isAccepted());
  ASSERT_EQ(::unlink(gone.c_str()), 0);
  dialogs.clear();
  QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &dropped);
  QCoreApplication::sendPostedEvents();

  // One error box; the open got as far as the path label, the boxes are
  // emptied (none keeps the earlier file's value for a save to write under the
  // new name), and nothing is created in the vanished file's place.
  ASSERT_EQ(dialogs.errors.size(), 1u);
  // The hex view's load, the first step that touches the file, reports it.
  EXPECT_EQ(dialogs.errors.front(), std::string("Cannot open ") + std::string(gone) +
                                        std::string(".\r\n(No such file or directory.)\n未读到的值（输入框已清空）：显示名、内部名、序列号、App ID、版本 ID、制作人、应用说明"));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(form.currentPath(), gone);
  for (qh::ui::GbkLineEdit* box : {form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5, form.Edit6}) {
    EXPECT_EQ(box->text(), "");
  }
  EXPECT_EQ(form.Edit7->text(), "");
  EXPECT_FALSE(fileExists(gone));

  // A save now has nothing read and nothing typed: it writes nothing, says
  // so, and creates nothing in the vanished file's place.
  dialogs.clear();
  form.InfoSaveBtn->click();
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  EXPECT_EQ(form.Label10->text(), QString::fromUtf8("没有需要保存的修改"));
  EXPECT_FALSE(fileExists(gone));
  EXPECT_EQ(readFile(earlier), mrpFile(before));
}

}  // namespace
}  // namespace qh::test
