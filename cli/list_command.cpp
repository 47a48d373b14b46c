#include "cli/list_command.h"

#include "cli/error_text.h"
#include "cli/file_label.h"
#include "cli/text_display.h"
#include "platform/os/header_file.h"
#include "package/package_reader.h"
#include "platform/codepage/gbk.h"

#include <exception>
#include <iomanip>
#include <optional>

namespace qh::cli {

namespace {

struct FileList {
  std::optional<package::Package> package;
  std::string error;  // why the table is not listed
};

FileList listFile(const std::string& path) {
  FileList result;
  try {
    mrp::HeaderFile file(path, mrp::FileAccess::ReadOnly, mrp::FileLock::Shared);
    package::FileSource source(file);
    package::Package p = package::readPackage(source);
    file.close();
    if (!p.signature || !p.tableRead) {
      result.error = p.problems.empty() ? "the file table cannot be read" : p.problems.front();
    }
    result.package = std::move(p);
  } catch (const std::exception& e) {
    result.error = describe(e);
  }
  return result;
}

nlohmann::ordered_json entryJson(const package::Entry& e) {
  nlohmann::ordered_json o;
  o["name"] = gbk::gbkToUtf8(e.name, false);
  o["nameRaw"] = lowerHex(e.name);
  o["offset"] = e.offset;
  o["size"] = e.size;
  o["inflatedSize"] = e.trailerSize ? nlohmann::ordered_json(*e.trailerSize) : nlohmann::ordered_json(nullptr);
  o["gzip"] = e.gzip;
  return o;
}

void printPlain(const std::string& path, const FileList& list, std::ostream& out) {
  out << fileForTerminal(path) << '\n';
  if (!list.package) return;
  for (const package::Entry& e : list.package->entries) {
    out << "  " << std::left << std::setw(24) << forTerminal(e.name, "") << std::right << " offset " << std::setw(10)
        << e.offset << "  size " << std::setw(10) << e.size;
    if (e.gzip) {
      out << "  gzip";
      if (e.trailerSize) out << ", inflates to " << *e.trailerSize;
    } else {
      out << "  stored";
    }
    out << '\n';
  }
}

}  // namespace

int runList(const std::vector<std::string>& files, bool json, std::ostream& out, std::ostream& err) {
  bool allRead = true;
  JsonArrayWriter all(out);
  for (const std::string& path : files) {
    const FileList list = listFile(path);
    const bool failed = !list.error.empty();
    allRead &= !failed;
    if (json) {
      nlohmann::ordered_json o;
      putFile(o, path);
      nlohmann::ordered_json entries = nlohmann::ordered_json::array();
      if (list.package) {
        for (const package::Entry& e : list.package->entries) entries.push_back(entryJson(e));
      }
      o["entries"] = std::move(entries);
      if (failed) o["error"] = list.error;
      all.add(std::move(o));
    } else {
      printPlain(path, list, out);
    }
    if (failed) {
      out.flush();  // what was printed for this file comes first
      err << "quillhaven-cli: " << fileForTerminal(path) << ": " << list.error << '\n';
    }
  }
  if (json) all.finish();
  out.flush();
  return allRead ? 0 : 1;
}

}  // namespace qh::cli
