#pragma once
// The program's settings file, prepared at every start.
//
// In the main window's start-up:
//     qh::profile::prepareSettingsFile(SettingsFile);   // std::unique_ptr<ProfileFile> SettingsFile;
// and for the preset command:
//     qh::profile::QqPreset preset = qh::profile::readQqPreset(*SettingsFile);

#include "platform/os/settings_location.h"
#include "model/settings/profile_file.h"
#include "model/settings/qq_preset.h"

#include <memory>

namespace qh::profile {

// 1. makes the settings folder when it is missing (the result is not looked at);
// 2. puts a new ProfileFile for the settings file into `settings`;
// 3. writes the QQ preset (writeQqPreset).
// The object is in `settings` before the first write, so it exists even when a
// write is refused: the ProfileWriteError ("Unable to write to <path>") then leaves
// this function and the later writes are skipped.
void prepareSettingsFile(std::unique_ptr<ProfileFile>& settings,
                         const os::SettingsLocation& where = os::settingsLocation());

}  // namespace qh::profile
