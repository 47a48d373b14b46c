#include "cli/member_options.h"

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
      {Member::displayName, "--display-name", u8"显示名：", "display name", true, 0},
      {Member::internalName, "--internal-name", u8"内部名：", "internal name", true, 0},
      {Member::code, "--code", u8"序列号：", "code field", true, 0},
      {Member::appId, "--app-id", u8"App ID：", "App ID", false, 0},
      {Member::version, "--version", u8"版本 ID：", "version", false, 0},
      {Member::author, "--author", u8"制作人：", "author", true, 0},
      {Member::description, "--description", u8"应用说明：", "description", true, 0},
  }};
  // Widths come from the one layout table, not from here.
  for (auto& info : infos) info.width = textWidth(info.member);
  return infos;
}
}  // namespace

const std::array<MemberInfo, 7>& memberInfos() {
  static const std::array<MemberInfo, 7> infos = buildInfos();
  return infos;
}

const MemberInfo& infoFor(qh::header::Member member) {
  for (const auto& info : memberInfos()) {
    if (info.member == member) return info;
  }
  return memberInfos().front();
}

}  // namespace qh::cli
