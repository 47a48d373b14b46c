#pragma once
// A Qt top window as the neutral form sees it: what every window of the face
// does alike. Each window says itself how its outer width is set.

#include <QString>
#include <QWidget>

#include <string>

#include "ui/form_window.h"

namespace qh::ui::qt {

class QtWindowFrame : public FormWindow {
 public:
  explicit QtWindowFrame(QWidget& window) : window_(window) {}
  void setCaption(const std::string& utf8) override { window_.setWindowTitle(QString::fromStdString(utf8)); }
  int outerWidth() const override { return window_.frameGeometry().width(); }
  void close() override { window_.close(); }
  void repaint() override { window_.repaint(); }
  void setAcceptDrops(bool accept) override { window_.setAcceptDrops(accept); }

 protected:
  QWidget& window_;
};

}  // namespace qh::ui::qt
