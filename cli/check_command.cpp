/*
 * Checks the given files one after another and reports each as plain lines or as a member of one
 * JSON array. The work step fills an optional report; the report step prints it, or the error in
 * place of its findings when there is one. One head buffer, one inflater and one array printer
 * serve the whole run. The exit code is 0 when no file failed, which includes an empty list.
 */
#include "cli/check_command.h"

#include "cli/file_label.h"
#include "cli/file_loop.h"
#include "cli/json_output.h"
#include "package/package_layout.h"

#include <optional>

namespace qh::cli {

namespace {

using package::CheckReport;

std::vector<std::string> problemTexts(const CheckReport& report) {
  std::vector<std::string> texts;
  for (const package::Problem& p : report.problems) texts.push_back(package::describe(p, report.package.entries));
  return texts;
}

Json jsonFor(const std::string& path, const std::optional<CheckReport>& report, const std::optional<std::string>& error) {
  Json object = Json::object();
  putFile(object, path);
  // An error can come with a filled report, when closing the file fails after the check, so both
  // are tested.
  object["ok"] = report && !error && report->ok();
  if (!report || error) {
    // The same keys in the same order as for a checked file, so that a consumer finds each of them
    // whatever happened.
    for (const char* key : {"crc", "mirrors", "size", "platform", "entries"}) object[key] = nullptr;
    object["problems"] = Json::array({error.value_or("")});
    return object;
  }
  const CheckReport& r = *report;
  // The two values are read on the strength of the state alone: a report with crc set must hold
  // both.
  object["crc"] = r.crc ? Json{{"stored", package::crcHex(*r.storedCrc)},
                               {"computed", package::crcHex(*r.computedCrc)},
                               {"state", package::crcStateName(*r.crc)}}
                        : Json(nullptr);
  object["mirrors"] = r.appIdMirrorEqual ? Json{{"appId", *r.appIdMirrorEqual}, {"version", *r.versionMirrorEqual}}
                                         : Json(nullptr);
  // A file shorter than the header gives null for the field but still its actual size.
  const bool sizeFieldRead = r.package.signature && r.package.actualSize >= package::kHeaderLength;
  object["size"] = Json{{"field", sizeFieldRead ? Json(r.package.sizeField) : Json(nullptr)},
                        {"actual", r.package.actualSize}};
  object["platform"] = r.platform ? Json(package::platformName(*r.platform)) : Json(nullptr);
  // Null means that the signature is missing; 0 is a package whose entry list is empty.
  object["entries"] = r.package.signature ? Json(r.package.entries.size()) : Json(nullptr);
  object["problems"] = problemTexts(r);
  return object;
}

void printPlain(const std::string& path, const std::optional<CheckReport>& report,
                const std::optional<std::string>& error, std::ostream& out) {
  const bool ok = report && !error && report->ok();
  out << fileForTerminal(path) << (ok ? ": ok\n" : ": NOT ok\n");
  if (!report || error) {
    out << "  - " << fileForTerminal(error.value_or("")) << '\n';
    return;
  }
  const CheckReport& r = *report;
  if (r.package.signature) {
    out << "  size " << r.package.actualSize << " bytes";
    if (r.crc) {
      out << ", CRC " << package::crcStateName(*r.crc) << " (stored " << package::crcHex(*r.storedCrc)
          << ", computed " << package::crcHex(*r.computedCrc) << ')';
    }
    if (r.platform) out << ", platform " << package::platformName(*r.platform);
    const std::size_t entries = r.package.entries.size();
    out << ", " << entries << (entries == 1 ? " entry\n" : " entries\n");
  }
  for (const std::string& p : problemTexts(r)) out << "  - " << fileForTerminal(p) << '\n';
}

}  // namespace

int runCheck(const std::vector<std::string>& files, package::CheckDepth depth, bool json, std::ostream& out,
             std::ostream& err) {
  // Prints nothing until add or finish is called, so it does no harm in plain mode.
  JsonArrayPrinter array(out);
  qh::os::PageBuffer headBuffer;
  package::EntryInflater inflater;
  const bool allOk = forEachFile<std::optional<CheckReport>>(
      files, FileUse::read,
      [&](os::HeaderFile& file, std::optional<CheckReport>& report) {
        package::FileSource source(file, headBuffer);
        // Assigned only once the check returns: if it throws, the report stays empty.
        report = package::checkPackage(source, depth, inflater);
      },
      [&](const std::string& path, const std::optional<CheckReport>& report, const std::optional<std::string>& error) {
        if (json) {
          array.add(jsonFor(path, report, error));
        } else {
          printPlain(path, report, error, out);
        }
        if (error) {
          out.flush();  // what was printed for this file comes first
          err << "quillhaven-cli: " << fileForTerminal(path) << ": " << *error << '\n';
        }
        return report && !error && report->ok();
      });
  if (json) array.finish();
  out.flush();
  return allOk ? 0 : 1;
}

}  // namespace qh::cli
