#include "faces/qt/panel_status_bar.h"

#include "ui/label_fit.h"
#include "faces/qt/system_palette.h"
#include <QLabel>

namespace qh::ui {
namespace {
constexpr int kGap = 2;
constexpr int kTopMargin = 2;
}  // namespace

PanelStatusBar::PanelStatusBar(const QList<int>& widths, QWidget* parent) : QWidget(parent), widths_(widths) {
  // The bar keeps the system's face colour, not its window's.
  setPalette(systemPalette());
  setAutoFillBackground(true);
  setFixedHeight(kHeight);
  for (qsizetype i = 0; i < widths.size(); ++i) {
    auto* label = new QLabel(this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setIndent(2);
    panels_.push_back(label);
  }
  placePanels();
}

void PanelStatusBar::setPanelText(int index, const QString& text) {
  panels_.at(index)->setText(text);
  placePanels();
}

QString PanelStatusBar::panelText(int index) const { return panels_.at(index)->text(); }

void PanelStatusBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placePanels();
}

// Designed widths from the left, wider where a text needs more (an offset of
// ten digits and more); the last panel takes whatever is left up to the right edge.
void PanelStatusBar::placePanels() {
  int x = 0;
  for (qsizetype i = 0; i < panels_.size(); ++i) {
    const bool last = i + 1 == panels_.size();
    QLabel* panel = panels_.at(i);
    const int padding = 2 * panel->frameWidth() + 2 * panel->indent() + 2;
    const int needed = panelWidth(widths_.at(i), panel->fontMetrics().horizontalAdvance(panel->text()), padding);
    const int w = last ? std::max(needed, width() - x) : needed;
    panels_.at(i)->setGeometry(x, kTopMargin, w, height() - kTopMargin);
    x += w + kGap;
  }
}

}  // namespace qh::ui
