/*
 * Stores edit bytes at fixed addresses: blocks_ may regrow, but that moves only the owning
 * pointers, not the arrays.
 */
#include "model/hex/append_store.h"

#include <cstring>

namespace qh::hex {

const unsigned char* AppendStore::append(const unsigned char* data, std::size_t size) {
  if (size == 0) return nullptr;
  // From 16 KiB up; shared_ and used_ stay put, so small writes go on filling their block.
  if (size >= kBlockSize / 4) {
    // Left uninitialised on purpose: the copy is the only write it needs.
    blocks_.emplace_back(new unsigned char[size]);
    std::memcpy(blocks_.back().get(), data, size);
    return blocks_.back().get();
  }
  if (kBlockSize - used_ < size) {
    blocks_.emplace_back(new unsigned char[kBlockSize]);
    shared_ = blocks_.back().get();
    used_ = 0;
  }
  unsigned char* where = shared_ + used_;
  std::memcpy(where, data, size);
  used_ += size;
  return where;
}

const unsigned char* AppendStore::adopt(std::shared_ptr<const unsigned char> owner, const unsigned char* data) {
  adopted_.push_back(std::move(owner));
  return data;
}

void AppendStore::clear() {
  blocks_.clear();
  adopted_.clear();
  shared_ = nullptr;
  // Counts as full, so the next small append allocates.
  used_ = kBlockSize;
}

}  // namespace qh::hex
