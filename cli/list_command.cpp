#include "cli/list_command.h"

#include "cli/error_text.h"
#include "cli/file_label.h"
#include "cli/files_read_ahead.h"
#include "cli/text_buffer.h"
#include "cli/text_display.h"
#include "package/package_reader.h"
#include "platform/codepage/gbk.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <optional>

namespace qh::cli {

namespace {

struct FileList {
  std::optional<package::Package> package;
  std::string error;  // why the table is not listed
};

FileList listFile(const char* path, const FilesReadAhead::Read& read) {
  FileList result;
  if (read.failed) {
    result.error = read.error;
    return result;
  }
  try {
    package::Package p =
        withPackageBytes(path, read, [](package::ByteSource& source) { return package::readPackage(source); });
    if (!p.signature || !p.tableRead) {
      result.error = p.problems.empty() ? "the file table cannot be read" : p.problems.front();
    }
    result.package = std::move(p);
  } catch (const std::exception& e) {
    result.error = describe(e);
  }
  return result;
}

void writeEntry(JsonWriter& json, const package::Entry& e) {
  json.beginObject();
  json.key("name");
  json.string(gbk::gbkToUtf8(e.name, false));
  json.key("nameRaw");
  json.hexString(e.name);
  json.key("offset");
  json.number(e.offset);
  json.key("size");
  json.number(e.size);
  json.key("inflatedSize");
  if (e.trailerSize) {
    json.number(*e.trailerSize);
  } else {
    json.null();
  }
  json.key("gzip");
  json.boolean(e.gzip);
  json.endObject();
}

void writeJson(JsonWriter& json, std::string_view path, const FileList& list) {
  json.beginObject();
  putFile(json, path);
  json.key("entries");
  json.beginArray();
  if (list.package) {
    for (const package::Entry& e : list.package->entries) writeEntry(json, e);
  }
  json.endArray();
  if (!list.error.empty()) {
    json.key("error");
    json.string(list.error);
  }
  json.endObject();
}

// `text` and spaces up to `width`, as `std::left << std::setw(width)` prints it.
void appendLeft(TextBuffer& line, std::string_view text, std::size_t width) {
  line.append(text);
  if (text.size() < width) line.appendSpaces(width - text.size());
}

// Spaces up to `width`, then the number, as `std::right << std::setw(width)` prints it.
void appendRight(TextBuffer& line, std::uint32_t number, std::size_t width) {
  char digits[10];
  char* first = digits + sizeof digits;
  do {
    *--first = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  const auto n = static_cast<std::size_t>(digits + sizeof digits - first);
  char* p = line.room(std::max(width, n));
  for (std::size_t pad = width > n ? width - n : 0; pad > 0; --pad) *p++ = ' ';
  TextBuffer::copy(p, std::string_view(first, n));
}

void printPlain(std::string_view path, const FileList& list, BatchedOutput& out) {
  {
    TextBuffer line(out.text());
    appendFileForTerminal(line, path);
    line.append('\n');
    if (list.package) {
      for (const package::Entry& e : list.package->entries) {
        line.append("  ");
        appendLeft(line, isPrintableAscii(e.name) ? std::string_view(e.name) : forTerminal(e.name, ""), 24);
        line.append(" offset ");
        appendRight(line, e.offset, 10);
        line.append("  size ");
        appendRight(line, e.size, 10);
        if (e.gzip) {
          line.append("  gzip");
          if (e.trailerSize) {
            line.append(", inflates to ");
            line.appendNumber(*e.trailerSize);
          }
        } else {
          line.append("  stored");
        }
        line.append('\n');
      }
    }
  }
  out.gathered();
}

}  // namespace

int runList(const FilePaths& files, bool json, std::ostream& out, std::ostream& err) {
  bool allRead = true;
  BatchedOutput output(out);
  JsonArrayWriter all(output);
  FilesReadAhead reads(files, package::FileSource::kHeadSize);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const char* path = files[i];
    const FileList list = listFile(path, reads.at(i));
    const bool failed = !list.error.empty();
    allRead &= !failed;
    if (json) {
      all.add([&](JsonWriter& writer) { writeJson(writer, path, list); });
    } else {
      printPlain(path, list, output);
    }
    if (failed) {
      output.flush();  // what was printed for this file comes first
      err << "quillhaven-cli: " << fileForTerminal(path) << ": " << list.error << '\n';
    }
  }
  if (json) all.finish();
  output.flush();
  return allRead ? 0 : 1;
}

}  // namespace qh::cli
