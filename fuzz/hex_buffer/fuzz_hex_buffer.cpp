// The hex view's byte model over a file read on demand (as the view loads it:
// positioned reads through a block cache, here with small blocks and a cache of
// a few, so reads cross and evict blocks all the time) against a flat vector
// with an undo stack of its own: random inserts, deletes, overwrites, pastes,
// undo, redo and saves, with the content near each edit, the undo/redo
// availability and the capped history checked after every step, and all of the
// content (by reads and by the save source) at the end.
//
// Input: one byte for the initial size, one for the history cap (small, so that
// many steps get dropped; the cap's rule does not depend on its size), one for
// the cache's block size and count, then the operations, 5 bytes each.
#include "fuzz/fuzz_check.h"
#include "model/hex/byte_model.h"
#include "model/hex/file_bytes.h"
#include "platform/os/base_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// What a step did, as plain bytes: at `offset`, `taken` went out and `put` came in.
struct PlainStep {
  std::uint64_t offset;
  Bytes taken;
  Bytes put;
  std::uint64_t cost() const { return std::max(taken.size(), put.size()); }
};

class PlainModel {
 public:
  explicit PlainModel(Bytes content, std::uint64_t limit) : content_(std::move(content)), limit_(limit) {}

  void replace(std::uint64_t offset, std::uint64_t removeCount, const Bytes& data) {
    offset = std::min<std::uint64_t>(offset, content_.size());
    removeCount = std::min<std::uint64_t>(removeCount, content_.size() - offset);
    if (removeCount == 0 && data.empty()) return;  // nothing happened, so no step
    PlainStep step{offset, Bytes(content_.begin() + offset, content_.begin() + offset + removeCount), data};
    apply(step.offset, step.taken.size(), step.put);
    redo_.clear();
    push(std::move(step));
  }

  // Returns where the step took place and how many bytes now stand there.
  std::pair<std::uint64_t, std::uint64_t> undo() {
    PlainStep step = std::move(undo_.back());
    undo_.pop_back();
    bytes_ -= step.cost();
    apply(step.offset, step.put.size(), step.taken);
    std::pair<std::uint64_t, std::uint64_t> span{step.offset, step.taken.size()};
    redo_.push_back(std::move(step));
    return span;
  }

  std::pair<std::uint64_t, std::uint64_t> redo() {
    PlainStep step = std::move(redo_.back());
    redo_.pop_back();
    apply(step.offset, step.taken.size(), step.put);
    std::pair<std::uint64_t, std::uint64_t> span{step.offset, step.put.size()};
    push(std::move(step));
    return span;
  }

  void saved() {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
  }

  const Bytes& content() const { return content_; }
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  std::size_t undoSteps() const { return undo_.size(); }
  std::size_t redoSteps() const { return redo_.size(); }
  std::uint64_t undoBytes() const { return bytes_; }

 private:
  void apply(std::uint64_t offset, std::uint64_t removeCount, const Bytes& data) {
    content_.erase(content_.begin() + offset, content_.begin() + offset + removeCount);
    content_.insert(content_.begin() + offset, data.begin(), data.end());
  }

  // The oldest steps go while the history is over the cap; the newest always stays.
  void push(PlainStep step) {
    bytes_ += step.cost();
    undo_.push_back(std::move(step));
    while (undo_.size() > 1 && bytes_ > limit_) {
      bytes_ -= undo_.front().cost();
      undo_.pop_front();
    }
  }

  Bytes content_;
  std::deque<PlainStep> undo_;  // oldest first
  std::vector<PlainStep> redo_;
  std::uint64_t bytes_ = 0;
  std::uint64_t limit_;
};

Bytes pattern(std::uint64_t count, unsigned seed) {
  Bytes out(count);
  for (std::uint64_t i = 0; i < count; ++i) out[i] = static_cast<unsigned char>(seed + i * 131 + (i >> 8));
  return out;
}

Bytes everything(const qh::hex::ByteModel& model) { return model.bytes(0, model.size()); }

constexpr std::size_t kFileSize = 255 * 32;

