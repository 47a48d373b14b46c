#include "package/package_check.h"

#include "package/package_layout.h"

namespace qh::package {

namespace {
constexpr std::uint64_t kAppId = 68, kVersion = 72, kAppIdMirror = 192, kVersionMirror = 196;

void checkMirror(std::string_view head, std::uint64_t value, std::uint64_t mirror, ProblemCode code,
                 std::optional<bool>& equal, std::vector<Problem>& problems) {
  equal = le32(head, value) == be32(head, mirror);
  if (!*equal) {
    problems.push_back({code, std::nullopt, static_cast<std::int32_t>(le32(head, value)),
                        static_cast<std::int32_t>(be32(head, mirror)), {}});
  }
}
}  // namespace

CheckReport checkPackage(ByteSource& source, CheckDepth depth, EntryInflater& inflater) {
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
      report.problems.push_back({ProblemCode::crcStale, std::nullopt, *report.storedCrc, *report.computedCrc, {}});
    } else if (*report.crc == CrcState::zero) {
      report.problems.push_back({ProblemCode::crcZero, std::nullopt, *report.computedCrc, 0, {}});
    }
  }
  if (head.size() >= kVersionMirror + 4) {
    checkMirror(head, kAppId, kAppIdMirror, ProblemCode::appIdMirrorDiffers, report.appIdMirrorEqual, report.problems);
    checkMirror(head, kVersion, kVersionMirror, ProblemCode::versionMirrorDiffers, report.versionMirrorEqual,
                report.problems);
  }
  if (head.size() > kPlatformField) report.platform = static_cast<unsigned char>(head[kPlatformField]);
  if (depth == CheckDepth::quick) return report;

  for (std::size_t i = 0; i < report.package.entries.size(); ++i) {
    const Entry& entry = report.package.entries[i];
    if (!entry.gzip || !entry.trailerSize || !entry.sound) continue;
    InflateOutcome outcome = inflater.inflate(source, entry, [](const char*, std::size_t) {});
    if (!outcome.ok) {
      outcome.problem->entry = i;
      report.problems.push_back(*outcome.problem);
    }
  }
  return report;
}

}  // namespace qh::package
