// quillhaven-cli: the header values and the contents of MRP packages from the command line.
//   quillhaven-cli show [--json] FILE...
//   quillhaven-cli set FILE... [--display-name T] ... [--truncate] [--force] [--update-crc]
//   quillhaven-cli check [--quick] [--json] FILE...
//   quillhaven-cli list [--json] FILE...
//   quillhaven-cli extract FILE [-o DIR] [--raw] [--force] [NAME...]
//   quillhaven-cli fix-crc [--force] FILE...
//   quillhaven-cli --version
// Exit status: 0 all files done (and ok), 1 some file failed, 2 the command line was wrong.
#include "cli/error_text.h"
#include "cli/check_command.h"
#include "cli/extract_command.h"
#include "cli/fix_crc_command.h"
#include "cli/list_command.h"
#include "cli/member_options.h"
#include "cli/set_command.h"
#include "cli/show_command.h"
#include "platform/os/command_line.h"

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
  if (info.member == qh::header::Member::description) help += "; line breaks are stored as CR LF";
  return help + ")";
}

// CLI11 takes "--author=" for an option without its value; the shell's
// `--author=""` means the empty text, as `--author ""` does.
std::vector<std::string> withEmptyValuesSplit(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--") {
      for (; i < argc; ++i) args.emplace_back(argv[i]);
      break;
    }
    if (a.size() > 3 && a.compare(0, 2, "--") == 0 && a.back() == '=' && a.find('=') == a.size() - 1) {
      args.push_back(a.substr(0, a.size() - 1));
      args.emplace_back();
    } else {
      args.push_back(std::move(a));
    }
  }
  return args;
}
// Runs a command; an error that escapes it is printed and ends the run with 1.
template <typename Command>
int reportingErrors(Command command) {
  try {
    return command();
  } catch (const std::exception& e) {
    std::cerr << "quillhaven-cli: " << qh::cli::describe(e) << '\n';
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  qh::os::CommandLine commandLine(argc, argv);
  // Output goes through the streams only: unsynchronised from C's and with a
  // large buffer they write in large pieces, not a line at a time.
  std::ios::sync_with_stdio(false);
  static char outputBuffer[1 << 16];
  std::cout.rdbuf()->pubsetbuf(outputBuffer, sizeof outputBuffer);
  CLI::App app{"Shows and changes the header values of MRP files, and checks, lists and unpacks their contents."};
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
  qh::cli::SetRequest request;
  set->add_flag("--truncate", request.truncate, "cut texts longer than their field on a character boundary");
  set->add_flag("--force", request.force, "write files that do not start with \"MRPG\" too");
  set->add_flag("--update-crc", request.updateCrc, "store the package CRC at 84 for the changed file");

  CLI::App* check = app.add_subcommand("check", "Check each package: signature, sizes, file table, CRC, big-endian copies, entries.");
  std::vector<std::string> checkFiles;
  bool quick = false;
  check->add_flag("--json", json, "print one JSON array with an object per file");
  check->add_flag("--quick", quick, "the header, the sizes and the CRC only; no entry is inflated");
  check->add_option("FILE", checkFiles, "MRP files")->required();

  CLI::App* list = app.add_subcommand("list", "List the entries of each package's file table.");
  std::vector<std::string> listFiles;
  list->add_flag("--json", json, "print one JSON array with an object per file");
  list->add_option("FILE", listFiles, "MRP files")->required();

  CLI::App* extract = app.add_subcommand("extract", "Write a package's entries as files into a folder, inflated.");
  qh::cli::ExtractRequest extractRequest;
  std::string extractFolder;
  extract->add_option("FILE", extractRequest.file, "the MRP file")->required();
  extract->add_option("NAME", extractRequest.names, "only these entries (all when none is given)");
  CLI::Option* folderOption =
      extract->add_option("-o,--output", extractFolder, "the folder (default: one named after the package)");
  extract->add_flag("--raw", extractRequest.raw, "write the stored bytes, not inflated");
  extract->add_flag("--force", extractRequest.force, "replace files that exist in the folder");

  CLI::App* fixCrc = app.add_subcommand("fix-crc", "Store each package's computed CRC at 84.");
  std::vector<std::string> fixFiles;
  bool fixForce = false;
  fixCrc->add_option("FILE", fixFiles, "MRP files")->required();
  fixCrc->add_flag("--force", fixForce, "write files that do not start with \"MRPG\" too");

  try {
    std::vector<std::string> args = withEmptyValuesSplit(commandLine.argc(), commandLine.argv());
    std::reverse(args.begin(), args.end());  // CLI11 takes them last first
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e);
    return status == 0 ? 0 : kUsageError;
  }

  return reportingErrors([&] {
    if (show->parsed()) return qh::cli::runShow(showFiles, json, std::cout, std::cerr);
    if (check->parsed()) {
      const auto depth = quick ? qh::package::CheckDepth::quick : qh::package::CheckDepth::thorough;
      return qh::cli::runCheck(checkFiles, depth, json, std::cout, std::cerr);
    }
    if (list->parsed()) return qh::cli::runList(listFiles, json, std::cout, std::cerr);
    if (fixCrc->parsed()) return qh::cli::runFixCrc(fixFiles, fixForce, std::cout, std::cerr);
    if (extract->parsed()) {
      if (folderOption->count() > 0) extractRequest.folder = extractFolder;
      return qh::cli::runExtract(extractRequest, std::cout, std::cerr);
    }

    for (std::size_t i = 0; i < values.size(); ++i) {
      if (valueOptions[i]->count() > 0) request.given[i] = values[i];
    }
    if (!request.anyGiven()) {
      std::cerr << "quillhaven-cli set: no value to set; give at least one of --display-name, --internal-name, "
                   "--code, --app-id, --version, --author, --description\n";
      return kUsageError;
    }
    return qh::cli::runSet(setFiles, request, std::cerr);
  });
}
