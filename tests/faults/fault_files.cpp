/*
 * Builds the values and byte patterns that the fault tests save, the same on every run.
 */
#include "tests/faults/fault_files.h"

namespace qh::test {

qh::header::MrpHeaderFields sampleFields() {
  qh::header::MrpHeaderFields f;
  f.displayName = "Display";
  f.internalName = "inner.mrp";
  f.code = "CODE";
  f.appId = "203103";
  f.version = "7";
  f.author = "author";
  f.description = "description";
  return f;
}

std::string patternBytes(std::size_t size, unsigned seed) {
  std::string out(size, '\0');
  // i * 31 repeats every 256 bytes; i >> 9 shifts it: for seed 1, byte 0 is 77, byte 512 is 78.
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>(seed * 77 + i * 31 + (i >> 9));
  return out;
}

}  // namespace qh::test
