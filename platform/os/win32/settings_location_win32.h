#pragma once
// The Windows rule for the settings location, for given folders (tests give
// their own).

#include <string>

#include "platform/os/settings_location.h"

namespace qh::os {

// `appData` is the configuration root (the roaming application data folder);
// `localAppData` the local one, where the VirtualStore folder keeps what a
// program without a manifest wrote under "C:\Program Files" (empty: not looked at).
SettingsLocation settingsLocationForWindows(const std::string& appData, const std::string& localAppData);

// The fixed path where earlier versions kept the settings file.
inline constexpr const char* kEarlierSettingsFile = "C:\\Program Files\\Morwenfeld\\Quillhaven.ini";

}  // namespace qh::os
