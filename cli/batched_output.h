#pragma once
// What a command prints over many files, gathered and handed to the stream 64 KiB
// at a time: handed over a file at a time, the stream's own work and its writes of
// 8 KiB cost about a tenth of what the command spends per small file.

#include <ostream>
#include <string>

namespace qh::cli {

class BatchedOutput {
 public:
  // The room is taken at once: grown by doubling, the text was copied into fresh
  // memory five times before its first hand-over, in every run.
  explicit BatchedOutput(std::ostream& out) : out_(out) { text_.reserve(kPiece + kPiece / 4); }
  ~BatchedOutput() { flush(); }
  BatchedOutput(const BatchedOutput&) = delete;
  BatchedOutput& operator=(const BatchedOutput&) = delete;

  // The text waiting to go out: append to it, then call gathered().
  std::string& text() { return text_; }
  // Hands the text over once a piece's worth has gathered.
  void gathered() {
    if (text_.size() >= kPiece) handOver();
  }
  // Hands everything over and flushes the stream: before anything goes to another
  // stream, and at the end.
  void flush() {
    handOver();
    out_.flush();
  }

 private:
  static constexpr std::size_t kPiece = 64 << 10;
  void handOver() {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

  std::ostream& out_;
  std::string text_;
};

}  // namespace qh::cli
