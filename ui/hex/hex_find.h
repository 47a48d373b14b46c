#pragma once
// Find and go-to in the hex view: the search runs over the content as it
// stands (edits included), block by block from where the bytes lie, with
// progress and a way to stop; a match is selected and scrolled into view.

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/hex/byte_search.h"

namespace qh::hex {

class HexEditor;

// Where a search for the next match starts: just after the first selected byte,
// so that finding again goes on past the match just found; else at the caret.
std::uint64_t nextFindStart(const HexEditor& editor);

// Finds `pattern` (not empty) from nextFindStart() towards the end. A match is
// selected, the caret on its first byte and its row in the middle of the view;
// otherwise the caret and the selection stay. Progress goes to the view's
// long-work report.
SearchOutcome findNext(HexEditor& editor, const std::string& pattern, std::size_t blockSize = 1u << 20);

// Puts the caret on the byte at `offset`, nothing selected, its row in the middle of the view.
// False, and nothing moves, when there is no byte there.
bool goToOffset(HexEditor& editor, std::uint64_t offset);

}  // namespace qh::hex
