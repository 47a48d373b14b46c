#pragma once
// A main window whose settings file lives in a temporary configuration folder.

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/codepage/gbk.h"
#include "faces/fake/recording_dialogs.h"
#include "tests/support/test_files.h"
#include "faces/qt/form1_window.h"

namespace qh::test {

inline std::string gbk(const char* utf8) { return qh::gbk::encode(*qh::gbk::fromUtf8(utf8)).value(); }

inline const char* presetDescriptionUtf8() { return u8"Quillhaven 助你一键把应用变成手机自带QQ，简单快捷好用"; }

// The settings file after a first start, byte for byte.
inline std::string firstStartSettings() {
  return gbk(u8"[自带QQ参数]\r\n"
             u8"内部名=qq2008.mrp\r\n"
             u8"制作人=Morwenfeld\r\n") +
         gbk(u8"应用说明=") + gbk(presetDescriptionUtf8()) + "\r\n" + "APPID=203103\r\n";
}

// Points XDG_CONFIG_HOME at `root` for its lifetime.
class ConfigHome {
 public:
  explicit ConfigHome(const std::string& root) {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) before_ = old;
    ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  }
  ~ConfigHome() {
    if (before_) {
      ::setenv("XDG_CONFIG_HOME", before_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
  }

 private:
  std::optional<std::string> before_;
};

struct PresetWindowTest : ::testing::Test {
  TempDir config;
  ConfigHome home{config.path()};
  qh::ui::RecordingDialogs dialogs;
  qh::ui::qt::Form1Window form{dialogs};

  std::string settingsPath() const { return config.file("Morwenfeld/Quillhaven.ini"); }
};

}  // namespace qh::test
