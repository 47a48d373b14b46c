#pragma once
// quillhaven-cli set: changes the given values of each file, nothing else.

#include "header/header_layout.h"

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qh::cli {

struct SetRequest {
  // The value given for each member (indexed by mrp::Member), as typed: UTF-8.
  std::array<std::optional<std::string>, 7> given;
  // Cut texts longer than their field on a character boundary instead of refusing them.
  bool truncate = false;

  bool anyGiven() const;
};

// The given values ready for the file: texts in GBK within their width, numbers
// valid by the number rule. Every problem is listed, naming its option.
struct PreparedValues {
  std::array<std::optional<std::string>, 7> bytes;
  std::vector<std::string> errors;
};

PreparedValues prepareValues(const SetRequest& request);

// Checks every value first; a file is written only if all values are good and
// all seven of its values could be read. Returns 0 when every file was changed, 1 otherwise.
int runSet(const std::vector<std::string>& files, const SetRequest& request, std::ostream& err);

}  // namespace qh::cli
