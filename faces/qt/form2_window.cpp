/*
 * Sets up the About dialog at its fixed designed size and screen position, fetches the built
 * widgets by their designer names, and passes the neutral controls and the desktop on to TForm2.
 */
#include "faces/qt/form2_window.h"

#include "about/form2_design.h"

namespace qh::ui::qt {

Form2Widgets::Form2Widgets(QDialog& window) : modal_(window), builder_(form2Design(), window) {
  const FormDesign& design = form2Design();
  builder_.applyWindowLook();
  window.setFixedSize(design.clientWidth, design.clientHeight);
  window.move(design.screenPlace->x, design.screenPlace->y);
  builder_.buildControls(window);

  Image1 = builder_.widget<QLabel>("Image1");
  Label1 = builder_.widget<QLabel>("Label1");
  Label2 = builder_.widget<QLabel>("Label2");
  Label3 = builder_.widget<QLabel>("Label3");
  Label4 = builder_.widget<QLabel>("Label4");
  Label5 = builder_.widget<DoubleClickLabel>("Label5");
  Label6 = builder_.widget<QLabel>("Label6");
  // Fixed boxes: the About window's labels keep the size their text gave them.
  for (QLabel* label : {Image1, Label1, Label2, Label3, Label4, static_cast<QLabel*>(Label5), Label6}) {
    // buildControls has fitted the labels by now, so size() is the final size and not a
    // provisional one.
    label->setFixedSize(label->size());
  }
  controls_.window = &modal_;
  controls_.Label5 = builder_.built().get<Label>("Label5");
}
// Bases are constructed in the order the class declares them: the dialog first, so widgets can be
// put on it, and TForm2 last, so controls() is already filled.
Form2Window::Form2Window(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      Form2Widgets(static_cast<QDialog&>(*this)),
      TForm2(controls(), desktop()) {}

}  // namespace qh::ui::qt
