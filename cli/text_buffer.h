#pragma once
// Text put together at the end of a string by writing into room taken ahead:
// the commands write a few hundred bytes per file in dozens of small pieces, and
// growing the string piece by piece cost more than reading the file. The string
// holds exactly the text once the buffer is finished (finish() or its end).

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qh::cli {

class TextBuffer {
 public:
  // Writes after what `out` holds.
  explicit TextBuffer(std::string& out) : out_(out), length_(out.size()) {}
  ~TextBuffer() { finish(); }
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  // Cuts the room taken ahead; writing may go on afterwards.
  void finish() { out_.resize(length_); }

  // `n` bytes at the end of the text, to be written in place.
  char* room(std::size_t n) {
    if (out_.size() - length_ < n) grow(n);
    char* p = out_.data() + length_;
    length_ += n;
    return p;
  }

  void append(std::string_view text) { copy(room(text.size()), text); }
  void append(char c) { *room(1) = c; }
  void appendSpaces(std::size_t n) { std::memset(room(n), ' ', n); }
  // Eight lower-case hexadecimal digits.
  void appendHex32(std::uint32_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    char* p = room(8);
    for (int i = 7; i >= 0; --i, value >>= 4) p[i] = kDigits[value & 0xF];
  }
  void appendNumber(std::uint64_t value) {
    char* p = room(20);
    length_ -= 20 - static_cast<std::size_t>(std::to_chars(p, p + 20, value).ptr - p);
  }

  // Short pieces copied without a call to memcpy (most are a few bytes): two
  // overlapping words of a fixed size, which the compiler turns into moves.
  static void copy(char* to, std::string_view from) {
    const std::size_t n = from.size();
    const char* f = from.data();
    if (n >= 8 && n <= 16) {
      std::memcpy(to, f, 8);
      std::memcpy(to + n - 8, f + n - 8, 8);
    } else if (n >= 4 && n < 8) {
      std::memcpy(to, f, 4);
      std::memcpy(to + n - 4, f + n - 4, 4);
    } else if (n < 4) {
      for (std::size_t i = 0; i < n; ++i) to[i] = f[i];
    } else {
      std::memcpy(to, f, n);
    }
  }

 private:
  void grow(std::size_t n) { out_.resize(std::max(length_ + n, out_.size() + out_.size() / 2) + 256); }

  std::string& out_;
  std::size_t length_;  // of the text in out_; the rest is room taken ahead
};

}  // namespace qh::cli
