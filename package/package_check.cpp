/*
 * Builds the report on one package by going over it in stages. What readPackage finds seeds the
 * problem list, then the CRC, the two mirrored header values and a trial inflation of gzip entries
 * add to it in that order. Without the signature the later stages are skipped and their optional
 * fields stay empty.
 */
#include "package/package_check.h"

#include "package/entry_inflate.h"
#include "package/package_layout.h"
#include "platform/codepage/gbk.h"

namespace qh::package {

namespace {
constexpr std::uint64_t kAppId = 68, kVersion = 72, kAppIdMirror = 192, kVersionMirror = 196;

// Out of line: it runs only for a package with a problem.
[[gnu::noinline]] std::string mirrorProblem(std::string_view head, std::uint64_t value, std::uint64_t mirror,
                                            const char* what) {
  // Both copies are printed as signed numbers, so stored bytes FF FF FF FF read as -1.
  return std::string("the ") + what + " at " + std::to_string(value) + " is " +
         std::to_string(static_cast<std::int32_t>(le32(head, value))) + ", its big-endian copy at " +
         std::to_string(mirror) + " (which the phone reads) is " +
         std::to_string(static_cast<std::int32_t>(be32(head, mirror)));
}

void checkMirror(std::string_view head, std::uint64_t value, std::uint64_t mirror, const char* what,
                 std::optional<bool>& equal, std::vector<std::string>& problems) {
  // Neither le32 nor be32 checks bounds, so the caller must make sure `head` reaches four bytes
  // past `mirror`. `equal` is set either way; left empty it means the values were not compared.
  equal = le32(head, value) == be32(head, mirror);
  if (!*equal) problems.push_back(mirrorProblem(head, value, mirror, what));
}
}  // namespace

CheckReport checkPackage(ByteSource& source) {
  CheckReport report;
  report.package = readPackage(source);
  report.problems = report.package.problems;
  if (!report.package.signature) return report;

  std::string scratch;
  const std::string_view head = source.view(0, kHeaderLength, scratch);
  if (head.size() >= kCrcField + 4) {
    report.storedCrc = le32(head, kCrcField);
    report.computedCrc = computeCrc(source);
    report.crc = crcState(*report.storedCrc, *report.computedCrc);
    if (*report.crc == CrcState::stale) {
      report.problems.push_back("the CRC at 84 is " + crcHex(*report.storedCrc) + ", the file's is " +
                                crcHex(*report.computedCrc) + " (stale; fix-crc stores it)");
    } else if (*report.crc == CrcState::zero) {
      report.problems.push_back("the CRC at 84 is zero, the file's is " + crcHex(*report.computedCrc) +
                                " (fix-crc stores it)");
    }
  }
  // The version's copy ends last, at 200, so this one test covers all four reads.
  if (head.size() >= kVersionMirror + 4) {
    checkMirror(head, kAppId, kAppIdMirror, "App ID", report.appIdMirrorEqual, report.problems);
    checkMirror(head, kVersion, kVersionMirror, "version", report.versionMirrorEqual, report.problems);
  }
  if (head.size() > kPlatformField) report.platform = static_cast<unsigned char>(head[kPlatformField]);

  for (std::size_t i = 0; i < report.package.entries.size(); ++i) {
    const Entry& entry = report.package.entries[i];
    // An entry with a problem of its own is already in the list and is not inflated.
    if (!entry.gzip || !entry.trailerSize || !entry.problems.empty()) continue;
    // The inflated bytes are dropped, as only the outcome counts.
    const InflateOutcome outcome = inflateEntry(source, entry, [](const char*, std::size_t) {});
    if (!outcome.ok) {
      report.problems.push_back("entry " + std::to_string(i + 1) + " \"" + gbk::gbkNameForDisplay(entry.name) +
                                "\": " + outcome.problem);
    }
  }
  return report;
}

}  // namespace qh::package
