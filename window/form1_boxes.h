#pragma once
// The seven boxes in one table: the header value each holds, its box,
// what the question before unsaved work calls it, how many bytes may be typed
// into it, the notice at that limit, and the width of its header field. Every
// place that goes over the seven boxes reads it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "header/header_layout.h"
#include "window/form1_controls.h"

struct BoxRow {
  qh::header::Member member;
  qh::ui::TextBox* Form1Controls::*box;
  const char* label;
  std::size_t typingLimit;  // bytes
  // Shown when a change reaches the limit; for the two numbers, when the value
  // is above the largest 32-bit one.
  const char* limitNotice;
  std::uint32_t fieldWidth;  // bytes of the value's place in the header (from the header's table)
};

// The width of a value's first place in the header's own table.
constexpr std::uint32_t headerFieldWidth(qh::header::Member member) {
  for (const qh::header::HeaderPlace& place : qh::header::kHeaderPlaces) {
    if (place.member == member) return place.width;
  }
  return 0;
}

inline constexpr std::array<BoxRow, 7> kBoxes = {{
    {qh::header::Member::displayName, &Form1Controls::Edit1, "显示名", 22, "显示名已达到最大输入长度！",
     headerFieldWidth(qh::header::Member::displayName)},
    {qh::header::Member::internalName, &Form1Controls::Edit2, "内部名", 12, "内部已达到最大输入长度！",
     headerFieldWidth(qh::header::Member::internalName)},
    {qh::header::Member::code, &Form1Controls::Edit3, "序列号", 16, "序列号已达到最大输入长度！",
     headerFieldWidth(qh::header::Member::code)},
    {qh::header::Member::appId, &Form1Controls::Edit4, "App ID", 10, "APPID已达最大数值！",
     headerFieldWidth(qh::header::Member::appId)},
    {qh::header::Member::version, &Form1Controls::Edit5, "版本 ID", 10, "版本ID已达最大数值！",
     headerFieldWidth(qh::header::Member::version)},
    // The author and the description stop at what their fields hold (38 and 62
    // bytes, not 40 and 64): bytes typed past the field were saved as cut, under
    // "修改成功！", without a word.
    {qh::header::Member::author, &Form1Controls::Edit6, "制作人", headerFieldWidth(qh::header::Member::author),
     "制作人已达最大输入长度！", headerFieldWidth(qh::header::Member::author)},
    {qh::header::Member::description, &Form1Controls::Edit7, "应用说明",
     headerFieldWidth(qh::header::Member::description), "应用说明已达最大输入长度！",
     headerFieldWidth(qh::header::Member::description)},
}};

// The row of a header value.
constexpr const BoxRow& boxRow(qh::header::Member member) { return kBoxes[static_cast<std::size_t>(member)]; }

namespace form1_boxes_detail {
constexpr bool rowsInMemberOrder() {
  for (std::size_t i = 0; i < kBoxes.size(); ++i) {
    if (static_cast<std::size_t>(kBoxes[i].member) != i) return false;
  }
  return true;
}
}  // namespace form1_boxes_detail
static_assert(form1_boxes_detail::rowsInMemberOrder(), "boxRow indexes the table by member");
