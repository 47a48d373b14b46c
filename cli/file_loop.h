#pragma once
// The one walk over the files of show, check, list, set and fix-crc. Each file is
// opened (read-only under a shared lock to read, for writing under an exclusive
// one), worked on, closed and reported on; a file that fails does not stop the
// others. The commands differ only in their work and their report.

#include "cli/error_text.h"
#include "platform/os/header_file.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace qh::cli {

enum class FileUse { read, write };

// `work(file, result)` reads what the command needs and fills `result`; it may
// throw, and what it filled before stays. `report(path, result, error)` prints the
// outcome (`error`: why the file could not be opened, read or written) and returns
// whether the file counts as done. Returns whether every file did.
template <typename Result, typename Work, typename Report>
bool forEachFile(const std::vector<std::string>& files, FileUse use, Work&& work, Report&& report) {
  const bool reading = use == FileUse::read;
  const auto access = reading ? os::FileAccess::ReadOnly : os::FileAccess::ReadWrite;
  const auto lock = reading ? os::FileLock::Shared : os::FileLock::Exclusive;
  bool allDone = true;
  for (const std::string& path : files) {
    Result result{};
    std::optional<std::string> error;
    try {
      os::HeaderFile file(path, access, lock);
      work(file, result);
      file.close();
    } catch (const std::exception& e) {
      error = describe(e);
    }
    allDone &= report(path, result, error);
  }
  return allDone;
}

}  // namespace qh::cli
