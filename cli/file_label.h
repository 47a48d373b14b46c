#pragma once
// File names as the command line shows them. Names are bytes; a terminal must not
// receive control characters from them.

#include <string>
#include <string_view>

namespace qh::cli {

// UTF-8 as it is; control characters and bytes that are not UTF-8 as \xNN.
std::string fileForTerminal(std::string_view path);

}  // namespace qh::cli
