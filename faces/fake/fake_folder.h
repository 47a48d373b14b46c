#pragma once
// The folder window on the fake face: its controls fakes started as
// folderDesign() says, and a form on them with recording dialogs and a desktop
// whose window-thread tasks the test (or a benchmark) runs. No toolkit.

#include <functional>
#include <string>
#include <vector>

#include "faces/fake/fake_controls.h"
#include "faces/fake/fake_start.h"
#include "faces/fake/recording_dialogs.h"
#include "window/folder_controls.h"
#include "window/folder_design.h"
#include "window/folder_form.h"

namespace qh::test {

struct FakeFolderWindow : FolderWindow {
  ui::testing::FakeFormWindow window;
  ui::testing::FakeLabel FolderLabel, FilterLabel, OthersLabel, StatusLabel;
  ui::testing::FakeTextBox FilterBox;
  ui::testing::FakeButton SetFieldButton, FixCrcButton, ReloadButton, SaveButton;
  ui::testing::FakeDataTable PackageTable;
  ui::testing::FakeListTable OtherList;
  FolderControls c;
  int shows = 0;

  FakeFolderWindow() {
    ui::BuiltForm fakes;
    for (auto [name, label] : {std::pair{"FolderLabel", &FolderLabel}, {"FilterLabel", &FilterLabel},
                               {"OthersLabel", &OthersLabel}, {"StatusLabel", &StatusLabel}})
      fakes.add(name, label);
    fakes.add("FilterBox", &FilterBox);
    for (auto [name, button] : {std::pair{"SetFieldButton", &SetFieldButton}, {"FixCrcButton", &FixCrcButton},
                                {"ReloadButton", &ReloadButton}, {"SaveButton", &SaveButton}})
      fakes.add(name, button);
    fakes.add("PackageTable", &PackageTable);
    fakes.add("OtherList", &OtherList);
    ui::testing::startAsDesigned(folderDesign(), fakes);
    c = folderControlsFrom(fakes, window);
  }
  const FolderControls& controls() const override { return c; }
  void show() override {
    window.closed = false;
    ++shows;
  }
  // Closing hides the window; it stays built.
  bool isShown() const override { return shows > 0 && !window.closed; }
};

// The folder window's form alone, on the fake face.
struct FakeFolderForm {
  ui::RecordingDialogs dialogs;
  ui::testing::FakeDesktop desktop;
  FakeFolderWindow fake;
  std::vector<std::string> openedInMainWindow;
  FolderForm form{fake.controls(), dialogs, desktop,
                  [this](const std::string& path) { openedInMainWindow.push_back(path); }};

  // Runs the window thread's tasks until every value is in the table / every check too.
  bool waitForValues() {
    return desktop.runPostedTasksUntil([this] { return form.valuesRead(); });
  }
  bool waitForChecks() {
    return desktop.runPostedTasksUntil([this] { return form.checksDone(); });
  }
};

}  // namespace qh::test
