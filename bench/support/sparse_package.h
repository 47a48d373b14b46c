#pragma once
// A sparse file of `size` bytes with a header of real values at its start,
// and "MRPG" at 0 when `signed_` (a package the window checks the CRC of).
// For benchmarks only: any failure ends the program.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "header/header_access.h"

namespace qh::bench {

inline void writeSparsePackage(const std::string& path, std::uint64_t size, bool signed_) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0) std::abort();
  if (signed_ && ::pwrite(fd, "MRPG", 4, 0) != 4) std::abort();
  ::close(fd);
  qh::header::MrpHeaderFields fields;
  fields.displayName = "Bench";
  fields.internalName = "bench.mrp";
  fields.code = "CODE";
  fields.appId = "203103";
  fields.version = "258";
  fields.author = "Maker";
  fields.description = "About it";
  qh::header::WriteHeaderFields(path, fields);
}

}  // namespace qh::bench
