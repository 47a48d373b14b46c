#include "cli/member_options.h"

#include <stdexcept>

namespace qh::cli {

namespace {
std::size_t textWidth(qh::header::Member member) {
  for (const auto& place : qh::header::kHeaderPlaces) {
    if (place.member == member && place.kind == qh::header::PlaceKind::Text) return place.width;
  }
  return 0;
}

std::array<MemberInfo, 7> buildInfos() {
  using qh::header::Member;
  std::array<MemberInfo, 7> infos = {{
      {Member::displayName, "--display-name", "display name", true, 0},
      {Member::internalName, "--internal-name", "internal name", true, 0},
      {Member::code, "--code", "code field", true, 0},
      {Member::appId, "--app-id", "App ID", false, 0},
      {Member::version, "--version", "version", false, 0},
      {Member::author, "--author", "author", true, 0},
      {Member::description, "--description", "description", true, 0},
  }};
  // Widths come from the one layout table, not from here.
  for (auto& info : infos) info.width = textWidth(info.member);
  for (std::size_t i = 0; i < infos.size(); ++i) {
    if (static_cast<std::size_t>(infos[i].member) != i) throw std::logic_error("member table out of order");
  }
  return infos;
}
}  // namespace

const std::array<MemberInfo, 7>& memberInfos() {
  static const std::array<MemberInfo, 7> infos = buildInfos();
  return infos;
}

const MemberInfo& infoFor(qh::header::Member member) {
  // The table lists the values in the order of the enumeration (checked where it is built).
  return memberInfos()[static_cast<std::size_t>(member)];
}

}  // namespace qh::cli
