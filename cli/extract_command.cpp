/*
 * Writes the chosen entries of one package into one folder and tells the outcome of each. The
 * package is read first, then names are resolved to entry indices, and only then is the output
 * folder set up. Extraction calls back once for each outcome, with lines for written files going
 * to out and complaints to err. A missing name or a refused entry does not stop the rest but makes
 * the exit code 1, while an exception ends the run.
 */
#include "cli/extract_command.h"

#include "cli/error_text.h"
#include "cli/file_label.h"
#include "platform/os/header_file.h"
#include "package/entry_extract.h"
#include "package/package_reader.h"
#include "platform/codepage/gbk.h"
#include "platform/os/output_folder.h"

#include <algorithm>
#include <exception>

namespace qh::cli {

// "games/Demo.MRP" gives "Demo". The ending is compared in lower case and removed only if
// something stands before it, so ".mrp" stays as it is. An empty result, "." or ".." becomes
// "package", since those would not name a folder of its own: "...mrp" leaves ".." and ends up
// there.
std::string defaultFolderFor(const std::string& packagePath) {
  std::string name = packagePath.substr(packagePath.find_last_of('/') + 1);
  if (name.size() > 4) {
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    if (extension == ".mrp") name.resize(name.size() - 4);
  }
  return name.empty() || name == "." || name == ".." ? "package" : name;
}

namespace {

// The CLI's words for why a name cannot be a file.
std::string reasonText(package::UnsafeName why) {
  switch (why) {
    // Falls out of the switch to the empty text, which callers take as "no objection".
    case package::UnsafeName::none: break;
    case package::UnsafeName::empty: return "it is empty";
    case package::UnsafeName::zeroByte: return "it holds a zero byte";
    case package::UnsafeName::slash: return "it holds \"/\"";
    case package::UnsafeName::backslash: return "it holds \"\\\"";
    case package::UnsafeName::dotDot: return "it holds \"..\"";
    case package::UnsafeName::folderItself: return "it names the folder itself";
    case package::UnsafeName::driveOrStream: return "it names a drive or stream (\":\")";
    case package::UnsafeName::notGbk: return "it is not GBK text";
  }
  return {};
}

}  // namespace

std::string unsafeNameReason(const std::string& name) { return reasonText(package::unsafeName(name)); }

int runExtract(const ExtractRequest& request, std::ostream& out, std::ostream& err) {
  const std::string packageName = fileForTerminal(request.file);
  auto complain = [&](const std::string& text) { err << "quillhaven-cli: " << packageName << ": " << text << '\n'; };
  try {
    qh::os::HeaderFile file(request.file, qh::os::FileAccess::ReadOnly, qh::os::FileLock::Shared);
    package::FileSource source(file);
    const package::Package package = package::readPackage(source);
    // Without a readable table there is nothing to choose from. Returning here comes before the
    // output folder is opened, so a bad package leaves no trace on disk.
    if (!package.signature || !package.tableRead) {
      complain(package.problems.empty() ? "the file table cannot be read"
                                        : package::describe(package.problems.front(), package.entries));
      complain("nothing extracted");
      return 1;
    }

    // Which entries: all, or those named (each name must be there).
    std::vector<std::size_t> chosen;
    bool ok = true;
    if (request.names.empty()) {
      for (std::size_t i = 0; i < package.entries.size(); ++i) chosen.push_back(i);
    } else {
      for (const std::string& wanted : request.names) {
        bool found = false;
        for (std::size_t i = 0; i < package.entries.size(); ++i) {
          // Stored names are converted to UTF-8 to match the command line. The search goes on
          // after a hit, so all entries sharing the name are chosen, in table order.
          if (gbk::gbkToUtf8(package.entries[i].name, false) == wanted) {
            chosen.push_back(i);
            found = true;
          }
        }
        if (!found) {
          // Only noted: the names that were found are still extracted.
          complain("no entry named \"" + fileForTerminal(wanted) + "\"");
          ok = false;
        }
      }
    }

    const std::string folderPath = request.folder ? *request.folder : defaultFolderFor(request.file);
    os::OutputFolder folder(folderPath);
    // The escaped form is for messages only; the folder itself is opened by the unescaped path.
    const std::string shownFolder = fileForTerminal(folderPath);
    using Result = package::EntryExtraction::Result;
    const package::ExtractOptions options{request.raw, request.force};
    package::extractEntries(source, package, chosen, folder, options, [&](const package::EntryExtraction& o) {
      const std::string label = package::entryLabel(o.index, package.entries[o.index]);
      const std::string target = shownFolder + "/" + fileForTerminal(o.fileName);
      switch (o.result) {
        case Result::written:
          out << target << " (" << o.bytes << " bytes" << (o.inflated ? ", inflated" : "") << ")\n";
          // Returns instead of breaking, because what follows the switch marks the run as failed.
          return;
        case Result::unsafeName:
          complain(label + " is not extracted: its name is unsafe (" + reasonText(o.unsafe) + ")");
          break;
        case Result::entryProblem:
        case Result::abandoned:
          complain(label + " is not extracted: " + (o.problem ? package::problemText(*o.problem, package.entries) : std::string()));
          break;
        case Result::sameNameWritten:
          complain(label + " is not extracted: an earlier entry of the same name was (kept)");
          break;
        case Result::exists:
          complain(target + " exists and is kept (--force replaces it)");
          break;
      }
      ok = false;
    });
    // Closed inside the try, so that an exception from it is reported and gives 1.
    file.close();
    out.flush();
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    // Lines for files already written come out before the error that ended the run.
    out.flush();
    complain(describe(e));
    return 1;
  }
}

}  // namespace qh::cli
