/*
 * Checks how the settings path is chosen and how its folder is made. The table-driven cases pass
 * both variables' values straight to settingsLocationFor, so they leave the process environment
 * alone. One test changes the real environment to check settingsLocation, then restores it. The
 * last two create folders inside a temporary directory.
 */
#include "platform/os/settings_location.h"

#include "tests/support/test_files.h"
#include "tests/support/test_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace qh::os {
namespace {

struct LocationCase {
  const char* xdgConfigHome;  // nullptr: unset
  const char* home;
  // Expected config root, without a trailing slash unless it is "/" itself.
  const char* root;
};

// Null is tested first because streaming a null char pointer is undefined; an empty value prints
// as nothing, so it stays distinct from "(unset)".
void PrintTo(const LocationCase& c, std::ostream* os) {
  *os << "XDG_CONFIG_HOME=" << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)")
      << " HOME=" << (c.home ? c.home : "(unset)");
}

class SettingsLocationRule : public ::testing::TestWithParam<LocationCase> {};

TEST_P(SettingsLocationRule, XdgConfigHomeWhenAbsoluteElseHomeDotConfig) {
  const LocationCase& c = GetParam();
  SettingsLocation where = settingsLocationFor(c.xdgConfigHome, c.home);
  EXPECT_EQ(where.configRoot, c.root);
  // A root of "/" already ends in the separator, so it is emptied here: the expected folder is
  // "/Morwenfeld", not "//Morwenfeld".
  const std::string root = where.configRoot == "/" ? "" : where.configRoot;
  EXPECT_EQ(where.folder, root + "/Morwenfeld");
  EXPECT_EQ(where.file, root + "/Morwenfeld/Quillhaven.ini");
}

// An empty or relative XDG value counts as unset and falls back to home; with both null the root
// is "/.config".
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLocationRule,
    ::testing::Values(LocationCase{"/xdg/conf", "/home/u", "/xdg/conf"},
                      LocationCase{"/xdg/conf/", "/home/u", "/xdg/conf"},
                      LocationCase{nullptr, "/home/u", "/home/u/.config"},
                      LocationCase{"", "/home/u", "/home/u/.config"},
                      LocationCase{"relative/conf", "/home/u", "/home/u/.config"},
                      LocationCase{nullptr, "/home/u/", "/home/u/.config"},
                      LocationCase{nullptr, "/", "/.config"},
                      LocationCase{"/", "/home/u", "/"},
                      LocationCase{nullptr, nullptr, "/.config"}),
    [](const auto& info) {
      const LocationCase& c = info.param;
      return "Xdg" + (c.xdgConfigHome ? qh::test::testName(c.xdgConfigHome) : std::string("Unset")) + "_Home" +
             (c.home ? qh::test::testName(c.home) : std::string("Unset"));
    });

TEST(SettingsLocation, FollowsTheEnvironment) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied before the first setenv, which may invalidate the pointers getenv returned.
  const std::string keptXdg = oldXdg ? oldXdg : "", keptHome = oldHome ? oldHome : "";

  ::setenv("HOME", "/home/someone", 1);
  ::setenv("XDG_CONFIG_HOME", "/elsewhere/config", 1);
  EXPECT_EQ(settingsLocation().file, "/elsewhere/config/Morwenfeld/Quillhaven.ini");
  ::unsetenv("XDG_CONFIG_HOME");
  // The second call must read the environment again; a result cached from the first would fail
  // here.
  EXPECT_EQ(settingsLocation().file, "/home/someone/.config/Morwenfeld/Quillhaven.ini");

  // No else is needed, since the variable is already unset at this point.
  if (oldXdg) ::setenv("XDG_CONFIG_HOME", keptXdg.c_str(), 1);
  if (oldHome) ::setenv("HOME", keptHome.c_str(), 1); else ::unsetenv("HOME");
}

TEST(SettingsLocation, CreatesTheFolderAndAMissingConfigRoot) {
  qh::test::TempDir dir;
  SettingsLocation where = settingsLocationFor(dir.file("config").c_str(), nullptr);
  createSettingsFolder(where);
  EXPECT_TRUE(qh::test::fileExists(where.folder));
  EXPECT_FALSE(qh::test::fileExists(where.file));
  createSettingsFolder(where);  // already there: nothing happens, nothing fails
  EXPECT_TRUE(qh::test::fileExists(where.folder));
}

TEST(SettingsLocation, CreatesOneLevelBelowTheRootOnly) {
  qh::test::TempDir dir;
  SettingsLocation where = settingsLocationFor(dir.file("a/b/config").c_str(), nullptr);
  createSettingsFolder(where);  // the root's own parent is missing: nothing is made
  // Looking at the topmost missing level is enough: without "a", nothing below it can exist.
  EXPECT_FALSE(qh::test::fileExists(dir.file("a")));
}

}  // namespace
}  // namespace qh::os
