/*
 * Looks up each control of a built form by its designer name and type, and gathers the pointers
 * with the window's into one struct.
 */
#include "window/folder_controls.h"

using namespace qh::ui;

FolderControls folderControlsFrom(const BuiltForm& built, FormWindow& window) {
  FolderControls c;
  c.window = &window;
  // These names must match the ones in folderDesign(), so a control renamed there is renamed here
  // too.
  c.FolderLabel = built.get<Label>("FolderLabel");
  c.FilterLabel = built.get<Label>("FilterLabel");
  c.FilterBox = built.get<TextBox>("FilterBox");
  c.SetFieldButton = built.get<Button>("SetFieldButton");
  c.FixCrcButton = built.get<Button>("FixCrcButton");
  c.ReloadButton = built.get<Button>("ReloadButton");
  c.SaveButton = built.get<Button>("SaveButton");
  c.PackageTable = built.get<DataTable>("PackageTable");
  c.OthersLabel = built.get<Label>("OthersLabel");
  c.OtherList = built.get<ListTable>("OtherList");
  c.StatusLabel = built.get<Label>("StatusLabel");
  return c;
}
