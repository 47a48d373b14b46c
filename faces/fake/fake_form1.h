#pragma once
// The main window on the fake face: every control a fake one, the dialogs a
// recording one, so the window's behaviour runs without any toolkit. A test
// drives the fakes (fake.Edit1.typeText, fake.openmrp.click, fake.window.drop)
// and reads what the form made of it.

#include "faces/fake/fake_controls.h"
#include "faces/fake/recording_dialogs.h"
#include "window/form1.h"

#include <functional>
#include <memory>

namespace qh::test {

// The package contents window on the fake face.
struct FakePackageContents : PackageContentsWindow {
  ui::testing::FakeModalWindow window;
  ui::testing::FakeLabel PackageLabel, ProblemsLabel;
  ui::testing::FakeListTable EntryList;
  ui::testing::FakeButton ExtractButton;
  PackageContentsControls c{&window, &PackageLabel, &EntryList, &ProblemsLabel, &ExtractButton};
  const PackageContentsControls& controls() const override { return c; }
};

// The fake controls, built before the form that is given them.
struct FakeForm1Controls {
  ui::testing::FakeFormWindow window;
  ui::testing::FakeLabel Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10;
  ui::testing::FakeTextBox Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7;
  ui::testing::FakeButton InfoSaveBtn, openmrp, backBtn, ReName1, ReName2;
  ui::testing::FakeCheckBox HexCheck;
  ui::testing::FakeHexView HexView;
  ui::testing::FakeStatusBar StatusBar1{5};
  ui::testing::FakeTimer Timer1;
  ui::testing::FakeMenuItem N2, N3, N5, N6, QQ1, N8, N7;
  ui::testing::FakeMenuItem FixCrcItem, PackageContentsItem;
  ui::testing::FakeMenuItem HexCopyItem, HexPasteItem, HexSelectAllItem;
  ui::testing::FakeMenuItem HexFindItem, HexFindNextItem, HexGoToItem;
  ui::testing::FakeDesktop desktop;
  // Done while the package contents window is on screen, with that window.
  std::function<void(FakePackageContents&)> whileContentsShown;

  // In the start state a face gives them.
  FakeForm1Controls() {
    Label10.setVisible(false);
    InfoSaveBtn.setEnabled(false);
    HexCheck.setEnabled(false);
    HexView.setVisible(false);
    StatusBar1.setPanelText(1, "更多精彩请访问 example.com");
    StatusBar1.setPanelText(2, "偏移：");
    StatusBar1.setPanelText(3, "数值：");
  }

  Form1Controls controls() {
    Form1Controls c;
    c.window = &window;
    c.Label1 = &Label1;
    c.Label2 = &Label2;
    c.Label3 = &Label3;
    c.Label4 = &Label4;
    c.Label5 = &Label5;
    c.Label6 = &Label6;
    c.Label7 = &Label7;
    c.Label8 = &Label8;
    c.Label9 = &Label9;
    c.Label10 = &Label10;
    c.Edit1 = &Edit1;
    c.Edit2 = &Edit2;
    c.Edit3 = &Edit3;
    c.Edit4 = &Edit4;
    c.Edit5 = &Edit5;
    c.Edit6 = &Edit6;
    c.Edit7 = &Edit7;
    c.InfoSaveBtn = &InfoSaveBtn;
    c.openmrp = &openmrp;
    c.backBtn = &backBtn;
    c.ReName1 = &ReName1;
    c.ReName2 = &ReName2;
    c.HexCheck = &HexCheck;
    c.HexView = &HexView;
    c.StatusBar1 = &StatusBar1;
    c.Timer1 = &Timer1;
    c.N2 = &N2;
    c.N3 = &N3;
    c.N5 = &N5;
    c.N6 = &N6;
    c.QQ1 = &QQ1;
    c.N8 = &N8;
    c.N7 = &N7;
    c.FixCrcItem = &FixCrcItem;
    c.PackageContentsItem = &PackageContentsItem;
    c.makePackageContents = [this] {
      auto contents = std::make_unique<FakePackageContents>();
      contents->window.whileShown = [this, shown = contents.get()] {
        if (whileContentsShown) whileContentsShown(*shown);
      };
      return std::unique_ptr<PackageContentsWindow>(std::move(contents));
    };
    c.HexCopyItem = &HexCopyItem;
    c.HexPasteItem = &HexPasteItem;
    c.HexSelectAllItem = &HexSelectAllItem;
    c.HexFindItem = &HexFindItem;
    c.HexFindNextItem = &HexFindNextItem;
    c.HexGoToItem = &HexGoToItem;
    return c;
  }
};

struct FakeForm1 {
  ui::RecordingDialogs dialogs;
  FakeForm1Controls fake;
  TForm1 form{fake.controls(), dialogs, fake.desktop};
};

}  // namespace qh::test
