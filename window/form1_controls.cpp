/*
 * Turns a built form into the struct of typed pointers through which the window's code reaches its
 * controls. Each pointer is looked up by the same name string that form1_design.cpp gives the
 * control, so the two files must change together.
 */
#include "window/form1_controls.h"

Form1Controls form1ControlsFrom(const qh::ui::BuiltForm& built, qh::ui::FormWindow& window) {
  using namespace qh::ui;
  Form1Controls c;
  // Only the address is kept, so the window must outlive the returned struct and its copies.
  c.window = &window;
  // The name is a plain string and the type is chosen here, so the compiler cannot notice a name
  // that differs from the design's. A renamed control needs its string changed here too.
  c.Label1 = built.get<Label>("Label1");
  c.Label2 = built.get<Label>("Label2");
  c.Label3 = built.get<Label>("Label3");
  c.Label4 = built.get<Label>("Label4");
  c.Label5 = built.get<Label>("Label5");
  c.Label6 = built.get<Label>("Label6");
  c.Label7 = built.get<Label>("Label7");
  c.Label8 = built.get<Label>("Label8");
  c.Label9 = built.get<Label>("Label9");
  c.Label10 = built.get<Label>("Label10");
  c.Edit1 = built.get<TextBox>("Edit1");
  c.Edit2 = built.get<TextBox>("Edit2");
  c.Edit3 = built.get<TextBox>("Edit3");
  c.Edit4 = built.get<TextBox>("Edit4");
  c.Edit5 = built.get<TextBox>("Edit5");
  c.Edit6 = built.get<TextBox>("Edit6");
  c.Edit7 = built.get<TextBox>("Edit7");
  c.InfoSaveBtn = built.get<Button>("InfoSaveBtn");
  c.openmrp = built.get<Button>("openmrp");
  c.backBtn = built.get<Button>("backBtn");
  c.ReName1 = built.get<Button>("ReName1");
  c.ReName2 = built.get<Button>("ReName2");
  c.HexCheck = built.get<CheckBox>("HexCheck");
  c.HexView = built.get<HexView>("HexView");
  c.StatusBar1 = built.get<StatusBar>("StatusBar1");
  c.Timer1 = built.get<Timer>("Timer1");
  c.N2 = built.get<MenuItem>("N2");
  c.N3 = built.get<MenuItem>("N3");
  c.N5 = built.get<MenuItem>("N5");
  c.N6 = built.get<MenuItem>("N6");
  c.QQ1 = built.get<MenuItem>("QQ1");
  c.N8 = built.get<MenuItem>("N8");
  c.N7 = built.get<MenuItem>("N7");
  c.FixCrcItem = built.get<MenuItem>("FixCrcItem");
  c.PackageContentsItem = built.get<MenuItem>("PackageContentsItem");
  c.HexCopyItem = built.get<MenuItem>("HexCopyItem");
  c.HexPasteItem = built.get<MenuItem>("HexPasteItem");
  c.HexSelectAllItem = built.get<MenuItem>("HexSelectAllItem");
  c.HexFindItem = built.get<MenuItem>("HexFindItem");
  c.HexFindNextItem = built.get<MenuItem>("HexFindNextItem");
  c.HexGoToItem = built.get<MenuItem>("HexGoToItem");
  // makePackageContents and makeFolderWindow are still empty at this point; calling an empty
  // std::function throws std::bad_function_call, so they must be set before use.
  return c;
}
