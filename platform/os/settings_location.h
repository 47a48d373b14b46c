#pragma once
// Where the settings file lives, and making its folder.
//
// Linux (settings_location_posix.cpp): the configuration root is $XDG_CONFIG_HOME
// when it is set to an absolute path, else $HOME/.config (the account's home from
// the user database when HOME is unset); under it the folder "Morwenfeld" and the
// file "Quillhaven.ini".
//
// Windows (win32/settings_location_win32.cpp): the configuration root is
// %APPDATA% when it is set to an absolute path, else the roaming application
// data folder the system names; under it "Morwenfeld\Quillhaven.ini". Earlier
// versions kept the file at the fixed path
// "C:\Program Files\Morwenfeld\Quillhaven.ini", which a user may not write on
// current Windows (a program without a manifest had its writes there redirected
// to the VirtualStore folder); these places are listed in earlierFiles.

#include <string>
#include <vector>

namespace qh::os {

struct SettingsLocation {
  std::string configRoot;  // assumed to exist on Windows; may be missing on a fresh Linux account
  std::string folder;      // configRoot + "/Morwenfeld"
  std::string file;        // folder + "/Quillhaven.ini"
  // Where earlier versions kept the file, in the order they are looked at
  // (Windows only): read once into `file` while that is missing.
  std::vector<std::string> earlierFiles;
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
// Windows the application data folder always exists. The result is not looked
// at: a folder that could not be made shows up as a refused write of the
// settings file. Then, where the settings file is missing and one of
// earlierFiles can be read, its bytes become the new file (once: from then on
// the file is there).
void createSettingsFolder(const SettingsLocation& where);

}  // namespace qh::os
