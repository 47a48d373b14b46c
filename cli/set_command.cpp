/*
 * Changes header values in three steps: prepareValues converts what was typed into field bytes,
 * planWrites turns the bytes into positioned writes, and setOne applies them to one file at a
 * time. The first two run once, before a file is opened, so a bad value stops the run with nothing
 * changed. setOne records how far it got in a SetProgress, and reportSet reads it to say what an
 * error means for the file.
 */
#include "cli/set_command.h"

#include "cli/file_label.h"
#include "cli/file_loop.h"
#include "cli/member_options.h"
#include "header/conversions.h"
#include "header/place_writes.h"
#include "header/value_preparation.h"
#include "package/package_crc.h"
#include "package/package_layout.h"

namespace qh::cli {

namespace {

// The enumeration's value is the index into both `given` and `bytes`; memberInfos() throws if its
// table does not match that numbering.
std::size_t indexOf(qh::header::Member m) { return static_cast<std::size_t>(m); }

// Words a problem with the option's name in front, for instance "--author: the text takes 20 bytes
// in GBK, the field holds 16 (--truncate cuts it)" for bytes 20 and width 16.
std::string wordsFor(const MemberInfo& info, const std::string& given, const qh::header::ValueProblem& problem) {
  using Kind = qh::header::ValueProblem::Kind;
  const std::string option = info.option;
  switch (problem.kind) {
    case Kind::notUtf8: return option + ": the text is not valid UTF-8";
    case Kind::notGbk: return option + ": " + problem.character + " cannot be written in GBK";
    case Kind::tooLong:
      return option + ": the text takes " + std::to_string(problem.bytes) + " bytes in GBK, the field holds " +
             std::to_string(problem.width) + " (--truncate cuts it)";
    case Kind::notNumber: return option + ": " + qh::header::ConvertError(given).what();
  }
  return option;
}

}  // namespace

// Goes through all members without stopping at a bad one, so that one run lists every problem. An
// option that was not given leaves its slot empty, which planWrites takes as "do not touch".
PreparedValues prepareValues(const SetRequest& request) {
  PreparedValues prepared;
  for (const MemberInfo& info : memberInfos()) {
    const auto& given = request.given[indexOf(info.member)];
    if (!given) continue;
    qh::header::PreparedValue value = qh::header::prepareValue(info.member, *given, request.truncate);
    if (value.problem) prepared.errors.push_back(wordsFor(info, *given, *value.problem));
    // Stored even when there was a problem, so callers must look at `errors` before they use
    // `bytes`.
    prepared.bytes[indexOf(info.member)] = std::move(value.bytes);
  }
  return prepared;
}

namespace {

constexpr const char* kUnchanged = " (file left unchanged)";

// The places every file gets, decided once: the values are the same for all files.
struct PlannedWrites {
  std::vector<qh::header::PlaceWrite> places;
  // The one write that carries them, when no byte between them comes from the file.
  std::optional<qh::header::PlaceWrite> sameForEveryFile;
};

// One member may yield several places, and all of them are collected in `places`. When
// sameForEveryFile stays empty, setOne builds the write for each file from `places`.
PlannedWrites planWrites(const PreparedValues& prepared, const SetRequest& request) {
  PlannedWrites plan;
  for (qh::header::Member m : qh::header::kAllMembers) {
    if (!prepared.bytes[indexOf(m)]) continue;
    for (qh::header::PlaceWrite& w : qh::header::writesForMember(m, *prepared.bytes[indexOf(m)])) {
      plan.places.push_back(std::move(w));
    }
  }
  // With the CRC, each file's own checksum joins the places.
  if (!request.updateCrc) plan.sameForEveryFile = qh::header::coveringWriteWithoutGaps(plan.places);
  return plan;
}

// How far a file got: what its error means depends on it.
struct SetProgress {
  enum class Stage { before, writing, written } stage = Stage::before;
  bool notPackage = false;  // refused: no "MRPG" and no --force
};

// The stage is moved to writing just before the write and to written just after it, so an
// exception leaves behind the stage it happened in.
void setOne(os::HeaderFile& file, const PlannedWrites& plan, const SetRequest& request, SetProgress& progress) {
  using Stage = SetProgress::Stage;
  // A file too short to hold the signature compares unequal and is refused as well. The refusal is
  // a plain return, not an exception, so notPackage is its only trace.
  if (!request.force && file.readUpTo(0, package::kSignature.size()) != package::kSignature) {
    progress.notPackage = true;
    return;
  }
  if (plan.sameForEveryFile) {
    progress.stage = Stage::writing;
    if (!plan.sameForEveryFile->bytes.empty()) file.writeAt(plan.sameForEveryFile->offset, plan.sameForEveryFile->bytes);
  } else {
    // A copy, because the CRC write added below belongs to this file alone while the plan is
    // shared by all.
    std::vector<qh::header::PlaceWrite> writes = plan.places;
    if (request.updateCrc) {
      package::FileSource source(file);
      // The checksum is computed before its own write joins the list, from the file together with
      // the pending value writes. It also comes before the stage changes, so a failure here is
      // reported as "file left unchanged".
      writes.push_back({package::kCrcField, package::crcBytes(package::computeCrc(source, writes))});
    }
    progress.stage = Stage::writing;
    qh::header::writeInOnePiece(file, writes);
  }
  progress.stage = Stage::written;
}

// Reports a file that was not changed (or not wholly); returns whether it was.
bool reportSet(const std::string& path, const SetProgress& progress, const std::optional<std::string>& error,
               std::ostream& err) {
  using Stage = SetProgress::Stage;
  // Tested before `error`, since a refused file may have none and would otherwise count as
  // changed.
  if (progress.notPackage) {
    err << "quillhaven-cli: " << fileForTerminal(path)
        << ": not an MRP package (it does not start with \"MRPG\"; --force writes anyway)" << kUnchanged << std::endl;
    return false;
  }
  if (!error) return true;
  err << "quillhaven-cli: " << fileForTerminal(path) << ": " << *error
      << (progress.stage == Stage::before    ? kUnchanged
          : progress.stage == Stage::writing ? " (the write failed; the file may hold part of the change)"
                                             : " (the values are written)")
      << std::endl;
  return false;
}

}  // namespace

int runSet(const std::vector<std::string>& files, const SetRequest& request, std::ostream& err) {
  const PreparedValues prepared = prepareValues(request);
  // The only exit for bad values; past it, every slot filled in `bytes` had no problem.
  if (!prepared.errors.empty()) {
    for (const std::string& e : prepared.errors) err << "quillhaven-cli: " << e << std::endl;
    err << "quillhaven-cli: no file was changed" << std::endl;
    return 1;
  }
  const PlannedWrites plan = planWrites(prepared, request);
  const bool allSet = forEachFile<SetProgress>(
      files, FileUse::write,
      [&](os::HeaderFile& file, SetProgress& progress) { setOne(file, plan, request, progress); },
      [&](const std::string& path, const SetProgress& progress, const std::optional<std::string>& error) {
        return reportSet(path, progress, error, err);
      });
  return allSet ? 0 : 1;
}

}  // namespace qh::cli
