#include "cli/extract_command.h"

#include "cli/error_text.h"
#include "cli/file_label.h"
#include "platform/os/header_file.h"
#include "package/entry_inflate.h"
#include "package/package_reader.h"
#include "platform/codepage/gbk.h"
#include "platform/os/output_folder.h"

#include <algorithm>
#include <exception>
#include <set>

namespace qh::cli {

std::string defaultFolderFor(const std::string& packagePath) {
  std::string name = packagePath.substr(packagePath.find_last_of('/') + 1);
  if (name.size() > 4) {
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    if (extension == ".mrp") name.resize(name.size() - 4);
  }
  return name.empty() || name == "." || name == ".." ? "package" : name;
}

std::string unsafeNameReason(const std::string& name) {
  if (name.empty()) return "it is empty";
  if (name.find('\0') != std::string::npos) return "it holds a zero byte";
  if (name.find('/') != std::string::npos) return "it holds \"/\"";
  if (name.find('\\') != std::string::npos) return "it holds \"\\\"";
  if (name.find("..") != std::string::npos) return "it holds \"..\"";
  if (name == ".") return "it names the folder itself";
  // "C:name" and streams like "name:x" would leave the folder on Windows.
  if (name.find(':') != std::string::npos) return "it names a drive or stream (\":\")";
  return {};
}

namespace {

// The file name for an entry: its GBK name in UTF-8, or why there is none.
std::string fileNameFor(const package::Entry& entry, std::string& why) {
  // The reader keeps a zero inside the name; it must not vanish in the conversion.
  if (entry.name.find('\0') != std::string::npos) {
    why = "it holds a zero byte";
    return {};
  }
  const std::u16string text = gbk::decode(entry.name);
  for (char16_t c : text) {
    if (gbk::isRawByteCodePoint(c)) {
      why = "it is not GBK text";
      return {};
    }
  }
  const std::string utf8 = gbk::toUtf8(text);
  why = unsafeNameReason(utf8);
  return why.empty() ? utf8 : std::string{};
}

}  // namespace

int runExtract(const ExtractRequest& request, std::ostream& out, std::ostream& err) {
  const std::string packageName = fileForTerminal(request.file);
  auto complain = [&](const std::string& text) { err << "quillhaven-cli: " << packageName << ": " << text << '\n'; };
  try {
    qh::os::HeaderFile file(request.file, qh::os::FileAccess::ReadOnly, qh::os::FileLock::Shared);
    package::FileSource source(file);
    const package::Package package = package::readPackage(source);
    if (!package.signature || !package.tableRead) {
      complain(package.problems.empty() ? "the file table cannot be read" : package.problems.front());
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
          if (gbk::gbkToUtf8(package.entries[i].name, false) == wanted) {
            chosen.push_back(i);
            found = true;
          }
        }
        if (!found) {
          complain("no entry named \"" + fileForTerminal(wanted) + "\"");
          ok = false;
        }
      }
    }

    const std::string folderPath = request.folder ? *request.folder : defaultFolderFor(request.file);
    os::OutputFolder folder(folderPath);
    const std::string shownFolder = fileForTerminal(folderPath);
    // Names written in this run: a later entry of the same name never replaces an
    // earlier one, not even with --force (which is about files there before).
    std::set<std::string> writtenNow;
    for (std::size_t index : chosen) {
      const package::Entry& entry = package.entries[index];
      const std::string label = "entry " + std::to_string(index + 1) + " \"" + gbk::gbkNameForDisplay(entry.name) + "\"";
      std::string why;
      const std::string name = fileNameFor(entry, why);
      if (name.empty()) {
        complain(label + " is not extracted: its name is unsafe (" + why + ")");
        ok = false;
        continue;
      }
      if (!entry.problems.empty()) {
        complain(label + " is not extracted: " + entry.problems.front());
        ok = false;
        continue;
      }
      if (writtenNow.count(name) != 0) {
        complain(label + " is not extracted: an earlier entry of the same name was (kept)");
        ok = false;
        continue;
      }
      const bool inflate = entry.gzip && !request.raw;
      std::string problem;
      std::uint64_t written = 0;
      const auto result = folder.write(name, request.force, [&](const os::OutputFolder::Writer& write) {
        if (!inflate) {
          std::string buffer(1 << 20, '\0');
          for (std::uint64_t at = 0; at < entry.size;) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), entry.size - at));
            if (source.readInto(entry.offset + at, buffer.data(), want) != want) {
              problem = "its data could not be read to the end";
              return false;
            }
            write(buffer.data(), want);
            at += want;
          }
          written = entry.size;
          return true;
        }
        const package::InflateOutcome o = package::inflateEntry(source, entry, write);
        problem = o.problem;
        written = o.inflated;
        return o.ok;
      });
      const std::string target = shownFolder + "/" + fileForTerminal(name);
      switch (result) {
        case os::OutputFolder::Result::written:
          writtenNow.insert(name);
          out << target << " (" << written << " bytes" << (inflate ? ", inflated" : "") << ")\n";
          break;
        case os::OutputFolder::Result::exists:
          complain(target + " exists and is kept (--force replaces it)");
          ok = false;
          break;
        case os::OutputFolder::Result::abandoned:
          complain(label + " is not extracted: " + problem);
          ok = false;
          break;
      }
    }
    file.close();
    out.flush();
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    out.flush();
    complain(describe(e));
    return 1;
  }
}

}  // namespace qh::cli
