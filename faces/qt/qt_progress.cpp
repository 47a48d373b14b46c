#include "faces/qt/qt_progress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>

namespace qh::ui {

namespace {

constexpr qint64 kShowAfterMs = 500;
constexpr qint64 kEventsEveryMs = 30;
constexpr int kSteps = 1000;

class QtProgress : public Progress {
 public:
  QtProgress(const QString& label, QWidget* parent) : label_(label), parent_(parent) {
    started_.start();
    lastEvents_.start();
  }
  ~QtProgress() override {
    if (box_) box_->deleteLater();
  }

  bool advance(std::uint64_t done, std::uint64_t total) override {
    if (!box_ && started_.elapsed() >= kShowAfterMs) {
      // Window-modal: the window goes on painting but takes no input while the
      // work runs under it.
      box_ = new QProgressDialog(label_, QString::fromUtf8("取消"), 0, kSteps, parent_);
      box_->setWindowModality(Qt::WindowModal);
      box_->setMinimumDuration(0);
      box_->setAutoClose(false);
      box_->setAutoReset(false);
      box_->show();
    }
    if (lastEvents_.elapsed() >= kEventsEveryMs) {
      lastEvents_.restart();
      if (box_) {
        box_->setValue(total ? static_cast<int>(static_cast<long double>(done) * kSteps / total) : 0);
        QApplication::processEvents();
      } else {
        // Before the box shows, only painting and timers: no click may reach
        // content that is being worked on.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      }
    }
    return !(box_ && box_->wasCanceled());
  }

 private:
  QString label_;
  QPointer<QWidget> parent_;
  QElapsedTimer started_;
  QElapsedTimer lastEvents_;
  QPointer<QProgressDialog> box_;
};

}  // namespace

std::unique_ptr<Progress> QtProgressUi::begin(const std::string& label) {
  return std::make_unique<QtProgress>(QString::fromStdString(label), owner_ ? owner_() : nullptr);
}

}  // namespace qh::ui
