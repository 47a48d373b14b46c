#pragma once
// A status bar of text panels of designed widths, each widening for a text that
// needs more; the last panel reaches the right edge of the bar whatever its given width.

#include <QList>
#include <QWidget>

class QLabel;

namespace qh::ui {

class PanelStatusBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 19;

  PanelStatusBar(const QList<int>& widths, QWidget* parent = nullptr);

  int panelCount() const { return static_cast<int>(panels_.size()); }
  void setPanelText(int index, const QString& text);
  QString panelText(int index) const;
  // The panel's label, for its place on screen.
  QLabel* panel(int index) const { return panels_.at(index); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placePanels();

  QList<int> widths_;
  QList<QLabel*> panels_;
};

}  // namespace qh::ui
