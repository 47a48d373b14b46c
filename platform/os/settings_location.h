#pragma once
// Where the settings file lives, and making its folder.
//
// Linux (settings_location_posix.cpp): the configuration root is $XDG_CONFIG_HOME
// when it is set to an absolute path, else $HOME/.config (the account's home from
// the user database when HOME is unset); under it the folder "Morwenfeld" and the
// file "Quillhaven.ini".
//
// Windows (no source yet; a settings_location_windows.cpp goes here): the fixed
// path "C:\Program Files\Morwenfeld\Quillhaven.ini", with configRoot
// "C:\Program Files" and folder "C:\Program Files\Morwenfeld". No environment
// variable is read there, and createSettingsFolder makes only the folder.

#include <string>

namespace qh::os {

struct SettingsLocation {
  std::string configRoot;  // assumed to exist on Windows; may be missing on a fresh Linux account
  std::string folder;      // configRoot + "/Morwenfeld"
  std::string file;        // folder + "/Quillhaven.ini"
};

// The location for this process's environment.
SettingsLocation settingsLocation();

// The rule itself, for given values of XDG_CONFIG_HOME and HOME (nullptr: unset).
// With neither usable the root is "/.config", where a write then fails and is reported.
SettingsLocation settingsLocationFor(const char* xdgConfigHome, const char* home);

// Creates the folder when it is missing, one level only. On Linux the
// configuration root is created first when missing, and both get mode 0700
// whatever the umask (the XDG base directory rules ask it of the root; for the
// settings folder it keeps other users from planting links there), since a new account need not have ~/.config yet; on
// Windows "C:\Program Files" always exists. The result is not looked at: a
// folder that could not be made shows up as a refused write of the settings file.
void createSettingsFolder(const SettingsLocation& where);

}  // namespace qh::os
