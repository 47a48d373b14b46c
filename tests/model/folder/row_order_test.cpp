/*
 * Pins down how table rows are compared, sorted and filtered. Cells are compared and matched
 * directly first, then a fixed four-row table goes through the full ordering. That ordering reads
 * cells through a callback and gives back indices into the table, so each expected list names
 * original row numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/folder/row_order.h"

using qh::model::folder::compareCells;
using qh::model::folder::matchesFilter;
using qh::model::folder::orderRows;

namespace {

// Rows of three columns: a name, a number, a text.
const std::vector<std::vector<std::string>> kRows = {
    {"b.mrp", "10", "游戏"},
    {"A.mrp", "9", "工具"},
    {"c.MRP", "-3", "游戏"},
    {"d.bin", "", "Tools"},
};

// Column -1 asks for no sorting, and the default empty filter lets every row through.
std::vector<std::size_t> order(int column, bool ascending, const std::string& filter = {}) {
  return orderRows(kRows.size(), 3, [](std::size_t row, int col) { return kRows[row][col]; }, column, ascending, filter);
}

TEST(RowOrder, EmptyThenNumbersByValueThenTextsByBytes) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"9", "10", -1},   {"10", "9", 1},      {"-3", "2", -1},        {"007", "7", 0},
      {"9", "10a", -1},  // a number before any other text, whatever its bytes
      {"", "0", -1},     {"abc", "abd", -1},  {"4294967295", "2147483648", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(compareCells(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(RowOrder, SortsByAColumnEitherWayKeepingTiesInTheirOrder) {
  EXPECT_EQ(order(-1, true), (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_EQ(order(1, true), (std::vector<std::size_t>{3, 2, 1, 0}));  // "" first, then -3, 9, 10
  // Not a special case: descending puts 10, 9, -3 and then the empty cell, which happens to be the
  // table's own order.
  EXPECT_EQ(order(1, false), (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_EQ(order(0, true), (std::vector<std::size_t>{1, 0, 2, 3}));  // "A" sorts before "b" by bytes
  // Two rows share 游戏: they keep the order they came in, either way.
  EXPECT_EQ(order(2, true), (std::vector<std::size_t>{3, 1, 0, 2}));
  // Descending is not the ascending list reversed: that would give 2, 0, 1, 3 and swap the tied
  // rows 0 and 2.
  EXPECT_EQ(order(2, false), (std::vector<std::size_t>{0, 2, 1, 3}));
}

TEST(RowOrder, FilterMatchesAnyColumnIgnoringLatinCase) {
  EXPECT_TRUE(matchesFilter("Game.MRP", "game.mrp"));
  EXPECT_TRUE(matchesFilter("任意游戏", "游戏"));
  EXPECT_FALSE(matchesFilter("游", "游戏"));
  EXPECT_TRUE(matchesFilter("", ""));
  EXPECT_EQ(order(-1, true, "MRP"), (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(order(-1, true, "游戏"), (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(order(-1, true, "tool"), (std::vector<std::size_t>{3}));
  // Filter and sort together: rows 0 and 2 pass, and descending by number puts 10 before -3.
  EXPECT_EQ(order(1, false, "游戏"), (std::vector<std::size_t>{0, 2}));
  EXPECT_TRUE(order(-1, true, "nothing").empty());
}

}  // namespace