// The base file, made once: an anonymous file in memory, opened by its /proc
// name as the view opens any path.
const std::shared_ptr<const qh::os::BaseFile>& baseFile() {
  static const std::shared_ptr<const qh::os::BaseFile> file = [] {
    const int fd = ::memfd_create("hex-buffer-base", 0);
    FUZZ_CHECK(fd >= 0);
    const Bytes bytes = pattern(kFileSize, 7);
    FUZZ_CHECK(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    // The descriptor stays open for the life of the process, as the name's owner.
    return std::make_shared<const qh::os::BaseFile>("/proc/self/fd/" + std::to_string(fd));
  }();
  return file;
}

// What a save writes: memory pieces as they are, stretches of the base read
// from the descriptor.
Bytes fromContentSource(const qh::hex::ByteModel& model, int descriptor) {
  Bytes out;
  auto source = model.contentSource();
  for (qh::os::ContentPiece p = source(); p.size != 0; p = source()) {
    if (p.data) {
      out.insert(out.end(), p.data, p.data + p.size);
      continue;
    }
    const std::size_t at = out.size();
    out.resize(at + p.size);
    FUZZ_CHECK(::pread(descriptor, out.data() + at, p.size, static_cast<off_t>(p.baseOffset)) ==
               static_cast<ssize_t>(p.size));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t initialSize = data[0] * 32u;
  const std::uint64_t limit = 1 + data[1] * 16u;
  const std::size_t blockSize = 32u << (data[2] & 7);  // 32 .. 4096 bytes
  const std::size_t blocks = 1 + (data[2] >> 3) % 8;
  const std::uint64_t pasteUnit = 16;
  data += 3;
  size -= 3;

  const std::shared_ptr<const qh::os::BaseFile>& file = baseFile();
  const Bytes start = pattern(initialSize, 7);
  auto cache = std::make_shared<qh::hex::FileBytes>(file, blocks, blockSize);
  qh::hex::ByteModel model;
  model.resetToBase(cache, initialSize);
  model.history().setLimit(limit);
  PlainModel plain(start, limit);

  for (std::size_t at = 0; at + 5 <= size && at < 5 * 48; at += 5) {
    const unsigned op = data[at] % 8;
    const std::uint64_t offset = data[at + 1] | (data[at + 2] << 8);
    const unsigned count = data[at + 3];
    const unsigned seed = data[at + 4];
    switch (op) {
      case 0: {  // typed or small insert
        Bytes bytes = pattern(count % 17, seed);
        model.insert(offset, bytes.data(), bytes.size());
        plain.replace(offset, 0, bytes);
        break;
      }
      case 1:  // delete (a selection or one byte)
        model.remove(offset, count);
        plain.replace(offset, count, {});
        break;
      case 2: {  // overwrite, possibly past the end
        Bytes bytes = pattern(count % 33, seed);
        model.overwrite(offset, bytes.data(), bytes.size());
        plain.replace(offset, bytes.size(), bytes);
        break;
      }
      case 3: {  // paste: a large insert (the content kept to about 12 KiB, so runs stay quick)
        const std::uint64_t length = plain.content().size() < (12u << 10) ? count * pasteUnit : count;
        Bytes bytes = pattern(length, seed);
        model.insert(offset, bytes.data(), bytes.size());
        plain.replace(offset, 0, bytes);
        break;
      }
      case 4:
      case 5:
        FUZZ_CHECK(model.canUndo() == plain.canUndo());
        if (plain.canUndo()) {
          const auto expected = plain.undo();
          const auto span = model.undo();
          FUZZ_CHECK(span.offset == expected.first && span.length == expected.second);
        }
        break;
      case 6:
        FUZZ_CHECK(model.canRedo() == plain.canRedo());
        if (plain.canRedo()) {
          const auto expected = plain.redo();
          const auto span = model.redo();
          FUZZ_CHECK(span.offset == expected.first && span.length == expected.second);
        }
        break;
      case 7:
        if (seed < 32) {  // a save: what is there now is what is on disk
          FUZZ_CHECK(fromContentSource(model, file->descriptor()) == plain.content());
          model.markSaved();
          plain.saved();
          FUZZ_CHECK(!model.isModified());
        } else {  // a big delete, as of a selection over a pasted block
          model.remove(offset, count * pasteUnit);
          plain.replace(offset, count * pasteUnit, {});
        }
        break;
    }
    FUZZ_CHECK(model.size() == plain.content().size());
    constexpr std::uint64_t kWindow = 96;
    if (plain.content().size() <= kWindow) {
      FUZZ_CHECK(everything(model) == plain.content());
    } else {  // around the edit and at both ends each step, all of it at the end
      const Bytes& c = plain.content();
      const std::uint64_t last = c.size() - kWindow;
      unsigned char window[kWindow];
      for (std::uint64_t from : {std::uint64_t{0}, std::min<std::uint64_t>(offset > 40 ? offset - 40 : 0, last), last}) {
        model.read(from, window, kWindow);
        FUZZ_CHECK(std::equal(window, window + kWindow, c.begin() + from));
      }
    }
    FUZZ_CHECK(cache->cachedBlocks() <= blocks);
    if (!plain.content().empty()) {
      const std::uint64_t probe = offset % plain.content().size();
      FUZZ_CHECK(model.byteAt(probe) == plain.content()[probe]);
    }
    FUZZ_CHECK(model.canUndo() == plain.canUndo());
    FUZZ_CHECK(model.canRedo() == plain.canRedo());
    FUZZ_CHECK(model.history().undoSteps() == plain.undoSteps());
    FUZZ_CHECK(model.history().redoSteps() == plain.redoSteps());
    FUZZ_CHECK(model.history().undoBytes() == plain.undoBytes());
    FUZZ_CHECK(model.history().undoBytes() <= limit || model.history().undoSteps() == 1);
  }
  FUZZ_CHECK(everything(model) == plain.content());
  FUZZ_CHECK(fromContentSource(model, file->descriptor()) == plain.content());
  return 0;
}
