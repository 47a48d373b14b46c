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
  // The value given for each member (indexed by qh::header::Member), as typed: UTF-8.
  std::array<std::optional<std::string>, 7> given;
  // Cut texts longer than their field on a character boundary instead of refusing them.
  bool truncate = false;
  // Write into files that do not start with "MRPG" too.
  bool force = false;
  // Store the package CRC at 84, computed over the file as it will be.
  bool updateCrc = false;

  bool anyGiven() const {
    for (const auto& value : given) {
      if (value) return true;
    }
    return false;
  }
};

// The given values ready for the file: texts in GBK within their width, numbers
// valid by the number rule. Every problem is listed, naming its option.
struct PreparedValues {
  std::array<std::optional<std::string>, 7> bytes;
  std::vector<std::string> errors;
};

PreparedValues prepareValues(const SetRequest& request);

// Checks every value first; nothing is written unless all are good. Each file is
// changed under an exclusive lock with one positioned write of exactly the given
// values' places (and the CRC with updateCrc). Returns 0 when every file was changed, 1 otherwise.
int runSet(const std::vector<std::string>& files, const SetRequest& request, std::ostream& err);

}  // namespace qh::cli
