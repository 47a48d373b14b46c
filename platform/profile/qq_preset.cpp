/*
 * Writes and reads one settings section of four entries through ProfileFile, using the same
 * built-in values as the text to write and as the fallback on reading. Key names and defaults are
 * built once, on first use, from literals in the source. Names and values are handed over as GBK
 * bytes; ProfileFile converts them itself when the file is UTF-8.
 */
#include "platform/profile/qq_preset.h"

#include "platform/codepage/gbk.h"

#include <stdexcept>

namespace qh::profile {

namespace {

constexpr std::int32_t kQqAppId = 203103;

// The names and texts are written here in UTF-8 and stored in GBK.
std::string gbkFromUtf8(const char* utf8) {
  auto text = gbk::fromUtf8(utf8);
  auto bytes = text ? gbk::encode(*text) : std::nullopt;
  // The texts are fixed in the program, so a failed conversion is a programming error, not bad
  // input.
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
  // Filled by position: reordering the string fields of QqPreset would still compile and swap the
  // texts.
  static const QqPreset defaults{
      "qq2008.mrp",
      std::to_string(kQqAppId),
      "Morwenfeld",
      gbkFromUtf8(u8"Quillhaven 助你一键把应用变成手机自带QQ，简单快捷好用"),
  };
  return defaults;
}

// Each writeString rewrites the file on its own, so a ProfileWriteError midway leaves the earlier
// entries changed.
void writeQqPreset(ProfileFile& settings) {
  const PresetKeys& k = keys();
  const QqPreset& preset = qqPresetDefaults();
  settings.writeString(k.section, k.internalName, preset.internalName);
  settings.writeString(k.section, k.author, preset.author);
  settings.writeString(k.section, k.description, preset.description);
  settings.writeString(k.section, k.appId, preset.appIdText);
}

QqPreset readQqPreset(const ProfileFile& settings) {
  const PresetKeys& k = keys();
  const QqPreset& defaults = qqPresetDefaults();
  QqPreset preset;
  preset.internalName = settings.readString(k.section, k.internalName, defaults.internalName);
  // Goes through a number, so an entry that is missing or does not parse gives "203103".
  preset.appIdText = std::to_string(settings.readInteger(k.section, k.appId, kQqAppId));
  preset.author = settings.readString(k.section, k.author, defaults.author);
  preset.description = settings.readString(k.section, k.description, defaults.description);
  return preset;
}

}  // namespace qh::profile
