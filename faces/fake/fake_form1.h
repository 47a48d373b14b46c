#pragma once
// The main window on the fake face: every control a fake one, started as the
// window's description says, the dialogs a recording one, so the window's
// behaviour runs without any toolkit. A test drives the fakes
// (fake.Edit1.typeText, fake.openmrp.click, fake.window.drop) and reads what
// the form made of it.

#include "faces/fake/fake_controls.h"
#include "faces/fake/fake_folder.h"
#include "faces/fake/fake_start.h"
#include "faces/fake/recording_dialogs.h"
#include "window/form1.h"
#include "window/form1_design.h"
#include "window/package_contents_design.h"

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

  FakePackageContents() {
    ui::BuiltForm fakes;
    fakes.add("PackageLabel", &PackageLabel);
    fakes.add("EntryList", &EntryList);
    fakes.add("ProblemsLabel", &ProblemsLabel);
    fakes.add("ExtractButton", &ExtractButton);
    ui::testing::startAsDesigned(packageContentsDesign(), fakes);
  }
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
  ui::testing::FakeStatusBar StatusBar1{static_cast<int>(form1Design().statusPanels.size())};
  ui::testing::FakeTimer Timer1;
  ui::testing::FakeMenuItem N2, N3, N5, N6, QQ1, N8, N7;
  ui::testing::FakeMenuItem FixCrcItem, PackageContentsItem, OpenFolderItem;
  ui::testing::FakeMenuItem PreviousPackageItem, NextPackageItem;
  ui::testing::FakeMenuList RecentFilesList;
  ui::testing::FakeMenuItem HexCopyItem, HexPasteItem, HexSelectAllItem;
  ui::testing::FakeMenuItem HexFindItem, HexFindNextItem, HexGoToItem;
  ui::testing::FakeDesktop desktop;
  // The folder window once the form built it (it keeps it).
  FakeFolderWindow* folderWindow = nullptr;
  // Done while the package contents window is on screen, with that window.
  std::function<void(FakePackageContents&)> whileContentsShown;

  // In the start state a face gives them.
  FakeForm1Controls() { ui::testing::startAsDesigned(form1Design(), fakes()); }

  // The fakes by their designer names.
  ui::BuiltForm fakes() {
    ui::BuiltForm f;
    for (auto [name, label] : {std::pair{"Label1", &Label1}, {"Label2", &Label2}, {"Label3", &Label3},
                               {"Label4", &Label4}, {"Label5", &Label5}, {"Label6", &Label6}, {"Label7", &Label7},
                               {"Label8", &Label8}, {"Label9", &Label9}, {"Label10", &Label10}})
      f.add(name, label);
    for (auto [name, box] : {std::pair{"Edit1", &Edit1}, {"Edit2", &Edit2}, {"Edit3", &Edit3}, {"Edit4", &Edit4},
                             {"Edit5", &Edit5}, {"Edit6", &Edit6}, {"Edit7", &Edit7}})
      f.add(name, box);
    for (auto [name, button] : {std::pair{"InfoSaveBtn", &InfoSaveBtn}, {"openmrp", &openmrp},
                                {"backBtn", &backBtn}, {"ReName1", &ReName1}, {"ReName2", &ReName2}})
      f.add(name, button);
    f.add("HexCheck", &HexCheck);
    f.add("HexView", &HexView);
    f.add("StatusBar1", &StatusBar1);
    f.add("Timer1", &Timer1);
    for (auto [name, item] :
         {std::pair{"N2", &N2}, {"N3", &N3}, {"N5", &N5}, {"N6", &N6}, {"QQ1", &QQ1}, {"N8", &N8}, {"N7", &N7},
          {"FixCrcItem", &FixCrcItem}, {"PackageContentsItem", &PackageContentsItem}, {"OpenFolderItem", &OpenFolderItem}, {"HexCopyItem", &HexCopyItem},
          {"HexPasteItem", &HexPasteItem}, {"HexSelectAllItem", &HexSelectAllItem}, {"HexFindItem", &HexFindItem},
          {"HexFindNextItem", &HexFindNextItem}, {"HexGoToItem", &HexGoToItem},
          {"PreviousPackageItem", &PreviousPackageItem}, {"NextPackageItem", &NextPackageItem}})
      f.add(name, item);
    f.add("RecentFilesList", &RecentFilesList);
    return f;
  }

  Form1Controls controls() {
    Form1Controls c = form1ControlsFrom(fakes(), window);
    c.makePackageContents = [this] {
      auto contents = std::make_unique<FakePackageContents>();
      contents->window.whileShown = [this, shown = contents.get()] {
        if (whileContentsShown) whileContentsShown(*shown);
      };
      return std::unique_ptr<PackageContentsWindow>(std::move(contents));
    };
    c.makeFolderWindow = [this] {
      auto folder = std::make_unique<FakeFolderWindow>();
      folderWindow = folder.get();
      return std::unique_ptr<FolderWindow>(std::move(folder));
    };
    return c;
  }
};

struct FakeForm1 {
  ui::RecordingDialogs dialogs;
  FakeForm1Controls fake;
  TForm1 form{fake.controls(), dialogs, fake.desktop};
};

}  // namespace qh::test
