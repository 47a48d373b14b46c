#pragma once
// Reading and writing the seven header values of an MRP file, in place.

#include "header/header_layout.h"

#include <functional>
#include <string>

namespace mrp {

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

// Writes the nine places in their fixed order, fetching each value just before
// its write. Throws OpenError when the file could not be opened (nothing
// written), IoError or ConvertError later (earlier writes stay).
void WriteHeader(const std::string& path, HeaderSource& source);
void WriteHeader(const std::string& path, const std::function<std::string(Member)>& source);

// Convenience for callers that hold all values at once.
MrpHeaderFields ReadHeaderFields(const std::string& path);
void WriteHeaderFields(const std::string& path, const MrpHeaderFields& fields);

}  // namespace mrp
