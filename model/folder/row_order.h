#pragma once
// The order and the filter of the folder table: which rows are shown, in which
// order, by any column's text. Numbers sort as numbers (App ID, 版本 ID, size),
// everything else by its UTF-8 text; the filter matches any of a row's texts,
// ignoring the case of Latin letters.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qh::model::folder {

// -1, 0 or 1: empty cells first, then whole decimal numbers by value, then
// other texts by their bytes.
int compareCells(std::string_view a, std::string_view b);

// Whether `text` holds `filter` (UTF-8), Latin letters in either case; an empty
// filter matches everything.
bool matchesFilter(std::string_view text, std::string_view filter);

// The rows of `count` that pass the filter over the texts of `columns` columns,
// sorted by `sortColumn` (-1: in the order they came), ties in the order they came.
std::vector<std::size_t> orderRows(std::size_t count, int columns,
                                   const std::function<std::string(std::size_t row, int column)>& text,
                                   int sortColumn, bool ascending, const std::string& filter);

}  // namespace qh::model::folder
