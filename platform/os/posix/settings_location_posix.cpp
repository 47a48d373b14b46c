// The settings location on Linux and other POSIX systems, after the XDG base
// directory rules.
#include "platform/os/settings_location.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace qh::os {

namespace {

constexpr const char* kFolderName = "Morwenfeld";
constexpr const char* kFileName = "Quillhaven.ini";

bool isSet(const char* value) { return value != nullptr && value[0] != '\0'; }

std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string homeFromUserDatabase() {
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && isSet(entry->pw_dir) ? entry->pw_dir : std::string();
}

}  // namespace

SettingsLocation settingsLocationFor(const char* xdgConfigHome, const char* home) {
  SettingsLocation where;
  // A relative XDG_CONFIG_HOME is invalid by the XDG rules and is ignored.
  if (isSet(xdgConfigHome) && xdgConfigHome[0] == '/') {
    where.configRoot = withoutTrailingSlashes(xdgConfigHome);
  } else {
    std::string base = isSet(home) ? withoutTrailingSlashes(home) : std::string();
    if (base == "/") base.clear();
    where.configRoot = base + "/.config";
  }
  std::string root = where.configRoot == "/" ? std::string() : where.configRoot;
  where.folder = root + "/" + kFolderName;
  where.file = where.folder + "/" + kFileName;
  return where;
}

SettingsLocation settingsLocation() {
  const char* home = std::getenv("HOME");
  std::string fallbackHome;
  if (!isSet(home)) {
    fallbackHome = homeFromUserDatabase();
    home = fallbackHome.c_str();
  }
  return settingsLocationFor(std::getenv("XDG_CONFIG_HOME"), home);
}

void createSettingsFolder(const SettingsLocation& where) {
  ::mkdir(where.configRoot.c_str(), 0700);
  ::mkdir(where.folder.c_str(), 0777);
}

}  // namespace qh::os
