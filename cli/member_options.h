#pragma once
// What the command line calls each header value: option, name, field width.

#include "header/header_layout.h"

#include <array>
#include <cstddef>

namespace qh::cli {

struct MemberInfo {
  qh::header::Member member;
  const char* option;  // "--display-name"
  const char* description;  // "display name": show's label, and for --help
  bool isText;
  std::size_t width;   // bytes of the text field; 0 for numbers
};

// The seven values in the order the window shows them.
const std::array<MemberInfo, 7>& memberInfos();
const MemberInfo& infoFor(qh::header::Member member);

}  // namespace qh::cli
