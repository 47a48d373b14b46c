/*
 * Writes the header under an exclusive lock in two stages: the bytes of all places are decided
 * first, then they go out as one covering range. Every overload leads to the one that takes a
 * CoveringAmendment, with an empty amendment meaning a plain write.
 */
#include "header/conversions.h"
#include "header/header_access.h"
#include "header/place_writes.h"
#include "platform/os/header_file.h"

#include <stdexcept>

namespace qh::header {

void WriteHeader(const std::string& path, HeaderSource& source) { WriteHeader(path, source, CoveringAmendment()); }

void WriteHeader(const std::string& path, HeaderSource& source, const CoveringAmendment& amend) {
  os::HeaderFile file(path, os::FileAccess::ReadWrite, os::FileLock::Exclusive);
  std::vector<PlaceWrite> decided;
  try {
    // A number has two places, so appId and version are each fetched and parsed twice, once for
    // the mirror.
    for (std::size_t index : kWriteOrder) {
      const HeaderPlace& place = kHeaderPlaces[index];
      // Fetched here, not earlier: the source may change between two places.
      decided.push_back({place.offset, bytesForPlace(place, source.fetch(place.member))});
    }
  } catch (...) {
    // A value that fails ends the write; the places decided before it still reach the file.
    writeInOnePiece(file, decided);
    // With a bad appId, for example, displayName, internalName and code are written before the
    // error goes on to the caller.
    throw;
  }
  if (amend) {
    PlaceWrite after = coveringWrite(file, decided);
    const PlaceWrite before = heldUnder(file, after);
    amend(before, after, file.size());
    // This check comes before writeAt, so an amendment that moves or resizes the range leaves the
    // file unchanged.
    if (after.offset != before.offset || after.bytes.size() != before.bytes.size()) {
      throw std::logic_error("a covering amendment changed the range it writes");
    }
    file.writeAt(after.offset, after.bytes);
  } else {
    writeInOnePiece(file, decided);
  }
  file.close();
}

namespace {
class FunctionSource : public HeaderSource {
 public:
  explicit FunctionSource(const std::function<std::string(Member)>& f) : f_(f) {}
  std::string fetch(Member m) override { return f_(m); }

 private:
  // A reference, so the function must live as long as this source does.
  const std::function<std::string(Member)>& f_;
};
}  // namespace

void WriteHeader(const std::string& path, const std::function<std::string(Member)>& source) {
  FunctionSource s(source);
  WriteHeader(path, s);
}

void WriteHeaderFields(const std::string& path, const MrpHeaderFields& fields) {
  WriteHeader(path, [&](Member m) { return fields[m]; });
}

}  // namespace qh::header
