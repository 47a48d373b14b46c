#pragma once
// The loaded file as the base of the byte model: read by position when bytes
// are shown or needed, through a small cache of blocks, so memory stays bounded
// whatever the file's size. No mapping: a file shortened by another program
// gives an error, never a fault.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/hex/piece_tree.h"
#include "platform/os/base_file.h"

namespace qh::hex {

class FileBytes : public BaseBytes {
 public:
  static constexpr std::size_t kBlockSize = 64 * 1024;
  static constexpr std::size_t kDefaultBlocks = 256;  // 16 MiB at most

  explicit FileBytes(std::shared_ptr<const qh::os::BaseFile> file, std::size_t maxBlocks = kDefaultBlocks,
                     std::size_t blockSize = kBlockSize);

  // Throws qh::os::BaseFileError (Read) when the file can no longer give the
  // bytes it had at load.
  void read(std::uint64_t offset, unsigned char* out, std::size_t count) const override;

  const qh::os::BaseFile& file() const { return *file_; }
  std::size_t cachedBlocks() const { return blocks_.size(); }

 private:
  struct Block {
    std::uint64_t index;
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t size;
  };
  const Block& block(std::uint64_t index) const;

  std::shared_ptr<const qh::os::BaseFile> file_;
  std::size_t maxBlocks_;
  std::size_t blockSize_;
  // Most recently used first.
  mutable std::list<Block> blocks_;
  mutable std::unordered_map<std::uint64_t, std::list<Block>::iterator> byIndex_;
};

}  // namespace qh::hex
