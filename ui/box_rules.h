#pragma once
// What the single-line and the multi-line box share: the byte limit for typing
// and pasting, the key hook, and the change dispatch that reports a failing
// change rule instead of letting it end the caller's sequence.

#include <cstddef>
#include <exception>
#include <functional>

namespace qh::ui {

// Sees each typed character before the box does; setting it to 0 drops it.
using KeyHook = std::function<void(char32_t& key)>;
// Receives an error raised by a change rule.
using ErrorSink = std::function<void(std::exception_ptr)>;

struct BoxRules {
  std::size_t maxBytes = 0;  // 0: no limit
  KeyHook keyHook;
  ErrorSink errorSink;

  // The character after the hook has seen it; 0 when it was dropped.
  char32_t filter(char32_t key) const {
    if (keyHook) keyHook(key);
    return key;
  }

  // How many bytes typing or pasting may add when `selected` of the `current`
  // bytes are about to be replaced.
  std::size_t room(std::size_t current, std::size_t selected) const {
    if (maxBytes == 0) return static_cast<std::size_t>(-1);
    const std::size_t kept = current - selected;
    return kept >= maxBytes ? 0 : maxBytes - kept;
  }

  template <class Emit>
  void dispatchChange(Emit emitChange) const {
    try {
      emitChange();
    } catch (...) {
      if (!errorSink) throw;
      errorSink(std::current_exception());
    }
  }
};

}  // namespace qh::ui
