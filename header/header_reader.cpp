/*
 * Reads the seven header values in kReadOrder and hands each on as text, either place by place
 * from a file or from bytes already in memory. Both routes decode through valueAt, so equal bytes
 * give equal text. The overload taking a function wraps it as a HeaderReceiver, and
 * ReadHeaderFields uses that overload to fill a struct.
 */
#include "header/conversions.h"
#include "header/header_access.h"
#include "platform/os/errors.h"
#include "platform/os/header_file.h"

namespace qh::header {

namespace {
std::string valueAt(const HeaderPlace& place, std::string_view bytes) {
  return place.kind == PlaceKind::Text ? textFromField(bytes) : std::to_string(int32FromLittleEndian(bytes));
}
}  // namespace

void ReadHeader(const std::string& path, HeaderReceiver& receiver) {
  os::HeaderFile file(path);
  for (std::size_t index : kReadOrder) {
    const HeaderPlace& place = kHeaderPlaces[index];
    std::string bytes = file.readAt(place.offset, place.width);
    receiver.receive(place.member, valueAt(place, bytes));
  }
  file.close();
}

void DecodeHeader(std::string_view image, const std::function<void(Member, const std::string&)>& receiver) {
  for (std::size_t index : kReadOrder) {
    const HeaderPlace& place = kHeaderPlaces[index];
    // Checked place by place: a 60-byte image still delivers displayName and internalName, then
    // throws at code, which ends at 68.
    if (image.size() < place.offset + place.width) throw os::IoError(os::iocode::kReadBeyondEnd);
    receiver(place.member, valueAt(place, image.substr(place.offset, place.width)));
  }
}

namespace {
class FunctionReceiver : public HeaderReceiver {
 public:
  explicit FunctionReceiver(const std::function<void(Member, const std::string&)>& f) : f_(f) {}
  void receive(Member m, const std::string& v) override { f_(m, v); }

 private:
  // Held by reference, so the function must outlive this object; ReadHeader's local receiver meets
  // that.
  const std::function<void(Member, const std::string&)>& f_;
};
}  // namespace

void ReadHeader(const std::string& path, const std::function<void(Member, const std::string&)>& receiver) {
  FunctionReceiver r(receiver);
  ReadHeader(path, r);
}

MrpHeaderFields ReadHeaderFields(const std::string& path) {
  MrpHeaderFields fields;
  ReadHeader(path, [&](Member m, const std::string& v) { fields[m] = v; });
  return fields;
}

}  // namespace qh::header
