// The parts of the settings file access that are the same on every system.
#include "platform/os/settings_file_access.h"

namespace qh::os {

SettingsFileError::SettingsFileError(const std::string& path, std::string reason)
    : MrpError(reason.empty() ? "Unable to write to " + path : "Unable to write to " + path + ": " + reason),
      reason_(std::move(reason)) {}

}  // namespace qh::os
