// The Qt face of the virtual table: it asks for the texts of the rows it shows
// and no others, hands heading clicks, selection, activation and every edit to
// its owner, and edits a cell in the GBK box under the owner's byte limit and
// key rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "faces/qt/data_table_view.h"
#include "faces/qt/qt_data_table.h"
#include "typing.h"

namespace qh::ui::qt {
namespace {

struct Edit {
  std::size_t row;
  int column;
  std::string gbk;
  friend bool operator==(const Edit& a, const Edit& b) {
    return std::tie(a.row, a.column, a.gbk) == std::tie(b.row, b.column, b.gbk);
  }
};

// A table of `rows` rows and three columns whose owner records what it is asked
// and told. Column 0 takes no edit; column 1 takes one of at most 6 bytes,
// starting from "ab", and its key rule drops 'x'.
class DataTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(420, 300);
    table.setColumns({{"名称", 120}, {"制作人", 120}, {"大小", 80}});
    table.cell = [this](std::size_t row, int column) {
      asked.insert(row);
      return TableCell{"r" + std::to_string(row) + "c" + std::to_string(column), marked.count({row, column}) != 0};
    };
    table.onEditStart = [this](std::size_t, int column, TextBox& editor) {
      if (column != 1) return false;
      editor.setText("ab");
      editor.setMaxBytes(6);
      editor.onKeyPress = [](char32_t& key) {
        if (key == U'x') key = 0;
      };
      return true;
    };
    table.onEditDone = [this](std::size_t row, int column, const std::string& gbk) { edits.push_back({row, column, gbk}); };
    table.onActivate = [this](std::size_t row) { activated.push_back(row); };
    table.onSelectionChange = [this] { ++selectionChanges; };
  }

  void showRows(std::size_t rows) {
    table.setRowCount(rows);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();
  }

  // Lets the view paint what it has been asked to, and no more.
  void paintPending() {
    QApplication::processEvents();
    QApplication::processEvents();
  }

  QPoint cellCentre(int row, int column) const {
    return view.visualRect(view.tableModel()->index(row, column)).center();
  }

  GbkLineEdit* openEditor() const {
    for (GbkLineEdit* editor : view.viewport()->findChildren<GbkLineEdit*>()) {
      if (editor->isVisible()) return editor;
    }
    return nullptr;
  }

  DataTableView view;
  QtDataTable table{&view};
  std::set<std::size_t> asked;
  std::set<std::pair<std::size_t, int>> marked;
  std::vector<Edit> edits;
  std::vector<std::size_t> activated;
  int selectionChanges = 0;
};

TEST_F(DataTableTest, TenThousandRowsAskOnlyForTheRowsShown) {
  showRows(10000);
  const int shown = view.viewport()->height() / view.rowHeight(0) + 2;
  ASSERT_FALSE(asked.empty());
  EXPECT_LT(*asked.rbegin(), static_cast<std::size_t>(shown));

  asked.clear();
  view.scrollToBottom();
  paintPending();
  ASSERT_FALSE(asked.empty());
  EXPECT_GE(*asked.begin(), 10000u - static_cast<std::size_t>(shown));
  EXPECT_EQ(*asked.rbegin(), 9999u);

  // A change paints those rows anew, and only those; a change out of sight paints nothing.
  view.scrollToTop();
  paintPending();
  asked.clear();
  table.rowsChanged(3, 4);
  paintPending();
  EXPECT_EQ(asked, (std::set<std::size_t>{3, 4}));
  asked.clear();
  table.rowsChanged(5000, 5100);
  paintPending();
  EXPECT_TRUE(asked.empty());
}

TEST_F(DataTableTest, AMarkedCellIsBoldInTheLinkColour) {
  showRows(3);
  marked = {{1, 1}};
  const QAbstractItemModel* model = view.model();
  for (const auto& [row, column, isMarked] : std::vector<std::tuple<int, int, bool>>{{1, 1, true}, {1, 0, false}, {0, 1, false}}) {
    SCOPED_TRACE(testing::Message() << row << "," << column);
    const QModelIndex index = model->index(row, column);
    EXPECT_EQ(index.data(Qt::DisplayRole).toString().toStdString(), "r" + std::to_string(row) + "c" + std::to_string(column));
    EXPECT_EQ(index.data(Qt::FontRole).value<QFont>().bold(), isMarked);
    EXPECT_EQ(index.data(Qt::ForegroundRole).isValid(), isMarked);
    if (isMarked) {
      EXPECT_EQ(index.data(Qt::ForegroundRole).value<QBrush>().color(), view.palette().color(QPalette::Link));
    }
  }
}

