#include "model/settings/profile_names.h"

#include "platform/codepage/gbk.h"

namespace qh::profile {

namespace {

// Walks a name byte by byte, giving each byte as it is compared: an ASCII capital
// standing as a character of its own is lowered, the second byte of a
// double-byte character is given unchanged.
class FoldedBytes {
 public:
  explicit FoldedBytes(std::string_view text) : text_(text) {}
  bool atEnd() const { return pos_ >= text_.size(); }
  unsigned char next() {
    auto b = static_cast<unsigned char>(text_[pos_++]);
    if (secondByte_) {
      secondByte_ = false;
      return b;
    }
    if (gbk::isLeadByte(b) && pos_ < text_.size() && gbk::isTrailByte(static_cast<unsigned char>(text_[pos_]))) {
      secondByte_ = true;
      return b;
    }
    return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b - 'A' + 'a') : b;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  bool secondByte_ = false;
};

// <0, 0, >0 like strcmp, on the folded bytes.
int compareFolded(std::string_view a, std::string_view b) {
  FoldedBytes left(a), right(b);
  while (!left.atEnd() && !right.atEnd()) {
    unsigned char l = left.next(), r = right.next();
    if (l != r) return l < r ? -1 : 1;
  }
  if (left.atEnd() && right.atEnd()) return 0;
  return left.atEnd() ? -1 : 1;
}

}  // namespace

bool sameProfileName(std::string_view a, std::string_view b) { return compareFolded(a, b) == 0; }

}  // namespace qh::profile
