/*
 * Makes the settings folder before the first write, since writing creates no folder itself.
 */
#include "model/settings/settings_file.h"

namespace qh::profile {

void prepareSettingsFile(std::unique_ptr<ProfileFile>& settings, const os::SettingsLocation& where) {
  os::createSettingsFolder(where);
  settings = std::make_unique<ProfileFile>(where.file);
  writeQqPreset(*settings);
}

}  // namespace qh::profile
