#pragma once
// File names as the command line shows them. Names are bytes; a terminal must not
// receive control characters from them, and JSON needs valid UTF-8.

#include "cli/batched_output.h"
#include "cli/json_writer.h"
#include "cli/text_buffer.h"

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace qh::cli {

// UTF-8 as it is; control characters and bytes that are not UTF-8 as \xNN.
std::string fileForTerminal(std::string_view path);
// The same, appended to `out`.
void appendFileForTerminal(TextBuffer& out, std::string_view path);

// Writes "file" (not-UTF-8 bytes replaced) and, when the name is not valid UTF-8,
// "fileRaw" with the name's bytes in lower-case hexadecimal, into the open object.
void putFile(JsonWriter& object, std::string_view path);

// Writes a JSON array one member at a time, each out as soon as it is written,
// so that thousands of files never sit in memory together.
class JsonArrayWriter {
 public:
  explicit JsonArrayWriter(BatchedOutput& out) : out_(out) {}
  // `write` writes one value (an object per file) through the writer it is given.
  void add(const std::function<void(JsonWriter&)>& write);
  // Closes the array (an empty one as "[]") and ends the line.
  void finish();

 private:
  BatchedOutput& out_;
  bool any_ = false;
};

}  // namespace qh::cli
