#pragma once
// Small helpers shared by the fault tests.

#include "header/header_layout.h"

#include <string>
#include <vector>

namespace qh::test {

// Header values that differ from zero bytes in every place they are written to.
qh::header::MrpHeaderFields sampleFields();

// `size` bytes of a pattern that differs for each `seed`.
std::string patternBytes(std::size_t size, unsigned seed);

}  // namespace qh::test
