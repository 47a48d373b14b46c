/*
 * Parses each package and prints the entries of its file table, either as one JSON array or as
 * indented lines. The file loop gets two lambdas: the first turns a file into an optional package,
 * the second prints that result and decides whether the file counts as read. Both the JSON object
 * and the message on err take their reason from tableError, and so does the exit status, so the
 * three agree.
 */
#include "cli/list_command.h"

#include "cli/file_label.h"
#include "cli/file_loop.h"
#include "cli/json_output.h"
#include "cli/text_display.h"
#include "package/package_reader.h"
#include "platform/codepage/gbk.h"

#include <iomanip>
#include <optional>

namespace qh::cli {

namespace {

// Why the table is not listed, if it is not.
std::optional<std::string> tableError(const std::optional<package::Package>& p, const std::optional<std::string>& error) {
  // The order decides which reason wins: the loop's error, then a missing package, then the
  // package's own problems.
  if (error) return error;
  if (!p) return "the file table cannot be read";
  // Both must hold, so a file without the signature is reported even when its table was read.
  if (p->signature && p->tableRead) return std::nullopt;
  return p->problems.empty() ? "the file table cannot be read" : package::describe(p->problems.front(), p->entries);
}

Json jsonFor(const std::string& path, const std::optional<package::Package>& p, const std::optional<std::string>& error) {
  Json object = Json::object();
  putFile(object, path);
  // Stays an empty array when nothing was read, so the member is present in failed files' objects
  // too.
  Json entries = Json::array();
  if (p && !error) {
    for (const package::Entry& e : p->entries) {
      entries.push_back(Json{{"name", gbk::gbkToUtf8(e.name, false)},
                             {"nameRaw", hexOf(e.name)},
                             {"offset", e.offset},
                             {"size", e.size},
                             {"inflatedSize", e.trailerSize ? Json(*e.trailerSize) : Json(nullptr)},
                             {"gzip", e.gzip}});
    }
  }
  object["entries"] = std::move(entries);
  if (const auto why = tableError(p, error)) object["error"] = *why;
  return object;
}

void printPlain(const std::string& path, const std::optional<package::Package>& p,
                const std::optional<std::string>& error, std::ostream& out) {
  out << fileForTerminal(path) << '\n';
  // The name line is printed even then. A package whose table has a problem still gets the entries
  // it holds listed, and the reason follows on err.
  if (!p || error) return;
  for (const package::Entry& e : p->entries) {
    out << "  " << std::left << std::setw(24) << forTerminal(e.name, "") << std::right << " offset " << std::setw(10)
        << e.offset << "  size " << std::setw(10) << e.size;
    if (!e.gzip) {
      out << "  stored\n";
    } else if (e.trailerSize) {
      out << "  gzip, inflates to " << *e.trailerSize << '\n';
    } else {
      out << "  gzip\n";
    }
  }
}

}  // namespace

int runList(const std::vector<std::string>& files, bool json, std::ostream& out, std::ostream& err) {
  JsonArrayPrinter array(out);
  // Declared outside the loop so that one buffer serves the sources of all files.
  qh::os::PageBuffer headBuffer;
  const bool allRead = forEachFile<std::optional<package::Package>>(
      files, FileUse::read,
      [&](os::HeaderFile& file, std::optional<package::Package>& p) {
        package::FileSource source(file, headBuffer);
        p = package::readPackage(source);
      },
      [&](const std::string& path, const std::optional<package::Package>& p, const std::optional<std::string>& error) {
        if (json) {
          array.add(jsonFor(path, p, error));
        } else {
          printPlain(path, p, error, out);
        }
        // In JSON mode the reason appears twice, in the object and on err.
        const auto why = tableError(p, error);
        if (why) {
          out.flush();  // what was printed for this file comes first
          err << "quillhaven-cli: " << fileForTerminal(path) << ": " << *why << '\n';
        }
        return !why;
      });
  if (json) array.finish();
  out.flush();
  return allRead ? 0 : 1;
}

}  // namespace qh::cli
