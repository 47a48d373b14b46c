#include "cli/fix_crc_command.h"

#include "cli/error_text.h"
#include "cli/file_label.h"
#include "platform/os/header_file.h"
#include "header/place_writes.h"
#include "package/package_crc.h"
#include "package/package_layout.h"

#include <exception>

namespace qh::cli {

namespace {

bool fixOne(const std::string& path, bool force, std::ostream& out, std::ostream& err) {
  const std::string name = fileForTerminal(path);
  try {
    qh::os::HeaderFile file(path, qh::os::FileAccess::ReadWrite, qh::os::FileLock::Exclusive);
    package::FileSource source(file);
    if (!force && source.read(0, package::kSignature.size()) != package::kSignature) {
      err << "quillhaven-cli: " << name
          << ": not an MRP package (it does not start with \"MRPG\"; --force writes anyway) (file left unchanged)\n";
      return false;
    }
    if (source.size() < package::kCrcField + 4) {
      err << "quillhaven-cli: " << name << ": too short to hold a CRC at 84 (file left unchanged)\n";
      return false;
    }
    const std::uint32_t stored = package::storedCrc(source);
    const std::uint32_t computed = package::computeCrc(source);
    if (stored == computed) {
      out << name << ": CRC " << package::crcHex(computed) << " already stored\n";
    } else {
      qh::header::writeInOnePiece(file, {{package::kCrcField, package::crcBytes(computed)}});
      out << name << ": CRC " << package::crcHex(computed) << " stored (was " << package::crcHex(stored) << ")\n";
    }
    file.close();
  } catch (const std::exception& e) {
    err << "quillhaven-cli: " << name << ": " << describe(e) << '\n';
    return false;
  }
  return true;
}

}  // namespace

int runFixCrc(const std::vector<std::string>& files, bool force, std::ostream& out, std::ostream& err) {
  bool allFixed = true;
  for (const std::string& path : files) allFixed &= fixOne(path, force, out, err);
  out.flush();
  return allFixed ? 0 : 1;
}

}  // namespace qh::cli
