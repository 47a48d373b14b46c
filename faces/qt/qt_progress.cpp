#include "faces/qt/qt_progress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>

#include "ui/progress_pace.h"

namespace qh::ui {

namespace {

std::uint64_t nowMs(const QElapsedTimer& clock) { return static_cast<std::uint64_t>(clock.elapsed()); }

class QtProgress : public Progress {
 public:
  QtProgress(const QString& label, QWidget* parent) : label_(label), parent_(parent) { clock_.start(); }
  ~QtProgress() override {
    if (box_) box_->deleteLater();
  }

  bool advance(std::uint64_t done, std::uint64_t total) override {
    if (!box_ && pace_.boxDue(nowMs(clock_))) {
      // Window-modal: the window goes on painting but takes no input while the
      // work runs under it.
      box_ = new QProgressDialog(label_, QString::fromUtf8("取消"), 0, kProgressSteps, parent_);
      box_->setWindowModality(Qt::WindowModal);
      box_->setMinimumDuration(0);
      box_->setAutoClose(false);
      box_->setAutoReset(false);
      box_->show();
    }
    if (pace_.messagesDue(nowMs(clock_))) {
      if (box_) {
        box_->setValue(ProgressPace::step(done, total));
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
  QElapsedTimer clock_;
  ProgressPace pace_{0};
  QPointer<QProgressDialog> box_;
};

}  // namespace

std::unique_ptr<Progress> QtProgressUi::begin(const std::string& label) {
  return std::make_unique<QtProgress>(QString::fromStdString(label), owner_ ? owner_() : nullptr);
}

}  // namespace qh::ui
