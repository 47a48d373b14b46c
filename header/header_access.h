#pragma once
// Reading and writing the seven header values of an MRP file, in place.

#include "header/header_layout.h"
#include "header/place_writes.h"

#include <functional>
#include <string>
#include <string_view>

namespace qh::header {

// Gets each value as soon as it has been read.
class HeaderReceiver {
 public:
  virtual ~HeaderReceiver() = default;
  virtual void receive(Member member, const std::string& value) = 0;
};

// Gives the current text of a value on request, just before it is written.
class HeaderSource {
 public:
  virtual ~HeaderSource() = default;
  virtual std::string fetch(Member member) = 0;
};

// Reads displayName, internalName, code, appId, version, author, description in
// that order and hands each to the receiver before the next read. Throws IoError
// (OpenError when the file could not be opened); values delivered stay delivered.
void ReadHeader(const std::string& path, HeaderReceiver& receiver);
void ReadHeader(const std::string& path, const std::function<void(Member, const std::string&)>& receiver);

// The values in read order from the first bytes of a file (kHeaderReadEnd of them
// hold every place), each handed over in turn; throws IoError 100 at the first
// place the bytes do not reach. Reading commands read those bytes themselves,
// read-only under a shared lock.
void DecodeHeader(std::string_view image, const std::function<void(Member, const std::string&)>& receiver);

// Writes the nine places in their fixed order, fetching each value just before
// it is needed, under an exclusive lock. The bytes decided reach the file in one
// positioned write of the range they cover, also when a value fails part-way. Throws OpenError when the file could not be opened (nothing
// written), IoError or ConvertError later (earlier writes stay).
void WriteHeader(const std::string& path, HeaderSource& source);

// Shown the range a header write covers as the file holds it (zero bytes past its
// end) and as it is about to be written, with the file's size, under the write's
// lock; may change bytes of `after` (never its offset or length). A package's
// checksum is kept valid this way, in the same single write.
using CoveringAmendment = std::function<void(const PlaceWrite& before, PlaceWrite& after, std::uint64_t fileSize)>;

// WriteHeader, with `amend` shown the range before it is written (not when a
// value fails part-way: then the checksum would describe a header half old).
void WriteHeader(const std::string& path, HeaderSource& source, const CoveringAmendment& amend);
void WriteHeader(const std::string& path, const std::function<std::string(Member)>& source);

// Convenience for callers that hold all values at once.
MrpHeaderFields ReadHeaderFields(const std::string& path);
void WriteHeaderFields(const std::string& path, const MrpHeaderFields& fields);

}  // namespace qh::header
