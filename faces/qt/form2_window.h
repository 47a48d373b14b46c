#pragma once
// The Qt face of the About window: a fixed dialog with the program's picture
// and texts at their places, carrying the window's behaviour, TForm2.

#include <QDialog>
#include <QLabel>

#include <memory>

#include "about/form2.h"
#include "faces/qt/double_click_label.h"
#include "faces/qt/form_builder.h"
#include "faces/qt/qt_controls.h"
#include "faces/qt/qt_desktop.h"

namespace qh::ui::qt {

// The About window's widgets and the neutral controls standing for them,
// built before the form that is given them.
class Form2Widgets {
 protected:
  explicit Form2Widgets(QDialog& window);

 public:
  QLabel* Image1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  DoubleClickLabel* Label5;
  QLabel* Label6;

 protected:
  const Form2Controls& controls() const { return controls_; }
  QtDesktop& desktop() { return desktop_; }

 private:
  // The dialog as the form sees it.
  class Modal : public ModalWindow {
   public:
    explicit Modal(QDialog& dialog) : dialog_(dialog) {}
    void showModal() override { dialog_.exec(); }

   private:
    QDialog& dialog_;
  };

  QtDesktop desktop_;
  Modal modal_;
  QtFormBuilder builder_;
  Form2Controls controls_;
};

class Form2Window : public QDialog, public Form2Widgets, public TForm2 {
  Q_OBJECT
 public:
  explicit Form2Window(QWidget* parent = nullptr);
};

}  // namespace qh::ui::qt
