// The settings location on Linux and other POSIX systems, after the XDG base
// directory rules.
#include "platform/os/settings_location.h"

#include <fcntl.h>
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

namespace {

// 0700 whatever the umask: mkdir only ever takes bits away, chmod puts them back.
// A folder that was there already keeps the mode its owner gave it.
void makeFolderForOwnerOnly(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0) return;
  // Through a descriptor of the folder just made, never through a link put in its place.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  ::fchmod(fd, 0700);
  ::close(fd);
}

}  // namespace

void createSettingsFolder(const SettingsLocation& where) {
  makeFolderForOwnerOnly(where.configRoot);
  // The settings folder is the user's alone, so nobody else can plant a link at the file's place.
  makeFolderForOwnerOnly(where.folder);
}

}  // namespace qh::os
