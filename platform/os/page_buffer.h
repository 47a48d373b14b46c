#pragma once
// A buffer that begins on a page boundary, for reads of many bytes at once. The
// kernel's copy into user memory can run at its full speed only into a
// well-aligned destination: 1 MiB preads into a std::vector's storage (which
// malloc places 16 bytes past a page boundary) were reported at 0.61-0.73 s per
// GiB against 0.11-0.12 s at page offset 0 on one machine; on the build machine
// the difference is a tenth (bench/cli/bench_cli prints it: BM_ReadAlignment).

#include <cstddef>
#include <memory>
#include <new>

namespace qh::os {

class PageBuffer {
 public:
  static constexpr std::size_t kAlignment = 4096;

  PageBuffer() = default;
  explicit PageBuffer(std::size_t size) { resize(size); }

  // Keeps the memory when it is large enough already; the bytes are not kept.
  void resize(std::size_t size) {
    if (size > capacity_) {
      bytes_.reset(static_cast<char*>(::operator new(size, std::align_val_t{kAlignment})));
      capacity_ = size;
    }
    size_ = size;
  }

  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  unsigned char* bytes() { return reinterpret_cast<unsigned char*>(bytes_.get()); }
  std::size_t size() const { return size_; }

 private:
  struct Release {
    void operator()(char* p) const { ::operator delete(p, std::align_val_t{kAlignment}); }
  };
  std::unique_ptr<char, Release> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace qh::os
