#pragma once
// File names as the command line shows them. Names are bytes; a terminal must not
// receive control characters from them, and JSON needs valid UTF-8.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace qh::cli {

// UTF-8 as it is; control characters and bytes that are not UTF-8 as \xNN.
std::string fileForTerminal(std::string_view path);

// Sets "file" (not-UTF-8 bytes replaced) and, when the name is not valid UTF-8,
// "fileRaw" with the name's bytes in lower-case hexadecimal.
void putFile(nlohmann::ordered_json& object, const std::string& path);

// The JSON text of a document; strings that are not UTF-8 never stop the dump.
std::string dumpJson(const nlohmann::ordered_json& document);

}  // namespace qh::cli
