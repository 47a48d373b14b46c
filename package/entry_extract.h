#pragma once
// Taking a package's entries out as files into one folder, with the rules that
// keep every file inside it: each entry's GBK name becomes a plain file name or
// the entry is refused, no link is followed (platform/os/output_folder.h), an
// entry with a problem of its own is not written, and a name written once in a
// run is never replaced by a later entry of the same name. quillhaven-cli's
// extract and the window's package contents share it; each words the outcomes
// itself.

#include "package/byte_source.h"
#include "package/package_problem.h"
#include "package/package_reader.h"
#include "platform/os/output_folder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qh::package {

// Why a name cannot be a file inside the folder.
enum class UnsafeName { none, empty, zeroByte, slash, backslash, dotDot, folderItself, driveOrStream, notGbk };

// Whether a name (UTF-8) can be a file inside the folder.
UnsafeName unsafeName(const std::string& utf8Name);

// The file name for an entry: its GBK name in UTF-8, or empty with `why` set.
std::string entryFileName(const Entry& entry, UnsafeName& why);

struct EntryExtraction;

// What to do with an entry whose file name is taken in the folder already.
enum class ExistingFile { replace, keep, stop };

struct ExtractOptions {
  bool raw = false;      // the stored bytes, not inflated
  bool replace = false;  // replace files that were in the folder before
  // Without `replace`: asked about each entry whose file is in the folder
  // already (keep: reported as exists; stop: no further entry is written or
  // reported). Unset: every such file is kept.
  std::function<ExistingFile(const EntryExtraction&)> whenExists;
};

// What became of one entry.
struct EntryExtraction {
  enum class Result {
    written,
    unsafeName,       // see `unsafe`
    entryProblem,     // the entry's own first problem, see `problem`
    sameNameWritten,  // an earlier entry of this run had the same name (kept)
    exists,           // a file of that name was there and is kept
    abandoned,        // reading or inflating failed part-way (nothing left behind), see `problem`
  };
  Result result = Result::written;
  std::size_t index = 0;
  std::string fileName;  // UTF-8, when the name is safe
  UnsafeName unsafe = UnsafeName::none;
  std::optional<Problem> problem;
  std::uint64_t bytes = 0;  // written
  bool inflated = false;
};

// Writes the entries at `indices` of `package` (read from `source`) into
// `folder`, telling `report` about each in turn. Throws OutputFolderError when
// a system call on the folder fails; entries reported stay written.
void extractEntries(ByteSource& source, const Package& package, const std::vector<std::size_t>& indices,
                    qh::os::OutputFolder& folder, const ExtractOptions& options,
                    const std::function<void(const EntryExtraction&)>& report);

}  // namespace qh::package
