#pragma once
// Builds a window of the Qt face from its description (ui/form_design.h): the
// window's caption, colour and font, each control by its kind at its place in
// its font and colour and start state, the tab order, the menus and the timers;
// and the neutral control standing for each, by designer name (ui/built_form.h).
// Every Qt widget keeps its designer name as its object name.

#include <QAction>
#include <QColor>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/built_form.h"
#include "ui/form_design.h"

namespace qh::ui::qt {

QColor qtColour(const Rgb& rgb);
// The font a control of the description takes, on top of `inherited` (the window's).
QFont qtFont(const FontDesign& font, const QFont& inherited);
// Text in `colour`; disabled controls keep the system's grey text.
void setTextColour(QWidget* widget, const QColor& colour);

class QtFormBuilder {
 public:
  // A control the builder does not make itself (the hex view): the widget, on
  // `parent`, and the neutral control standing for it, which the caller keeps.
  struct Made {
    QWidget* widget = nullptr;
    BuiltForm::Part part;
  };
  using MakeControl = std::function<Made(const ControlDesign&, QWidget* parent)>;

  QtFormBuilder(const FormDesign& design, QWidget& window);
  QtFormBuilder(const QtFormBuilder&) = delete;
  QtFormBuilder& operator=(const QtFormBuilder&) = delete;

  // The window's caption, colour and font: first, as the controls take their
  // fonts and colours from it.
  void applyWindowLook();
  // Every control on `client` in the description's order, then the tab order.
  void buildControls(QWidget& client, const MakeControl& makeOther = {});
  // The main menu into `bar` and the context menus, owned by the window.
  void buildMenus(QMenuBar* bar);
  // A resizable window's controls for a client area of `size`: at the designed
  // size each stands where it was built. More room widens the controls that
  // span the window and moves those in its right half along; the tables take
  // the extra height and what stands below them moves down.
  void placeControls(const QSize& size);

  template <class Widget>
  Widget* widget(const std::string& name) const {
    return qobject_cast<Widget*>(widgets_.at(name));
  }
  QMenu* menu(const std::string& name) const { return menus_.at(name); }
  QAction* action(const std::string& name) const { return actions_.at(name); }
  const BuiltForm& built() const { return built_; }

 private:
  QWidget* makeControl(const ControlDesign& control, QWidget& client, const MakeControl& makeOther);
  QWidget* makeLabel(const ControlDesign& control, QWidget& client);
  void fit(const ControlDesign& control);
  void fillMenu(QMenu* menu, const MenuDesign& design);
  template <class Adapter, class Widget>
  Adapter* adapt(Widget* widget);

  const FormDesign& design_;
  QWidget& window_;
  std::map<std::string, QWidget*> widgets_;
  std::map<std::string, QRect> builtPlaces_;  // where each control stood once built
  std::map<std::string, QMenu*> menus_;
  std::map<std::string, QAction*> actions_;
  std::vector<std::shared_ptr<void>> adapters_;  // each of its own type
  BuiltForm built_;
};

}  // namespace qh::ui::qt