TEST_F(DataTableTest, AHeadingClickGoesToTheOwnerWhoSetsTheArrow) {
  showRows(5);
  std::vector<int> clicked;
  bool setsMark = true;
  table.onHeadingClick = [&](int column) {
    clicked.push_back(column);
    if (setsMark) table.setSortMark(column, false);
  };
  QHeaderView* header = view.horizontalHeader();
  const auto clickHeading = [&](int column) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
  };
  EXPECT_FALSE(header->isSortIndicatorShown());

  clickHeading(1);
  EXPECT_EQ(clicked, std::vector<int>{1});
  EXPECT_TRUE(header->isSortIndicatorShown());
  EXPECT_EQ(header->sortIndicatorSection(), 1);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  // The rows stay in the owner's order: the view sorts nothing itself.
  EXPECT_EQ(view.model()->index(0, 0).data().toString(), QStringLiteral("r0c0"));

  // An owner that keeps its order keeps its arrow too.
  setsMark = false;
  clickHeading(1);
  clickHeading(2);
  EXPECT_EQ(clicked, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(header->sortIndicatorSection(), 1);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

  table.setSortMark(-1, true);
  EXPECT_FALSE(header->isSortIndicatorShown());
}

TEST_F(DataTableTest, WholeRowsAreSelectedAnyNumberOfThem) {
  showRows(10);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCentre(1, 0));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(3, 2));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(6, 1));
  EXPECT_EQ(table.selectedRows(), (std::vector<std::size_t>{1, 2, 3, 6}));
  EXPECT_GE(selectionChanges, 3);

  table.setSelectedRows({9, 2, 3, 42});
  EXPECT_EQ(table.selectedRows(), (std::vector<std::size_t>{2, 3, 9}));
  EXPECT_EQ(view.selectionModel()->selectedRows().size(), 3);

  // New rows: nothing selected, and the owner hears of it.
  selectionChanges = 0;
  table.setRowCount(4);
  EXPECT_TRUE(table.selectedRows().empty());
  EXPECT_EQ(selectionChanges, 1);
}

TEST_F(DataTableTest, ATypedEditKeepsTheLimitAndTheKeyRuleAndEnterTakesItAsGbk) {
  showRows(5);
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
  ASSERT_NE(table.cellEditor(), nullptr);
  GbkLineEdit* editor = openEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "ab");
  QTest::keyClick(editor, Qt::Key_End);
  // 'x' is the key rule's; 中文 takes the four bytes left; 字 has no room.
  test::typeText(editor, QStringLiteral("x中x文字"));
  EXPECT_EQ(table.cellEditor()->text(), "ab\xD6\xD0\xCE\xC4");
  EXPECT_TRUE(edits.empty());
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // Qt takes a line edit's Enter once the key is done
  EXPECT_EQ(edits, (std::vector<Edit>{{2, 1, "ab\xD6\xD0\xCE\xC4"}}));
  EXPECT_EQ(table.cellEditor(), nullptr);
  EXPECT_TRUE(activated.empty());
}

TEST_F(DataTableTest, EscapeDropsTheEditAndEndEditTakesItOrNot) {
  showRows(5);
  struct Case {
    const char* name;
    std::function<void()> end;
    bool taken;
  };
  const std::vector<Case> cases = {
      {"Escape", [this] { QTest::keyClick(openEditor(), Qt::Key_Escape); }, false},
      {"endEdit(false)", [this] { table.endEdit(false); }, false},
      {"endEdit(true)", [this] { table.endEdit(true); }, true},
      {"another cell's edit", [this] { table.editCell(4, 1); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edits.clear();
    table.endEdit(false);
    table.editCell(3, 1);
    ASSERT_NE(openEditor(), nullptr);
    QTest::keyClick(openEditor(), Qt::Key_End);
    test::typeText(openEditor(), QStringLiteral("c"));
    c.end();
    if (c.taken) {
      EXPECT_EQ(edits, (std::vector<Edit>{{3, 1, "abc"}}));
    } else {
      EXPECT_TRUE(edits.empty());
      EXPECT_EQ(table.cellEditor(), nullptr);
    }
  }
}

TEST_F(DataTableTest, ACellThatTakesNoEditIsActivatedAsEnterActivatesTheCurrentRow) {
  showRows(5);
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cellCentre(3, 0));
  EXPECT_EQ(table.cellEditor(), nullptr);
  EXPECT_EQ(activated, std::vector<std::size_t>{3});

  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_EQ(activated, (std::vector<std::size_t>{3, 1}));

  // F2 edits the current cell; Enter in the editor takes the edit and activates nothing.
  QTest::keyClick(&view, Qt::Key_F2);
  ASSERT_NE(table.cellEditor(), nullptr);
  QTest::keyClick(openEditor(), Qt::Key_Enter, Qt::KeypadModifier);
  QApplication::processEvents();
  EXPECT_EQ(edits, (std::vector<Edit>{{1, 1, "ab"}}));
  EXPECT_EQ(activated, (std::vector<std::size_t>{3, 1}));

  // F2 on a cell that takes no edit opens nothing.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCentre(2, 0));
  QTest::keyClick(&view, Qt::Key_F2);
  EXPECT_EQ(table.cellEditor(), nullptr);
}

}  // namespace
}  // namespace qh::ui::qt
