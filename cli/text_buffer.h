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
  explicit TextBuffer(std::string& out) : out_(out) { point(out.size()); }
  ~TextBuffer() { finish(); }
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  // Cuts the room taken ahead; writing may go on afterwards.
  void finish() {
    const auto length = static_cast<std::size_t>(next_ - out_.data());
    out_.resize(length);
    point(length);
  }

  // `n` bytes at the end of the text, to be written in place.
  char* room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - next_) < n) grow(n);
    char* p = next_;
    next_ += n;
    return p;
  }
  // Gives back the last `n` bytes of room taken and not written.
  void giveBack(std::size_t n) { next_ -= n; }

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
    giveBack(20 - static_cast<std::size_t>(std::to_chars(p, p + 20, value).ptr - p));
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
  // The next byte to write is at `length` in the string; the room ends at its end.
  void point(std::size_t length) {
    next_ = out_.data() + length;
    end_ = out_.data() + out_.size();
  }
  // Room in steps of its own size, not of the string's: the string may already hold
  // much text (output gathered over many files), and room is zero-filled when taken.
  // Its capacity still grows by doubling, so the text is moved rarely.
  void grow(std::size_t n) {
    const auto length = static_cast<std::size_t>(next_ - out_.data());
    out_.resize(length + std::max<std::size_t>(n, 512));
    point(length);
  }

  std::string& out_;
  char* next_ = nullptr;  // where the next byte goes; the text is everything before it
  char* end_ = nullptr;   // the end of the room taken
};

}  // namespace qh::cli
