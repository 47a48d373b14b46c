// The windows' descriptions hold together, the fake face starts from them as
// the real faces do, its boxes paste by the boxes' own rules, and the program
// starts in its one order.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "about/form2_design.h"
#include "faces/fake/fake_form1.h"
#include "window/form1_design.h"
#include "window/form1_start.h"
#include "window/package_contents_design.h"

namespace qh::test {
namespace {

using ui::ControlKind;
using ui::FormDesign;

TEST(FormDesigns, NamesAreUniqueAndEveryReferenceIsToSomethingDescribed) {
  for (const FormDesign* design : {&form1Design(), &form2Design(), &packageContentsDesign()}) {
    SCOPED_TRACE(design->name);
    std::set<std::string> names;
    for (const ui::ControlDesign& control : design->controls) {
      EXPECT_TRUE(names.insert(control.name).second) << control.name;
      if (!control.popupMenu.empty()) EXPECT_NO_THROW(design->popupMenu(control.popupMenu));
      // Labels fit inside the column, so a label's designed left lies in it.
      if (control.kind == ControlKind::label && !control.fixedSize) {
        EXPECT_GE(control.place.x, design->labelColumnLeft) << control.name;
        EXPECT_LT(control.place.x, design->labelColumnRight) << control.name;
      }
    }
    std::set<std::string> tabbed;
    for (const std::string& name : design->tabOrder) {
      EXPECT_TRUE(tabbed.insert(name).second) << name;
      ASSERT_NO_THROW(design->control(name)) << name;
      EXPECT_NE(design->control(name).kind, ControlKind::label) << name;
    }
    for (const auto* menus : {&design->mainMenu, &design->popupMenus}) {
      for (const ui::MenuDesign& menu : *menus) {
        EXPECT_TRUE(names.insert(menu.name).second) << menu.name;
        for (const ui::MenuItemDesign& item : menu.items) {
          if (!item.separator()) EXPECT_TRUE(names.insert(item.name).second) << item.name;
        }
      }
    }
    if (!design->windowMenu.empty()) EXPECT_NO_THROW(design->popupMenu(design->windowMenu));
    for (const ui::TimerDesign& timer : design->timers) EXPECT_TRUE(names.insert(timer.name).second) << timer.name;
  }
}

TEST(FormDesigns, AFaceThatLeavesOutAControlIsCaughtWhenTheFormIsGivenItsControls) {
  ui::BuiltForm built;
  ui::testing::FakeFormWindow window;
  EXPECT_THROW(form1ControlsFrom(built, window), std::logic_error);
  ui::testing::FakeLabel label;
  built.add("Edit1", &label);  // a label where a box belongs
  EXPECT_THROW(built.get<ui::TextBox>("Edit1"), std::logic_error);
}

// Every fake stands where a face's control would: in the described start state.
TEST(FormDesigns, TheFakeFaceStartsAsTheMainWindowIsDescribed) {
  FakeForm1 f;
  const FormDesign& design = form1Design();
  const ui::BuiltForm built = f.fake.fakes();
  for (const ui::ControlDesign& control : design.controls) {
    SCOPED_TRACE(control.name);
    const ui::Control* made = nullptr;
    switch (control.kind) {
      case ControlKind::label: {
        const ui::Label* label = built.get<ui::Label>(control.name);
        EXPECT_EQ(label->text(), control.caption);
        made = label;
        break;
      }
      case ControlKind::edit:
      case ControlKind::memo:
        made = built.get<ui::TextBox>(control.name);
        EXPECT_EQ(static_cast<const ui::testing::FakeTextBox*>(built.get<ui::TextBox>(control.name))->multiLine(),
                  control.kind == ControlKind::memo);
        break;
      case ControlKind::button: made = built.get<ui::Button>(control.name); break;
      case ControlKind::checkBox: made = built.get<ui::CheckBox>(control.name); break;
      case ControlKind::hexView: made = built.get<ui::HexView>(control.name); break;
      default: break;
    }
    if (made == nullptr) continue;
    EXPECT_EQ(made->isVisible(), control.visible);
    EXPECT_EQ(made->isEnabled(), control.enabled);
  }
  ASSERT_EQ(f.fake.StatusBar1.panelCount(), static_cast<int>(design.statusPanels.size()));
  for (std::size_t i = 0; i < design.statusPanels.size(); ++i) {
    EXPECT_EQ(f.fake.StatusBar1.panelText(static_cast<int>(i)), design.statusPanels[i].text) << i;
  }
  EXPECT_FALSE(f.fake.Timer1.isEnabled());
}

// The fake boxes paste as the real ones do (ui/box_input.h), so the input-rule
// tests check the product's rules: one line into a one-line box, every line
// with CR LF into the description, cut on a character boundary at the limit.
TEST(FormDesigns, TheFakeBoxesPasteByTheBoxesRules) {
  const struct {
    const char* box;
    std::size_t limit;
    const char* before;
    const char* clip;
    const char* after;
    bool refused;
  } cases[] = {
      {"Edit1", 22, "", "abc\r\ndef", "abc", false},
      {"Edit1", 22, "x", "\u2028def", "x", false},
      {"Edit7", 64, "", "abc\ndef\rghi", "abc\r\ndef\r\nghi", false},
      {"Edit7", 3, "", "ab\ncd", "ab", false},  // a line break is never split
      {"Edit6", 5, "abc", "中文", "abc\xd6\xd0", false},
      {"Edit1", 22, "abc", "😀", "abc", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.clip);
    FakeForm1 f;
    bool refused = false;
    auto& box = *static_cast<ui::testing::FakeTextBox*>(f.fake.fakes().get<ui::TextBox>(c.box));
    box.onPasteRefused = [&] { refused = true; };
    box.setMaxBytes(c.limit);
    box.setText(c.before);
    box.paste(c.clip);
    EXPECT_EQ(box.text(), c.after);
    EXPECT_EQ(refused, c.refused);
  }
}

TEST(FormStart, TheWindowShowsWithItsAboutWindowThenAsksThenOpensTheNamedFiles) {
  FakeForm1 f;
  std::vector<std::string> order;
  std::vector<std::function<void()>> queued;
  Form1StartSteps steps;
  steps.makeAbout = [&] { order.push_back("about"); };
  steps.show = [&] {
    order.push_back("show");
    EXPECT_EQ(f.fake.window.outerWidth(), 400);  // FormCreate ran first
  };
  steps.onceShown = [&](std::function<void()> step) {
    order.push_back("queued");
    queued.push_back(std::move(step));
  };
  StartForm1(f.form, f.dialogs, {"missing.mrp"}, steps);
  EXPECT_EQ(order, (std::vector<std::string>{"about", "show", "queued", "queued"}));
  ASSERT_EQ(queued.size(), 2u);
  queued[0]();  // the interrupted saves: none here
  EXPECT_TRUE(f.dialogs.messages.empty());
  EXPECT_TRUE(f.dialogs.errors.empty()) << f.dialogs.errorsJoined();
  // The named file opens; that it is missing goes to the error box, not out of the step.
  EXPECT_NO_THROW(queued[1]());
  EXPECT_NE(f.dialogs.errorsJoined().find("File not found"), std::string::npos) << f.dialogs.errorsJoined();
  f.form.FormDestroy();
}

TEST(FormStart, WithoutNamedFilesOnlyTheQuestionWaitsForTheWindow) {
  FakeForm1 f;
  int queued = 0;
  Form1StartSteps steps;
  steps.makeAbout = [] {};
  steps.show = [] {};
  steps.onceShown = [&](const std::function<void()>&) { ++queued; };
  StartForm1(f.form, f.dialogs, {}, steps);
  EXPECT_EQ(queued, 1);
  f.form.FormDestroy();
}

}  // namespace
}  // namespace qh::test
