/*
 * Turns package entries into files in one folder, one index at a time. Each entry passes a chain
 * of checks (name, own problem, name already written in this run, file already there) before its
 * bytes are streamed through the folder's writer, either copied as stored or inflated. The outcome
 * is filled in along the way and handed to the report callback, except when the caller chooses to
 * stop.
 */
#include "package/entry_extract.h"

#include "package/entry_inflate.h"
#include "platform/codepage/gbk.h"

#include <algorithm>
#include <set>

namespace qh::package {

UnsafeName unsafeName(const std::string& name) {
  if (name.empty()) return UnsafeName::empty;
  if (name.find('\0') != std::string::npos) return UnsafeName::zeroByte;
  if (name.find('/') != std::string::npos) return UnsafeName::slash;
  if (name.find('\\') != std::string::npos) return UnsafeName::backslash;
  // Matches anywhere in the name, so "a..b" is refused as well as "..".
  if (name.find("..") != std::string::npos) return UnsafeName::dotDot;
  if (name == ".") return UnsafeName::folderItself;
  // "C:name" and streams like "name:x" would leave the folder on Windows.
  if (name.find(':') != std::string::npos) return UnsafeName::driveOrStream;
  return UnsafeName::none;
}

std::string entryFileName(const Entry& entry, UnsafeName& why) {
  // The reader keeps a zero inside the name; it must not vanish in the conversion.
  if (entry.name.find('\0') != std::string::npos) {
    why = UnsafeName::zeroByte;
    return {};
  }
  const std::u16string text = gbk::decode(entry.name);
  for (char16_t c : text) {
    // A byte the decoder could only carry through as a raw code point refuses the whole name.
    if (gbk::isRawByteCodePoint(c)) {
      why = UnsafeName::notGbk;
      return {};
    }
  }
  const std::string utf8 = gbk::toUtf8(text);
  // Checked after conversion, on the same UTF-8 text that is used as the file name.
  why = unsafeName(utf8);
  return why == UnsafeName::none ? utf8 : std::string{};
}

namespace {

// The stored bytes as they are; false when they cannot be read to the end.
bool copyStored(ByteSource& source, const Entry& entry, const qh::os::OutputFolder::Writer& write) {
  std::string buffer(1 << 20, '\0');
  // An entry of 2.5 MiB goes out in three pieces: 1 MiB, 1 MiB and 512 KiB. An empty entry makes
  // no read and succeeds.
  for (std::uint64_t at = 0; at < entry.size;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), entry.size - at));
    if (source.readInto(entry.offset + at, buffer.data(), want) != want) return false;
    write(buffer.data(), want);
    at += want;
  }
  return true;
}

}  // namespace

void extractEntries(ByteSource& source, const Package& package, const std::vector<std::size_t>& indices,
                    qh::os::OutputFolder& folder, const ExtractOptions& options,
                    const std::function<void(const EntryExtraction&)>& report) {
  using Result = EntryExtraction::Result;
  // Names written in this run: a later entry of the same name never replaces an
  // earlier one, not even with `replace` (which is about files there before).
  std::set<std::string> writtenNow;
  EntryInflater inflater;
  for (std::size_t index : indices) {
    const Entry& entry = package.entries.at(index);
    EntryExtraction outcome;
    outcome.index = index;
    outcome.fileName = entryFileName(entry, outcome.unsafe);
    // An empty name is the sign of refusal; entryFileName has already put the reason in
    // outcome.unsafe.
    if (outcome.fileName.empty()) {
      outcome.result = Result::unsafeName;
    } else if (const Problem* entryProblem = firstProblemOf(package, index)) {
      outcome.result = Result::entryProblem;
      outcome.problem = *entryProblem;
    } else if (writtenNow.count(outcome.fileName) != 0) {
      outcome.result = Result::sameNameWritten;
    } else {
      // A copy for this entry alone: answering "replace" for one file does not carry over to the
      // next.
      bool replace = options.replace;
      if (!replace && options.whenExists && folder.contains(outcome.fileName)) {
        switch (options.whenExists(outcome)) {
          case ExistingFile::replace: replace = true; break;
          // Reported here because the continue moves on to the next index and skips the report at
          // the end of the loop.
          case ExistingFile::keep: outcome.result = Result::exists; report(outcome); continue;
          case ExistingFile::stop: return;
        }
      }
      outcome.inflated = entry.gzip && !options.raw;
      const auto written = folder.write(outcome.fileName, replace,
                                        [&](const qh::os::OutputFolder::Writer& write) {
        if (!outcome.inflated) {
          if (!copyStored(source, entry, write)) {
            outcome.problem = Problem{ProblemCode::dataUnreadable, index, 0, 0, {}};
            return false;
          }
          outcome.bytes = entry.size;
          return true;
        }
        const InflateOutcome o = inflater.inflate(source, entry, write);
        if (o.problem) outcome.problem = o.problem;
        // Set on failure too, so an abandoned entry can carry the count of bytes inflated before
        // it broke off.
        outcome.bytes = o.inflated;
        return o.ok;
      });
      switch (written) {
        case qh::os::OutputFolder::Result::written:
          outcome.result = Result::written;
          // Added only after a successful write: a name that was abandoned or kept does not block
          // a later entry with the same name.
          writtenNow.insert(outcome.fileName);
          break;
        case qh::os::OutputFolder::Result::exists: outcome.result = Result::exists; break;
        case qh::os::OutputFolder::Result::abandoned: outcome.result = Result::abandoned; break;
      }
    }
    report(outcome);
  }
}

}  // namespace qh::package
