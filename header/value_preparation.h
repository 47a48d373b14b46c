#pragma once
// A value given as text (UTF-8) made ready for its header place, the one rule
// for every writer that takes values from a user: a text in GBK within its field
// (a description's line breaks as CR LF), a number by the number rule. What is
// wrong is told as data, so each caller words it in its own language.

#include <cstddef>
#include <optional>
#include <string>

#include "header/header_layout.h"

namespace qh::header {

struct ValueProblem {
  enum class Kind { notUtf8, notGbk, tooLong, notNumber };
  Kind kind = Kind::notUtf8;
  std::string character;  // notGbk: the first such character, as "'X' (U+XXXX)"
  std::size_t bytes = 0;  // tooLong: what the text takes in GBK
  std::size_t width = 0;  // tooLong: what the field holds
};

struct PreparedValue {
  std::optional<std::string> bytes;  // GBK for a text, the text itself for a number
  std::optional<ValueProblem> problem;
};

// The width of a text value's field; 0 for the two numbers.
std::size_t textFieldWidth(Member member);
bool isTextMember(Member member);

// `truncate` cuts a text longer than its field on a character boundary (never
// between the CR and LF of a line break) instead of refusing it.
PreparedValue prepareValue(Member member, const std::string& utf8, bool truncate);

}  // namespace qh::header
