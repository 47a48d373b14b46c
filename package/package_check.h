#pragma once
// Everything `check` looks at in one package.

#include "package/byte_source.h"
#include "package/entry_inflate.h"
#include "package/package_crc.h"
#include "package/package_problem.h"
#include "package/package_reader.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qh::package {

struct CheckReport {
  Package package;
  std::optional<std::uint32_t> storedCrc, computedCrc;  // not for a file that is no package
  std::optional<CrcState> crc;
  std::optional<bool> appIdMirrorEqual, versionMirrorEqual;
  std::optional<unsigned> platform;
  std::vector<Problem> problems;  // the package's, then one per CRC, mirror and entry fault

  bool ok() const { return problems.empty(); }
};

// quick: the header, the table, the sizes and the CRC; thorough: also every gzip
// entry inflated and checked against its trailer.
enum class CheckDepth { quick, thorough };

// `inflater` is the caller's, kept from package to package.
CheckReport checkPackage(ByteSource& source, CheckDepth depth, EntryInflater& inflater);

}  // namespace qh::package
