// The built-in QQ preset: fills the internal name, App ID, author and description
// boxes from the settings file, so that a package takes the place of the phone's
// own QQ client once saved.
#include "platform/profile/qq_preset.h"
#include "window/form1.h"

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
}
