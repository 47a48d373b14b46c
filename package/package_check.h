#pragma once
// Everything `check` looks at in one package.

#include "package/byte_source.h"
#include "package/package_crc.h"
#include "package/package_reader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qh::package {

struct CheckReport {
  Package package;
  std::optional<std::uint32_t> storedCrc, computedCrc;  // not for a file that is no package
  std::optional<CrcState> crc;
  std::optional<bool> appIdMirrorEqual, versionMirrorEqual;
  std::optional<unsigned> platform;
  std::vector<std::string> problems;  // the package's, then one per CRC, mirror and entry fault

  bool ok() const { return problems.empty(); }
};

CheckReport checkPackage(ByteSource& source);

}  // namespace qh::package
