#pragma once
// quillhaven-cli extract: writes a package's entries as files into one folder.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qh::cli {

struct ExtractRequest {
  std::string file;
  std::optional<std::string> folder;  // default: a folder named after the package
  bool raw = false;                   // the stored bytes, not inflated
  bool force = false;                 // replace existing files
  std::vector<std::string> names;     // only these entries (UTF-8); all when empty
};

// The folder a package's entries go to by default: its file name without ".mrp".
std::string defaultFolderFor(const std::string& packagePath);

// Whether an entry's name (UTF-8) can be a file inside the folder; empty when it
// can, else why not.
std::string unsafeNameReason(const std::string& name);

// Returns 0 when every entry asked for was written, 1 otherwise.
int runExtract(const ExtractRequest& request, std::ostream& out, std::ostream& err);

}  // namespace qh::cli
