#include "cli/check_command.h"

#include "cli/error_text.h"
#include "cli/file_label.h"
#include "cli/files_read_ahead.h"
#include "cli/text_buffer.h"
#include "package/package_check.h"
#include "package/package_layout.h"

#include <charconv>
#include <exception>
#include <optional>
#include <string_view>

namespace qh::cli {

namespace {

struct FileCheck {
  std::optional<package::CheckReport> report;
  std::string openError;  // when the file could not be read
  bool ok() const { return report ? report->ok() : false; }
};

FileCheck checkFile(const char* path, const FilesReadAhead::Read& read) {
  FileCheck result;
  if (read.failed) {
    result.openError = read.error;
    return result;
  }
  try {
    result.report = withPackageBytes(path, read, [](package::ByteSource& source) { return package::checkPackage(source); });
  } catch (const std::exception& e) {
    result.report.reset();
    result.openError = describe(e);
  }
  return result;
}

void writeJson(JsonWriter& json, std::string_view path, const FileCheck& check) {
  json.beginObject();
  putFile(json, path);
  json.key("ok");
  json.boolean(check.ok());
  if (!check.report) {
    for (const char* key : {"crc", "mirrors", "size", "platform", "entries"}) {
      json.key(key);
      json.null();
    }
    json.key("problems");
    json.beginArray();
    json.string(check.openError);
    json.endArray();
    json.endObject();
    return;
  }
  const package::CheckReport& r = *check.report;
  json.key("crc");
  if (r.crc) {
    json.beginObject();
    json.key("stored");
    json.string(package::crcHex(*r.storedCrc));
    json.key("computed");
    json.string(package::crcHex(*r.computedCrc));
    json.key("state");
    json.string(package::crcStateName(*r.crc));
    json.endObject();
  } else {
    json.null();
  }
  json.key("mirrors");
  if (r.appIdMirrorEqual) {
    json.beginObject();
    json.key("appId");
    json.boolean(*r.appIdMirrorEqual);
    json.key("version");
    json.boolean(*r.versionMirrorEqual);
    json.endObject();
  } else {
    json.null();
  }
  json.key("size");
  json.beginObject();
  json.key("field");
  if (r.package.signature && r.package.actualSize >= package::kHeaderLength) {
    json.number(r.package.sizeField);
  } else {
    json.null();
  }
  json.key("actual");
  json.number(r.package.actualSize);
  json.endObject();
  json.key("platform");
  if (r.platform) {
    json.string(package::platformName(*r.platform));
  } else {
    json.null();
  }
  json.key("entries");
  if (r.package.signature) {
    json.number(r.package.entries.size());
  } else {
    json.null();
  }
  json.key("problems");
  json.beginArray();
  for (const std::string& p : r.problems) json.string(p);
  json.endArray();
  json.endObject();
}

void printPlain(std::string_view path, const FileCheck& check, BatchedOutput& out) {
  {
    TextBuffer text(out.text());
    appendFileForTerminal(text, path);
    text.append(check.ok() ? ": ok\n" : ": NOT ok\n");
    if (check.report && check.report->package.signature) {
      const package::CheckReport& r = *check.report;
      text.append("  size ");
      text.appendNumber(r.package.actualSize);
      text.append(" bytes");
      if (r.crc) {
        text.append(", CRC ");
        text.append(package::crcStateName(*r.crc));
        text.append(" (stored ");
        text.appendHex32(*r.storedCrc);
        text.append(", computed ");
        text.appendHex32(*r.computedCrc);
        text.append(')');
      }
      if (r.platform) {
        text.append(", platform ");
        text.append(package::platformName(*r.platform));
      }
      const std::size_t entries = r.package.entries.size();
      text.append(", ");
      text.appendNumber(entries);
      text.append(entries == 1 ? " entry\n" : " entries\n");
    }
    auto listProblem = [&](const std::string& p) {
      text.append("  - ");
      appendFileForTerminal(text, p);
      text.append('\n');
    };
    if (check.report) {
      for (const std::string& p : check.report->problems) listProblem(p);
    } else {
      listProblem(check.openError);
    }
  }
  out.gathered();
}

}  // namespace

int runCheck(const FilePaths& files, bool json, std::ostream& out, std::ostream& err) {
  bool allOk = true;
  BatchedOutput output(out);
  JsonArrayWriter all(output);
  FilesReadAhead reads(files, package::FileSource::kHeadSize);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const char* path = files[i];
    const FileCheck check = checkFile(path, reads.at(i));
    allOk &= check.ok();
    if (json) {
      all.add([&](JsonWriter& json) { writeJson(json, path, check); });
    } else {
      printPlain(path, check, output);
    }
    if (!check.report) {
      output.flush();  // what was printed for this file comes first
      err << "quillhaven-cli: " << fileForTerminal(path) << ": " << check.openError << '\n';
    }
  }
  if (json) all.finish();
  output.flush();
  return allOk ? 0 : 1;
}

}  // namespace qh::cli
