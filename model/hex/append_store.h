#pragma once
// Where typed, pasted and overwritten bytes live: blocks that only grow and
// never move, so a piece may point into them for as long as the content or the
// undo history needs it. Small writes share blocks; a large one gets its own,
// so a big paste costs one copy and no regrowth.

#include <cstddef>
#include <memory>
#include <vector>

namespace qh::hex {

class AppendStore {
 public:
  // Keeps a copy of `data` and returns where it now lives.
  const unsigned char* append(const unsigned char* data, std::size_t size);
  // Keeps `owner` (which must keep `data` unchanged) instead of a copy.
  const unsigned char* adopt(std::shared_ptr<const unsigned char> owner, const unsigned char* data);
  // Forgets every block; only when no piece points into them any more.
  void clear();

 private:
  static constexpr std::size_t kBlockSize = 64 * 1024;
  std::vector<std::unique_ptr<unsigned char[]>> blocks_;
  std::vector<std::shared_ptr<const unsigned char>> adopted_;
  std::size_t used_ = kBlockSize;  // bytes used in the last shared block
  unsigned char* shared_ = nullptr;
};

}  // namespace qh::hex
