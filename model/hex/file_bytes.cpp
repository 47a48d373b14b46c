#include "model/hex/file_bytes.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/os/errors.h"

namespace qh::hex {

FileBytes::FileBytes(std::shared_ptr<const qh::os::BaseFile> file, std::size_t maxBlocks, std::size_t blockSize)
    : file_(std::move(file)),
      maxBlocks_(std::max<std::size_t>(maxBlocks, 1)),
      blockSize_(std::max<std::size_t>(blockSize, 1)) {}

const FileBytes::Block& FileBytes::block(std::uint64_t index) const {
  auto found = byIndex_.find(index);
  if (found != byIndex_.end()) {
    blocks_.splice(blocks_.begin(), blocks_, found->second);
    return blocks_.front();
  }
  const std::uint64_t start = index * blockSize_;
  const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(blockSize_, file_->size() - start));
  if (blocks_.size() < maxBlocks_) {
    blocks_.push_front(Block{index, std::unique_ptr<unsigned char[]>(new unsigned char[blockSize_]), 0});
    byIndex_.emplace(index, blocks_.begin());
  } else {
    // The oldest block, its memory and its index entry, becomes the new one:
    // nothing is allocated once the cache is full.
    blocks_.splice(blocks_.begin(), blocks_, std::prev(blocks_.end()));
    auto entry = byIndex_.extract(blocks_.front().index);
    entry.key() = index;
    byIndex_.insert(std::move(entry));
    blocks_.front().index = index;
  }
  Block& fresh = blocks_.front();
  fresh.size = 0;  // nothing valid until the read succeeds
  try {
    file_->readAt(start, fresh.bytes.get(), size);
  } catch (...) {
    byIndex_.erase(index);
    blocks_.pop_front();
    throw;
  }
  fresh.size = size;
  return fresh;
}

void FileBytes::read(std::uint64_t offset, unsigned char* out, std::size_t count) const {
  // Reads this long skip the cache: they would only push out what is on screen.
  if (count >= 4 * blockSize_) {
    file_->readAt(offset, out, count);
    return;
  }
  while (count > 0) {
    const Block& b = block(offset / blockSize_);
    const std::size_t within = static_cast<std::size_t>(offset % blockSize_);
    if (within >= b.size) throw qh::os::BaseFileError(qh::os::BaseFileError::Stage::Read, qh::os::iocode::kShorterThanLoaded);
    const std::size_t take = std::min(count, b.size - within);
    std::memcpy(out, b.bytes.get() + within, take);
    out += take;
    offset += take;
    count -= take;
  }
}

}  // namespace qh::hex
