#pragma once
// JSON output: nlohmann's ordered_json, laid out by dump(2), one array of objects
// per run. Strings that are not UTF-8 get U+FFFD; where the bytes matter, a
// second member holds them in hexadecimal.

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <string_view>

namespace qh::cli {

using Json = nlohmann::ordered_json;

// The bytes as lower-case hexadecimal digits.
std::string hexOf(std::string_view bytes);

// Puts "file" and, when the name is not valid UTF-8, "fileRaw" (its bytes in hexadecimal).
void putFile(Json& object, std::string_view path);

// Prints a JSON array one member at a time, as dump(2) lays out the whole array,
// so that thousands of files never sit in memory together.
class JsonArrayPrinter {
 public:
  explicit JsonArrayPrinter(std::ostream& out) : out_(out) {}
  void add(const Json& member);
  // Closes the array (an empty one as "[]") and ends the line.
  void finish();

 private:
  std::ostream& out_;
  bool empty_ = true;
};

}  // namespace qh::cli
