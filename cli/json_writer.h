#pragma once
// JSON written straight into a string, laid out byte for byte as nlohmann's
// dump(2) lays out the same document (strings that are not UTF-8 get U+FFFD).
// The commands print one object per file; building a document of nodes for each
// took most of their time over thousands of small files. The string holds
// exactly the text once the writer is finished (finish() or its end).

#include "cli/text_buffer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qh::cli {

// A member name known before the writing starts, quoted (and escaped) once with
// its ": ": the commands write the same dozen names for every file, and checking
// and quoting each again cost as much as the rest of the object.
class JsonName {
 public:
  explicit JsonName(std::string_view name);
  std::string_view text() const { return text_; }

 private:
  std::string text_;
};

class JsonWriter {
 public:
  // Writes after what `out` holds. `depth` is the nesting the first value starts
  // at, for a value written inside an array that is written elsewhere.
  explicit JsonWriter(std::string& out, int depth = 0) : text_(out), depth_(depth) {}

  // `out` holds exactly the text written so far; writing may go on afterwards.
  void finish() { text_.finish(); }

  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  // The name of the next member of the object being written.
  void key(std::string_view name);
  void key(const JsonName& name);

  void string(std::string_view text);
  // The bytes as a string of lower-case hexadecimal digits.
  void hexString(std::string_view bytes);
  void number(std::uint64_t value);
  void boolean(bool value);
  void null();
  // Text that is already JSON (punctuation between values written elsewhere).
  void raw(std::string_view text) { text_.append(text); }

 private:
  void beforeValue();
  // Marks a member of the innermost container and gives what goes before it: the
  // comma after the previous member, if any, the line break and the indentation
  // (built in `deeper` past the depths the break text holds).
  std::string_view startMember(std::string& deeper);
  // The same, written.
  void nextMember();
  void open(char bracket);
  void close(char bracket);
  void newLine(int depth);
  void quoted(std::string_view text);
  void quotedWithEscapes(std::string_view text);

  // Whether the innermost open container has a member yet.
  bool hasMember() const { return (any_ >> (open_ - 1) & 1u) != 0; }
  void markMember() { any_ |= std::uint64_t{1} << (open_ - 1); }

  TextBuffer text_;
  int depth_;
  // Per open container, one bit: whether it has a member yet. Our documents nest
  // a few levels; a vector here cost an allocation per file written.
  std::uint64_t any_ = 0;
  int open_ = 0;
  bool afterKey_ = false;
};

}  // namespace qh::cli
