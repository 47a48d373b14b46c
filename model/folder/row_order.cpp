/*
 * Decides which table rows show and in what order, working on cell texts fetched through a
 * callback. Filtering yields row indices, which are then sorted by one column's keys with
 * compareCells().
 */
#include "model/folder/row_order.h"

#include <algorithm>
#include <cstdint>

namespace qh::model::folder {

namespace {

// Accepts an optional minus and then digits only, so "+5", "1.5" and a lone "-" count as texts.
// `value` is written only on success.
bool wholeNumber(std::string_view s, long double& value) {
  if (s.empty()) return false;
  std::size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  long double v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  value = s[0] == '-' ? -v : v;
  return true;
}

// Bytes outside A to Z pass unchanged, so multi-byte UTF-8 sequences must match exactly.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Empty cells first, then numbers by value, then texts by their bytes: one
// consistent order even in a column that mixes them.
int compareCells(std::string_view a, std::string_view b) {
  long double x = 0, y = 0;
  const int rankA = a.empty() ? 0 : (wholeNumber(a, x) ? 1 : 2);
  const int rankB = b.empty() ? 0 : (wholeNumber(b, y) ? 1 : 2);
  if (rankA != rankB) return rankA < rankB ? -1 : 1;
  // By value 9 comes before 10, and "007" ties with "7".
  if (rankA == 1) return x < y ? -1 : (y < x ? 1 : 0);
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool matchesFilter(std::string_view text, std::string_view filter) {
  if (filter.empty()) return true;
  const auto found = std::search(text.begin(), text.end(), filter.begin(), filter.end(),
                                 [](char x, char y) { return lower(x) == lower(y); });
  return found != text.end();
}

std::vector<std::size_t> orderRows(std::size_t count, int columns,
                                   const std::function<std::string(std::size_t row, int column)>& text,
                                   int sortColumn, bool ascending, const std::string& filter) {
  std::vector<std::size_t> rows;
  rows.reserve(count);
  for (std::size_t row = 0; row < count; ++row) {
    bool shown = filter.empty();
    for (int column = 0; column < columns && !shown; ++column) shown = matchesFilter(text(row, column), filter);
    if (shown) rows.push_back(row);
  }
  if (sortColumn < 0) return rows;
  // Each key once, not once per comparison.
  std::vector<std::string> keys(count);
  // Keys are indexed by original row number, hence `count` slots even when the filter hides rows.
  for (std::size_t row : rows) keys[row] = text(row, sortColumn);
  std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
    const int c = compareCells(keys[a], keys[b]);
    // Descending flips the test instead of reversing the result, so ties keep their arrival order:
    // keys 5, 7, 5 give rows 1, 0, 2.
    return ascending ? c < 0 : c > 0;
  });
  return rows;
}

}  // namespace qh::model::folder
