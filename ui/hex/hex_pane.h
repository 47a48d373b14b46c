#pragma once
// The two panes of the hex view, the hex digits and the characters: where the
// caret stands belongs to the editing state, so the name lives below the view.

namespace qh::hex {

enum class Pane { Hex, Char };

}  // namespace qh::hex
