// quillhaven-cli: the header values of MRP files from the command line.
//   quillhaven-cli show [--json] FILE...
//   quillhaven-cli set FILE... [--display-name T] ... [--truncate]
//   quillhaven-cli --version
// Exit status: 0 all files done, 1 some file failed, 2 the command line was wrong.
#include "cli/member_options.h"
#include "cli/set_command.h"
#include "cli/show_command.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>
#include <string>

#ifndef QH_VERSION
#define QH_VERSION "unknown"
#endif

namespace {
constexpr int kUsageError = 2;

// What a value's option says in --help; text widths come from the layout.
std::string helpFor(const qh::cli::MemberInfo& info) {
  if (!info.isText) return std::string(info.description) + ", a 32-bit integer (decimal, or hexadecimal after $ or 0x)";
  std::string help = std::string(info.description) + " (" + std::to_string(info.width) + " bytes in GBK";
  if (info.member == mrp::Member::description) help += "; line breaks are stored as CR LF";
  return help + ")";
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Shows and changes the header values of MRP files."};
  app.name("quillhaven-cli");
  app.set_version_flag("--version", "quillhaven-cli " QH_VERSION, "print the version and end");
  app.require_subcommand(1);

  CLI::App* show = app.add_subcommand("show", "Print the seven header values of each file.");
  std::vector<std::string> showFiles;
  bool json = false;
  show->add_flag("--json", json, "print one JSON array with an object per file");
  show->add_option("FILE", showFiles, "MRP files")->required();

  CLI::App* set = app.add_subcommand("set", "Change the given header values of each file, nothing else.");
  std::vector<std::string> setFiles;
  set->add_option("FILE", setFiles, "MRP files")->required();
  std::array<std::string, 7> values;
  std::array<CLI::Option*, 7> valueOptions{};
  for (const qh::cli::MemberInfo& info : qh::cli::memberInfos()) {
    const auto i = static_cast<std::size_t>(info.member);
    valueOptions[i] = set->add_option(info.option, values[i], helpFor(info));
  }
  bool truncate = false;
  set->add_flag("--truncate", truncate, "cut texts longer than their field on a character boundary");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e);
    return status == 0 ? 0 : kUsageError;
  }

  try {
    if (show->parsed()) return qh::cli::runShow(showFiles, json, std::cout, std::cerr);

    qh::cli::SetRequest request;
    request.truncate = truncate;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (valueOptions[i]->count() > 0) request.given[i] = values[i];
    }
    if (!request.anyGiven()) {
      std::cerr << "quillhaven-cli set: no value to set; give at least one of --display-name, --internal-name, "
                   "--code, --app-id, --version, --author, --description\n";
      return kUsageError;
    }
    return qh::cli::runSet(setFiles, request, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "quillhaven-cli: " << e.what() << '\n';
    return 1;
  }
}
