#pragma once
// When a face's progress box shows and how often the window gets to paint
// while long work runs on its thread, stated once for every face: the box
// shows once the work has taken half a second, the window's messages run every
// 30 ms, and the bar moves in a thousand steps. Times are the face's clock in
// milliseconds, handed in, so the rule needs no clock of its own.

#include <cstdint>

namespace qh::ui {

inline constexpr std::uint64_t kProgressShowAfterMs = 500;
inline constexpr std::uint64_t kProgressMessagesEveryMs = 30;
inline constexpr int kProgressSteps = 1000;

class ProgressPace {
 public:
  explicit ProgressPace(std::uint64_t startMs, std::uint64_t showAfterMs = kProgressShowAfterMs)
      : started_(startMs), lastMessages_(startMs), showAfter_(showAfterMs) {}

  // Whether the box, not yet shown, is due at `nowMs`.
  bool boxDue(std::uint64_t nowMs) const { return nowMs - started_ >= showAfter_; }
  // Whether the window's messages are due at `nowMs`; when they are, the next
  // are due a period later.
  bool messagesDue(std::uint64_t nowMs) {
    if (nowMs - lastMessages_ < kProgressMessagesEveryMs) return false;
    lastMessages_ = nowMs;
    return true;
  }
  // The bar's position for `done` of `total`, 0 to kProgressSteps.
  static int step(std::uint64_t done, std::uint64_t total) {
    return total ? static_cast<int>(static_cast<long double>(done) * kProgressSteps / total) : 0;
  }

 private:
  std::uint64_t started_;
  std::uint64_t lastMessages_;
  std::uint64_t showAfter_;
};

}  // namespace qh::ui
