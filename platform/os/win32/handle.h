#pragma once
// A Windows handle closed at the end of its scope.

#include <windows.h>

#include <utility>

namespace qh::os {

class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE h) : h_(h == nullptr ? INVALID_HANDLE_VALUE : h) {}
  Handle(Handle&& other) noexcept : h_(std::exchange(other.h_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      reset();
      h_ = std::exchange(other.h_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { reset(); }

  HANDLE get() const { return h_; }
  explicit operator bool() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE release() { return std::exchange(h_, INVALID_HANDLE_VALUE); }
  void reset() {
    if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
  }
  // False when the system reports a failed close (the last error tells why).
  bool close() {
    const HANDLE h = release();
    return h == INVALID_HANDLE_VALUE || ::CloseHandle(h);
  }

 private:
  HANDLE h_ = INVALID_HANDLE_VALUE;
};

}  // namespace qh::os
