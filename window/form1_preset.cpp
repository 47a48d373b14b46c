// The built-in QQ preset: fills the internal name, App ID, author and description
// boxes from the settings file, so that a package takes the place of the phone's
// own QQ client once saved.
#include "platform/codepage/gbk.h"
#include "model/settings/qq_preset.h"
#include "window/form1.h"

namespace {

// One line for the notice label: which key kept its default, and why.
std::string presetProblemNotice(const std::vector<qh::profile::PresetProblem>& problems) {
  using Why = qh::profile::PresetProblem::Why;
  std::string text = "设置文件：";
  for (std::size_t i = 0; i < problems.size(); ++i) {
    const qh::profile::PresetProblem& p = problems[i];
    if (i > 0) text += "；";
    if (p.why == Why::notText) {
      text += "不是有效的 UTF-16";
      continue;
    }
    text += qh::gbk::toUtf8(qh::gbk::decode(p.key));
    text += p.why == Why::notNumber ? "不是数字" : "含 GBK 没有的字";
  }
  return text + "，已用默认值";
}

}  // namespace

void TForm1::QQ1Click() {
  // Under an open question the boxes it may be about stay as they are.
  if (dialogs_.questionOpen()) return;
  // The file is read afresh, so edits made to it while the program runs count.
  // Without a settings object (start-up did not get that far) the defaults serve.
  const qh::profile::QqPreset preset =
      SettingsFile ? qh::profile::readQqPreset(*SettingsFile) : qh::profile::qqPresetDefaults();
  // Each setText runs that box's change rules before the next box is filled.
  Edit2->setText(preset.internalName);
  Edit4->setText(preset.appIdText);
  Edit6->setText(preset.author);
  Edit7->setText(preset.description);
  // Said last, so that no box's own notice covers it.
  if (!preset.problems.empty()) ShowNotice(presetProblemNotice(preset.problems));
}
