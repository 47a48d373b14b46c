#include "cli/error_text.h"

#include "cli/file_label.h"
#include "platform/os/errors.h"
#include "platform/os/header_file.h"
#include "platform/os/output_folder.h"

#include <cerrno>

namespace qh::cli {

std::string describe(const std::exception& e) {
  // The name inside comes from the user or a package: escaped for the terminal.
  if (const auto* folder = dynamic_cast<const qh::os::OutputFolderError*>(&e)) {
    return folder->action() + " " + fileForTerminal(folder->subject()) + ": " + folder->reason();
  }
  if (dynamic_cast<const qh::os::FolderNotFileError*>(&e)) return std::string(e.what()) + " (a folder, not a file)";
  const auto* io = dynamic_cast<const qh::os::IoError*>(&e);
  if (!io) return e.what();
  switch (io->code()) {
#ifdef _WIN32
    // Windows codes pass through: ERROR_NOT_SUPPORTED is what the open says of a device.
    case 50: return std::string(e.what()) + " (a device, not a regular file)";
#else
    case ESPIPE: return std::string(e.what()) + " (a pipe or socket, not a regular file)";
    case ENODEV: return std::string(e.what()) + " (a device, not a regular file)";
#endif
    case qh::os::iocode::kSharingViolation: return std::string(e.what()) + " (locked by another program)";
    default: return e.what();
  }
}

}  // namespace qh::cli
