/*
 * Recomputes the CRC of each file and writes it only where it differs from the stored one. fixOne
 * does the work and records in a CrcFix how far it came; reportFix turns that record and any error
 * into one line, on out for success and on err otherwise.
 */
#include "cli/fix_crc_command.h"

#include "cli/file_label.h"
#include "cli/file_loop.h"
#include "header/place_writes.h"
#include "package/package_crc.h"
#include "package/package_layout.h"

namespace qh::cli {

namespace {

struct CrcFix {
  enum class Refusal { none, notPackage, tooShort } refusal = Refusal::none;
  std::uint32_t stored = 0, computed = 0;
  bool written = false;
};

void fixOne(os::HeaderFile& file, bool force, CrcFix& fix) {
  package::FileSource source(file);
  // force skips just this test; the length test below holds in either case.
  if (!force && source.read(0, package::kSignature.size()) != package::kSignature) {
    fix.refusal = CrcFix::Refusal::notPackage;
    return;
  }
  // The field takes four bytes, so the file must reach at least four past its start.
  if (source.size() < package::kCrcField + 4) {
    fix.refusal = CrcFix::Refusal::tooShort;
    return;
  }
  fix.stored = package::storedCrc(source);
  fix.computed = package::computeCrc(source);
  // Leaves written false, which reportFix shows as "already stored" and counts as success.
  if (fix.stored == fix.computed) return;
  qh::header::writeInOnePiece(file, {{package::kCrcField, package::crcBytes(fix.computed)}});
  // Set after the write has returned, so that an error from closing can still be reported with the
  // note that the CRC is in the file.
  fix.written = true;
}

bool reportFix(const std::string& path, const CrcFix& fix, const std::optional<std::string>& error, std::ostream& out,
               std::ostream& err) {
  const std::string name = fileForTerminal(path);
  // Refusals come before the error: the file was left alone even if closing it then failed.
  if (fix.refusal == CrcFix::Refusal::notPackage) {
    err << "quillhaven-cli: " << name
        << ": not an MRP package (it does not start with \"MRPG\"; --force writes anyway) (file left unchanged)\n";
    return false;
  }
  if (fix.refusal == CrcFix::Refusal::tooShort) {
    err << "quillhaven-cli: " << name << ": too short to hold a CRC at 84 (file left unchanged)\n";
    return false;
  }
  if (error) {
    err << "quillhaven-cli: " << name << ": " << *error << (fix.written ? " (the CRC is written)" : "") << '\n';
    return false;
  }
  if (fix.written) {
    out << name << ": CRC " << package::crcHex(fix.computed) << " stored (was " << package::crcHex(fix.stored) << ")\n";
  } else {
    out << name << ": CRC " << package::crcHex(fix.computed) << " already stored\n";
  }
  return true;
}

}  // namespace

int runFixCrc(const std::vector<std::string>& files, bool force, std::ostream& out, std::ostream& err) {
  const bool allFixed = forEachFile<CrcFix>(
      files, FileUse::write, [&](os::HeaderFile& file, CrcFix& fix) { fixOne(file, force, fix); },
      [&](const std::string& path, const CrcFix& fix, const std::optional<std::string>& error) {
        return reportFix(path, fix, error, out, err);
      });
  out.flush();
  return allFixed ? 0 : 1;
}

}  // namespace qh::cli
