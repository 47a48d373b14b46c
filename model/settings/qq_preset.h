#pragma once
// The built-in QQ preset: the internal name and App ID of the phone's own QQ
// client, with an author and a description, kept in section "自带QQ参数" of the
// settings file. All texts are GBK bytes.

#include "model/settings/profile_file.h"

#include <string>
#include <vector>

namespace qh::profile {

// A key whose value is in the file but could not be used: its default stands.
struct PresetProblem {
  enum class Why {
    notGbk,     // it holds a character GBK has no form for
    notNumber,  // "APPID" is no number
    notText,    // the file marks itself UTF-16 but is none (said once, for the first key)
  };
  std::string key;  // GBK bytes, as the file names it
  Why why;
};

struct QqPreset {
  std::string internalName;  // key "内部名"
  std::string appIdText;     // key "APPID", read as a number, given as decimal text
  std::string author;        // key "制作人"
  std::string description;   // key "应用说明"
  std::vector<PresetProblem> problems;  // in the order of the keys above
};

// What the program writes at every start, which is also what a read falls back
// to: "qq2008.mrp", "203103", "Morwenfeld" and the promotional line (53 bytes).
const QqPreset& qqPresetDefaults();

// Writes the preset in its fixed order: "内部名", "制作人", "应用说明", "APPID".
// The first refused write throws ProfileWriteError and the later ones are not tried.
void writeQqPreset(ProfileFile& settings);

// The preset as the file holds it now (read afresh from disk), key by key in the
// order the preset command fills its boxes: internal name, App ID, author,
// description. Missing keys and an App ID that is not a number give the defaults;
// a value there that could not be used is named in `problems`.
QqPreset readQqPreset(const ProfileFile& settings);

}  // namespace qh::profile
