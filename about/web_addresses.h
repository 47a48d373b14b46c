#pragma once
// The two web addresses the program opens in the browser (through
// qh::shell::openWebAddress): the makers' website, from the About window's
// address line, and the update page, from the main window's "检查更新".
// The status bar's promotional line names the same site (kWebsiteAddressText),
// so every place that advertises an address sends the user to one site.

namespace qh::about {

inline constexpr const char* kWebsiteAddress = "https://example.com/";
// What the About window shows of the website's address.
inline constexpr const char* kWebsiteAddressText = "example.com";
inline constexpr const char* kUpdatePageAddress = "https://example.com/quillhaven/update";

}  // namespace qh::about
