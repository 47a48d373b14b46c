#include "header/conversions.h"
#include "header/header_access.h"
#include "platform/os/header_file.h"

namespace mrp {

void WriteHeader(const std::string& path, HeaderSource& source) {
  HeaderFile file(path);
  for (std::size_t index : kWriteOrder) {
    const HeaderPlace& place = kHeaderPlaces[index];
    // Fetched here, not earlier: the source may change between two writes.
    std::string value = source.fetch(place.member);
    std::string bytes;
    switch (place.kind) {
      case PlaceKind::Text: bytes = fieldFromText(value, place.width); break;
      case PlaceKind::Number: bytes = littleEndianFromInt32(parseInt32(value)); break;
      case PlaceKind::NumberMirror:
        bytes = littleEndianFromInt32(static_cast<std::int32_t>(SwapBytes32(static_cast<std::uint32_t>(parseInt32(value)))));
        break;
    }
    file.writeAt(place.offset, bytes);
  }
  file.close();
}

namespace {
class FunctionSource : public HeaderSource {
 public:
  explicit FunctionSource(const std::function<std::string(Member)>& f) : f_(f) {}
  std::string fetch(Member m) override { return f_(m); }

 private:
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

}  // namespace mrp
