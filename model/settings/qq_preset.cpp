/*
 * Writes four fixed texts to the settings file and reads them back, each with its own fallback.
 * Key names and default texts are built once, on first use, and shared by the writer and the
 * reader, so both use the same bytes. A value that cannot be used does not stop the read: its
 * default is taken and the reason goes into the result.
 */
#include "model/settings/qq_preset.h"

#include "header/conversions.h"
#include "platform/codepage/gbk.h"

#include <stdexcept>

namespace qh::profile {

namespace {

constexpr std::int32_t kQqAppId = 203103;

// The names and texts are written here in UTF-8 and stored in GBK.
std::string gbkFromUtf8(const char* utf8) {
  // Either step can come back empty; both end in the same exception, so no half-converted name is
  // ever used as a key.
  auto text = gbk::fromUtf8(utf8);
  auto bytes = text ? gbk::encode(*text) : std::nullopt;
  if (!bytes) throw std::logic_error("preset text has no GBK form");
  return *bytes;
}

struct PresetKeys {
  std::string section = gbkFromUtf8(u8"自带QQ参数");
  std::string internalName = gbkFromUtf8(u8"内部名");
  std::string author = gbkFromUtf8(u8"制作人");
  std::string description = gbkFromUtf8(u8"应用说明");
  std::string appId = "APPID";
};

const PresetKeys& keys() {
  static const PresetKeys k;
  return k;
}

}  // namespace

const QqPreset& qqPresetDefaults() {
  static const QqPreset defaults{
      "qq2008.mrp",
      std::to_string(kQqAppId),
      "Morwenfeld",
      gbkFromUtf8(u8"Quillhaven 助你一键把应用变成手机自带QQ，简单快捷好用"),
  };
  return defaults;
}

void writeQqPreset(ProfileFile& settings) {
  const PresetKeys& k = keys();
  const QqPreset& preset = qqPresetDefaults();
  // Each call may throw, and the keys written before it then stay in the file.
  settings.writeString(k.section, k.internalName, preset.internalName);
  settings.writeString(k.section, k.author, preset.author);
  settings.writeString(k.section, k.description, preset.description);
  settings.writeString(k.section, k.appId, preset.appIdText);
}

QqPreset readQqPreset(const ProfileFile& settings) {
  const PresetKeys& k = keys();
  const QqPreset& defaults = qqPresetDefaults();
  QqPreset preset;
  // The value of `key`, or its default with the reason it could not be used.
  auto read = [&](const std::string& key) {
    const ProfileValue found = settings.lookUp(k.section, key);
    if (found.trouble == ValueTrouble::notText) {
      // This trouble concerns the whole file, so later keys would report it again; the check for
      // an empty list keeps it to one entry.
      if (preset.problems.empty()) preset.problems.push_back({key, PresetProblem::Why::notText});
    } else if (found.trouble == ValueTrouble::notGbk) {
      preset.problems.push_back({key, PresetProblem::Why::notGbk});
    }
    return found.value;
  };
  // The order of these reads is the order of the entries in problems.
  preset.internalName = read(k.internalName).value_or(defaults.internalName);
  std::int32_t appId = kQqAppId;
  if (const std::optional<std::string> text = read(k.appId)) {
    if (!qh::header::tryParseInt32(*text, &appId)) {
      // Set again so that the default stands whatever the failed parse left in appId.
      appId = kQqAppId;
      preset.problems.push_back({k.appId, PresetProblem::Why::notNumber});
    }
  }
  // Rebuilt from the number, so the file's own spelling of it is not kept.
  preset.appIdText = std::to_string(appId);
  preset.author = read(k.author).value_or(defaults.author);
  preset.description = read(k.description).value_or(defaults.description);
  return preset;
}

}  // namespace qh::profile
