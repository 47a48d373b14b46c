#include "cli/show_command.h"

#include "cli/error_text.h"
#include "cli/file_label.h"
#include "cli/files_read_ahead.h"
#include "cli/member_options.h"
#include "cli/text_display.h"
#include "header/header_access.h"

#include <exception>
#include <optional>
#include <string_view>
#include <utility>

namespace qh::cli {

namespace {

struct FileValues {
  std::vector<std::pair<qh::header::Member, std::string>> values;  // in the order read
  std::optional<std::string> error;
};

// Into `result`, whose memory is kept from file to file.
void readValues(const FilesReadAhead::Read& read, FileValues& result) {
  result.values.clear();
  result.error.reset();
  if (read.failed) {
    result.error = read.error;
    return;
  }
  try {
    qh::header::DecodeHeader(read.bytes, [&](qh::header::Member m, const std::string& v) { result.values.emplace_back(m, v); });
  } catch (const std::exception& e) {
    // Values delivered before the failure stay; they are shown with the error.
    result.error = describe(e);
  }
}

void printPlain(std::string_view path, const FileValues& file, bool first, std::ostream& out, std::ostream& err) {
  if (!first) out << '\n';
  out << fileForTerminal(path) << '\n';
  for (const auto& [member, value] : file.values) {
    out << "  " << infoFor(member).label << forTerminal(value, "    ") << '\n';
  }
  if (file.error) {
    // The values read so far come before the error that ended them.
    out.flush();
    err << "quillhaven-cli: " << fileForTerminal(path) << ": " << *file.error << std::endl;
  }
}

// What the JSON needs of each value, looked up and quoted once rather than for every file.
struct JsonMember {
  JsonName name;
  bool isText;
};

// Built when the program starts, so that no use has to ask whether it is built yet.
const std::vector<JsonMember> kJsonMembers = [] {
  std::vector<JsonMember> all;
  for (qh::header::Member m : qh::header::kAllMembers) all.push_back({JsonName(qh::header::memberName(m)), infoFor(m).isText});
  return all;
}();

const JsonMember& jsonMember(qh::header::Member member) { return kJsonMembers[static_cast<std::size_t>(member)]; }

const JsonName kRaw("raw"), kError("error");

void writeJson(JsonWriter& json, std::string_view path, const FileValues& file) {
  json.beginObject();
  putFile(json, path);
  std::string decoded;
  for (const auto& [member, value] : file.values) {
    const JsonMember& m = jsonMember(member);
    json.key(m.name);
    // ASCII is the same in GBK and UTF-8: most values need no decoding.
    json.string(!m.isText || isPrintableAscii(value) ? std::string_view(value) : (decoded = forJson(value)));
  }
  json.key(kRaw);
  json.beginObject();
  for (const auto& [member, value] : file.values) {
    const JsonMember& m = jsonMember(member);
    if (!m.isText) continue;
    json.key(m.name);
    json.hexString(value);
  }
  json.endObject();
  if (file.error) {
    json.key(kError);
    json.string(*file.error);
  }
  json.endObject();
}

}  // namespace

int runShow(const FilePaths& files, bool json, std::ostream& out, std::ostream& err) {
  bool anyFailed = false;
  BatchedOutput output(out);
  JsonArrayWriter all(output);
  bool first = true;
  FileValues file;
  file.values.reserve(qh::header::kAllMembers.size());
  // The header's first bytes are all that is read of each file.
  FilesReadAhead reads(files, qh::header::kHeaderReadEnd);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const char* path = files[i];
    readValues(reads.at(i), file);
    anyFailed |= file.error.has_value();
    if (json) {
      all.add([&](JsonWriter& json) { writeJson(json, path, file); });
    } else {
      printPlain(path, file, first, out, err);
    }
    first = false;
  }
  if (json) all.finish();
  output.flush();
  return anyFailed ? 1 : 0;
}

}  // namespace qh::cli
