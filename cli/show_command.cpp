#include "cli/show_command.h"

#include "cli/file_label.h"
#include "cli/file_loop.h"
#include "cli/json_output.h"
#include "cli/member_options.h"
#include "cli/text_display.h"
#include "header/conversions.h"
#include "header/header_access.h"

#include <cstring>
#include <utility>

namespace qh::cli {

namespace {

// The values in the order read; a file that fails part-way keeps those read before.
using Values = std::vector<std::pair<qh::header::Member, std::string>>;

void readValues(os::HeaderFile& file, Values& values) {
  char head[qh::header::kHeaderReadEnd];
  const std::size_t got = file.readInto(0, head, sizeof head);
  qh::header::DecodeHeader(std::string_view(head, got),
                           [&](qh::header::Member m, const std::string& v) { values.emplace_back(m, v); });
}

// "display name:" and spaces, so that the values line up.
std::string labelFor(qh::header::Member member) {
  constexpr std::size_t kWidth = 15;  // "internal name:" and a space
  std::string label = std::string(infoFor(member).description) + ":";
  label.resize(std::max(kWidth, label.size() + 1), ' ');
  return label;
}

void printPlain(const std::string& path, const Values& values, bool first, std::ostream& out) {
  if (!first) out << '\n';
  out << fileForTerminal(path) << '\n';
  for (const auto& [member, value] : values) {
    const std::string label = labelFor(member);
    // A description's later lines start under its first.
    out << "  " << label << forTerminal(value, std::string(2 + label.size(), ' ')) << '\n';
  }
}

Json jsonFor(const std::string& path, const Values& values, const std::optional<std::string>& error) {
  Json object = Json::object();
  putFile(object, path);
  Json raw = Json::object();
  for (const auto& [member, value] : values) {
    const char* name = qh::header::memberName(member);
    if (infoFor(member).isText) {
      object[name] = forJson(value);
      raw[name] = hexOf(value);
    } else {
      object[name] = qh::header::parseInt32(value);
    }
  }
  object["raw"] = std::move(raw);
  if (error) object["error"] = *error;
  return object;
}

}  // namespace

int runShow(const std::vector<std::string>& files, bool json, std::ostream& out, std::ostream& err) {
  JsonArrayPrinter array(out);
  bool first = true;
  const bool allRead = forEachFile<Values>(
      files, FileUse::read, readValues,
      [&](const std::string& path, const Values& values, const std::optional<std::string>& error) {
        if (json) {
          array.add(jsonFor(path, values, error));
        } else {
          printPlain(path, values, first, out);
          if (error) {
            out.flush();  // the values read so far come before the error that ended them
            err << "quillhaven-cli: " << fileForTerminal(path) << ": " << *error << std::endl;
          }
        }
        first = false;
        return !error;
      });
  if (json) array.finish();
  out.flush();
  return allRead ? 0 : 1;
}

}  // namespace qh::cli
