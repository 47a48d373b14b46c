#pragma once
// The fake face starts its controls as a window's description says, as the
// real faces build theirs: each label with its caption, each control shown
// or hidden, enabled or not, the description box multi-line, the status
// panels with their texts.

#include "faces/fake/fake_controls.h"
#include "ui/built_form.h"
#include "ui/form_design.h"

namespace qh::ui::testing {

inline void startAsDesigned(const FormDesign& design, const BuiltForm& fakes) {
  for (const ControlDesign& control : design.controls) {
    Control* made = nullptr;
    switch (control.kind) {
      case ControlKind::label: {
        Label* label = fakes.get<Label>(control.name);
        label->setText(control.caption);
        made = label;
        break;
      }
      case ControlKind::edit:
      case ControlKind::memo: {
        auto* box = static_cast<FakeTextBox*>(fakes.get<TextBox>(control.name));
        box->setMultiLine(control.kind == ControlKind::memo);
        made = box;
        break;
      }
      case ControlKind::button: made = fakes.get<Button>(control.name); break;
      case ControlKind::checkBox: made = fakes.get<CheckBox>(control.name); break;
      case ControlKind::hexView: made = fakes.get<HexView>(control.name); break;
      case ControlKind::listTable: made = fakes.get<ListTable>(control.name); break;
      case ControlKind::dataTable: made = fakes.get<DataTable>(control.name); break;
      case ControlKind::statusBar: {
        StatusBar* bar = fakes.get<StatusBar>(control.name);
        for (std::size_t i = 0; i < design.statusPanels.size(); ++i) {
          if (!design.statusPanels[i].text.empty()) bar->setPanelText(static_cast<int>(i), design.statusPanels[i].text);
        }
        break;
      }
      case ControlKind::picture: break;  // nothing the behaviour uses
    }
    if (made == nullptr) continue;
    made->setVisible(control.visible);
    made->setEnabled(control.enabled);
  }
}

}  // namespace qh::ui::testing
