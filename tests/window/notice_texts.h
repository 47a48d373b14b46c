#pragma once
// Every text the main window's notice label shows, for the tests of each face
// that it fits: the box limits, the key filters, a refused paste, the saves,
// the checksum's mending, a find that goes on from the start; and one longer
// than the window's column, which must still fit.

#include <array>

namespace qh::test {

inline constexpr std::array<const char*, 16> kNoticeTexts = {
    "显示名已达到最大输入长度！",
    "内部已达到最大输入长度！",
    "序列号已达到最大输入长度！",
    "APPID已达最大数值！",
    "版本ID已达最大数值！",
    "制作人已达最大输入长度！",
    "应用说明已达最大输入长度！",
    "只能输入英文或数字！",
    "只能输入数字！",
    "粘贴的文字含有无法保存的字符！",
    "修改成功！",
    "修改成功！CRC 未更新",
    "已取消，CRC 未修改",
    "CRC 已修复",
    "已到文件末尾，从开头继续查找",
    "设置文件中的“内部名”无法使用（含有 GBK 无法表示的字符），已用默认值",
};

}  // namespace qh::test
