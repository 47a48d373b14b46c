#include "cli/check_command.h"

#include "cli/error_text.h"
#include "cli/file_label.h"
#include "platform/os/header_file.h"
#include "package/package_check.h"
#include "package/package_layout.h"

#include <exception>
#include <optional>

namespace qh::cli {

namespace {

struct FileCheck {
  std::optional<package::CheckReport> report;
  std::string openError;  // when the file could not be read
  bool ok() const { return report ? report->ok() : false; }
};

FileCheck checkFile(const std::string& path) {
  FileCheck result;
  try {
    mrp::HeaderFile file(path, mrp::FileAccess::ReadOnly, mrp::FileLock::Shared);
    package::FileSource source(file);
    result.report = package::checkPackage(source);
    file.close();
  } catch (const std::exception& e) {
    result.report.reset();
    result.openError = describe(e);
  }
  return result;
}

template <typename T>
nlohmann::ordered_json orNull(const std::optional<T>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json toJson(const std::string& path, const FileCheck& check) {
  nlohmann::ordered_json o;
  putFile(o, path);
  o["ok"] = check.ok();
  if (!check.report) {
    for (const char* key : {"crc", "mirrors", "size", "platform", "entries"}) o[key] = nullptr;
    o["problems"] = nlohmann::ordered_json::array({check.openError});
    return o;
  }
  const package::CheckReport& r = *check.report;
  if (r.crc) {
    o["crc"] = {{"stored", package::crcHex(*r.storedCrc)},
                {"computed", package::crcHex(*r.computedCrc)},
                {"state", package::crcStateName(*r.crc)}};
  } else {
    o["crc"] = nullptr;
  }
  if (r.appIdMirrorEqual) {
    o["mirrors"] = {{"appId", *r.appIdMirrorEqual}, {"version", *r.versionMirrorEqual}};
  } else {
    o["mirrors"] = nullptr;
  }
  o["size"] = {{"field", r.package.signature && r.package.actualSize >= package::kHeaderLength ? nlohmann::ordered_json(r.package.sizeField)
                                                                           : nlohmann::ordered_json(nullptr)},
               {"actual", r.package.actualSize}};
  o["platform"] = r.platform ? nlohmann::ordered_json(package::platformName(*r.platform)) : nlohmann::ordered_json(nullptr);
  o["entries"] = r.package.signature ? nlohmann::ordered_json(r.package.entries.size()) : nlohmann::ordered_json(nullptr);
  o["problems"] = r.problems;
  return o;
}

void printPlain(const std::string& path, const FileCheck& check, std::ostream& out) {
  out << fileForTerminal(path) << ": " << (check.ok() ? "ok" : "NOT ok") << '\n';
  if (check.report && check.report->package.signature) {
    const package::CheckReport& r = *check.report;
    out << "  size " << r.package.actualSize << " bytes";
    if (r.crc) out << ", CRC " << package::crcStateName(*r.crc) << " (stored " << package::crcHex(*r.storedCrc)
                   << ", computed " << package::crcHex(*r.computedCrc) << ")";
    if (r.platform) out << ", platform " << package::platformName(*r.platform);
    out << ", " << r.package.entries.size() << (r.package.entries.size() == 1 ? " entry" : " entries") << '\n';
  }
  const std::vector<std::string> problems =
      check.report ? check.report->problems : std::vector<std::string>{check.openError};
  for (const std::string& p : problems) out << "  - " << fileForTerminal(p) << '\n';
}

}  // namespace

int runCheck(const std::vector<std::string>& files, bool json, std::ostream& out, std::ostream& err) {
  bool allOk = true;
  JsonArrayWriter all(out);
  for (const std::string& path : files) {
    const FileCheck check = checkFile(path);
    allOk &= check.ok();
    if (json) {
      all.add(toJson(path, check));
    } else {
      printPlain(path, check, out);
    }
    if (!check.report) {
      out.flush();  // what was printed for this file comes first
      err << "quillhaven-cli: " << fileForTerminal(path) << ": " << check.openError << '\n';
    }
  }
  if (json) all.finish();
  out.flush();
  return allOk ? 0 : 1;
}

}  // namespace qh::cli
