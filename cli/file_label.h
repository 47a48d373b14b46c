#pragma once
// File names as the command line shows them. Names are bytes; a terminal must not
// receive control characters from them, and JSON needs valid UTF-8.

#include <nlohmann/json.hpp>

#include <ostream>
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

// Writes a JSON array one object at a time, as dumpJson would write the whole
// array, so that thousands of files never sit in memory together.
class JsonArrayWriter {
 public:
  explicit JsonArrayWriter(std::ostream& out) : out_(out) {}
  void add(const nlohmann::ordered_json& object);
  // Closes the array (an empty one as "[]") and ends the line.
  void finish();

 private:
  std::ostream& out_;
  bool any_ = false;
};

}  // namespace qh::cli
