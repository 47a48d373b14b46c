#pragma once
// Progress for tests: records each piece of work and its reports, never shows
// a box, and can answer "stop" at a chosen report.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/progress.h"

namespace qh::ui {

class RecordingProgressUi : public ProgressUi {
 public:
  struct Work {
    std::string label;
    std::vector<std::uint64_t> reports;  // `done` of each report
    std::uint64_t total = 0;
    bool cancelled = false;
  };

  std::unique_ptr<Progress> begin(const std::string& label) override {
    works.push_back(Work{label, {}, 0, false});
    return std::make_unique<Recorder>(*this, works.size() - 1);
  }

  std::vector<Work> works;
  // The report (counted from 1 within one piece of work) that answers "stop";
  // 0: never.
  std::size_t cancelAtReport = 0;

 private:
  class Recorder : public Progress {
   public:
    Recorder(RecordingProgressUi& ui, std::size_t index) : ui_(ui), index_(index) {}
    bool advance(std::uint64_t done, std::uint64_t total) override {
      Work& w = ui_.works[index_];
      w.reports.push_back(done);
      w.total = total;
      if (ui_.cancelAtReport != 0 && w.reports.size() >= ui_.cancelAtReport) w.cancelled = true;
      return !w.cancelled;
    }

   private:
    RecordingProgressUi& ui_;
    std::size_t index_;
  };
};

}  // namespace qh::ui
