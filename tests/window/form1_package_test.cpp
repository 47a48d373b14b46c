// The package checksum and contents on the Qt face: the checksum's outcome
// comes back from its thread through Qt's event loop, and the contents window's
// list takes rows and gives back the user's selection.
#include <QItemSelectionModel>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

#include "faces/qt/package_contents_window.h"
#include "tests/support/package_builder.h"
#include "tests/support/test_files.h"
#include "tests/window/form1_fixture.h"

namespace qh::test {
namespace {

TEST_F(Form1Test, ChecksumStateArrivesThroughTheEventLoop) {
  TempDir dir;
  std::string image = typicalPackage().image;
  // Zeroes the four bytes at offset 84 before the file is written, which is what leads to the 为零
  // outcome expected below.
  putLe32(image, 84, 0);
  writeFile(dir.file("p.mrp"), image);
  form.LoadMrpFile(dir.file("p.mrp"));
  // No events have been processed since the load, so the panel still shows the check as running.
  EXPECT_EQ(form.StatusBar1->panelText(1), u("CRC 校验中"));
  // qWaitFor processes events while it polls; a plain sleep would block the loop that brings the
  // outcome.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.crcOutcome().has_value(); }, 10000));
  EXPECT_EQ(form.StatusBar1->panelText(1), u("CRC 为零"));
}

TEST(QtDesktopTest, RunsATaskPostedFromAnotherThreadOnTheWindowThread) {
  qh::ui::qt::QtDesktop desktop;
  std::atomic<bool> ran{false};
  QThread* ranOn = nullptr;
  // ranOn is set before ran, so whoever sees ran as true also finds the thread recorded.
  std::thread poster([&] { desktop.runOnWindowThread([&] { ranOn = QThread::currentThread(); ran = true; }); });
  // After the join the task has been posted, but this thread has not yet processed events. A task
  // run directly on the poster would already have set ran.
  poster.join();
  EXPECT_FALSE(ran.load()) << "runs only once the window's thread is free";
  EXPECT_TRUE(QTest::qWaitFor([&] { return ran.load(); }, 5000));
  EXPECT_EQ(ranOn, QThread::currentThread());
}

TEST(PackageContentsDialogTest, ListTakesRowsAndGivesTheSelectionInOrder) {
  qh::ui::qt::PackageContentsDialog dialog;
  const PackageContentsControls& c = dialog.controls();
  c.EntryList->setColumns({"名称", "偏移"});
  c.EntryList->setRows({{"a", "1"}, {"b", "2"}, {"c", "3"}});
  EXPECT_EQ(dialog.EntryList->columnCount(), 2);
  EXPECT_EQ(dialog.EntryList->item(1, 0)->text(), u("b"));
  auto* selection = dialog.EntryList->selectionModel();
  // Row 2 is selected before row 0, and row 0 through its second column. The Rows flag widens both
  // to whole rows, so the expected {0, 2} shows that rows come back in list order, not in the
  // order of selection.
  selection->select(dialog.EntryList->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  selection->select(dialog.EntryList->model()->index(0, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_EQ(c.EntryList->selectedRows(), (std::vector<std::size_t>{0, 2}));
  // New rows drop the old selection, so an index chosen in the earlier list cannot point into this
  // one.
  c.EntryList->setRows({{"d", "4"}});
  EXPECT_TRUE(c.EntryList->selectedRows().empty());
}

}  // namespace
}  // namespace qh::test
