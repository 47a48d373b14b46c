#include "cli/set_command.h"

#include "cli/file_label.h"
#include "cli/file_loop.h"
#include "cli/member_options.h"
#include "header/conversions.h"
#include "header/place_writes.h"
#include "package/package_crc.h"
#include "package/package_layout.h"
#include "platform/codepage/gbk.h"

#include <cstdio>

namespace qh::cli {

namespace {

std::size_t indexOf(qh::header::Member m) { return static_cast<std::size_t>(m); }

// The window's description box keeps its lines apart with CR LF; a description
// given on several lines is stored the same way.
std::u16string withCrLfLineBreaks(const std::u16string& text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += u"\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

// The first character of the text that GBK has no form for, as "'X' (U+XXXX)".
std::string firstUnencodable(const std::u16string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    std::size_t units = 1;
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      units = 2;
    }
    if (!gbk::canEncode(cp)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
      return "'" + gbk::toUtf8(text.substr(i, units)) + "' (" + code + ")";
    }
    i += units - 1;
  }
  return "a character";
}

std::optional<std::string> prepareText(const MemberInfo& info, const std::string& utf8, bool truncate,
                                       std::vector<std::string>& errors) {
  const std::string option = info.option;
  std::optional<std::u16string> text = gbk::fromUtf8(utf8);
  if (!text) {
    errors.push_back(option + ": the text is not valid UTF-8");
    return std::nullopt;
  }
  if (info.member == qh::header::Member::description) *text = withCrLfLineBreaks(*text);
  std::optional<std::string> bytes = gbk::encode(*text);
  if (!bytes) {
    errors.push_back(option + ": " + firstUnencodable(*text) + " cannot be written in GBK");
    return std::nullopt;
  }
  if (bytes->size() > info.width) {
    if (!truncate) {
      errors.push_back(option + ": the text takes " + std::to_string(bytes->size()) + " bytes in GBK, the field holds " +
                       std::to_string(info.width) + " (--truncate cuts it)");
      return std::nullopt;
    }
    std::size_t keep = gbk::fitPrefix(*bytes, info.width);
    // A line break is one thing to the reader: never keep its CR without its LF.
    if (keep > 0 && (*bytes)[keep - 1] == '\r' && keep < bytes->size() && (*bytes)[keep] == '\n') --keep;
    bytes->resize(keep);
  }
  return bytes;
}

std::optional<std::string> prepareNumber(const MemberInfo& info, const std::string& text,
                                         std::vector<std::string>& errors) {
  if (!qh::header::tryParseInt32(text, nullptr)) {
    errors.push_back(std::string(info.option) + ": " + qh::header::ConvertError(text).what());
    return std::nullopt;
  }
  return text;
}

}  // namespace

PreparedValues prepareValues(const SetRequest& request) {
  PreparedValues prepared;
  for (const MemberInfo& info : memberInfos()) {
    const auto& given = request.given[indexOf(info.member)];
    if (!given) continue;
    prepared.bytes[indexOf(info.member)] = info.isText ? prepareText(info, *given, request.truncate, prepared.errors)
                                                       : prepareNumber(info, *given, prepared.errors);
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

void setOne(os::HeaderFile& file, const PlannedWrites& plan, const SetRequest& request, SetProgress& progress) {
  using Stage = SetProgress::Stage;
  if (!request.force && file.readUpTo(0, package::kSignature.size()) != package::kSignature) {
    progress.notPackage = true;
    return;
  }
  if (plan.sameForEveryFile) {
    progress.stage = Stage::writing;
    if (!plan.sameForEveryFile->bytes.empty()) file.writeAt(plan.sameForEveryFile->offset, plan.sameForEveryFile->bytes);
  } else {
    std::vector<qh::header::PlaceWrite> writes = plan.places;
    if (request.updateCrc) {
      package::FileSource source(file);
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
