// The byte model against a plain vector: edits, undo and redo, the history cap,
// changed marks, the writer's view of the content, and offsets past 4 GiB.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "model/hex/byte_model.h"

namespace {

using qh::hex::ByteModel;
using Bytes = std::vector<unsigned char>;

Bytes pattern(std::size_t n, unsigned seed = 1) {
  Bytes b(n);
  std::mt19937 rng(seed);
  for (auto& x : b) x = static_cast<unsigned char>(rng());
  return b;
}

// A loaded file held in memory.
class MemoryBase : public qh::hex::BaseBytes {
 public:
  explicit MemoryBase(Bytes bytes) : bytes_(std::move(bytes)) {}
  void read(std::uint64_t offset, unsigned char* out, std::size_t count) const override {
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), count, out);
  }

 private:
  Bytes bytes_;
};

// A loaded file of zero bytes only, of any size, that takes no memory.
class ZeroBase : public qh::hex::BaseBytes {
 public:
  void read(std::uint64_t, unsigned char* out, std::size_t count) const override { std::fill_n(out, count, 0); }
};

// A model over a file holding `bytes`.
void load(ByteModel& model, const Bytes& bytes) {
  model.resetToBase(std::make_shared<MemoryBase>(bytes), bytes.size());
}

Bytes contentOf(const ByteModel& model) { return model.bytes(0, model.size()); }

// Appends the bytes of one piece of the save's source: its own, or a stretch of the base.
void appendPiece(const ByteModel& model, const qh::os::ContentPiece& piece, Bytes& out) {
  const std::size_t at = out.size();
  out.resize(at + piece.size);
  if (piece.data) {
    std::copy(piece.data, piece.data + piece.size, out.begin() + at);
  } else {
    model.base()->read(piece.baseOffset, out.data() + at, piece.size);
  }
}

Bytes written(const ByteModel& model) {
  Bytes out;
  auto source = model.contentSource();
  for (qh::os::ContentPiece p = source(); p.size != 0; p = source()) appendPiece(model, p, out);
  return out;
}

TEST(ByteModel, RandomEditsMatchAVectorAndUndoAllTheWayBack) {
  for (unsigned seed : {1u, 2u, 3u}) {
    ByteModel model;
    model.history().setLimit(UINT64_MAX);
    Bytes reference = pattern(3000, seed);
    load(model, reference);
    std::vector<Bytes> states{reference};
    std::mt19937 rng(seed * 77);
    for (int i = 0; i < 1500; ++i) {
      const std::uint64_t size = reference.size();
      const std::uint64_t at = size ? rng() % (size + 1) : 0;
      const std::size_t n = 1 + rng() % 40;
      const Bytes data = pattern(n, rng());
      switch (rng() % 3) {
        case 0:
          model.insert(at, data.data(), n);
          reference.insert(reference.begin() + static_cast<std::ptrdiff_t>(at), data.begin(), data.end());
          break;
        case 1: {
          if (at >= size) continue;
          const std::size_t k = std::min<std::size_t>(n, size - at);
          model.remove(at, k);
          reference.erase(reference.begin() + static_cast<std::ptrdiff_t>(at),
                          reference.begin() + static_cast<std::ptrdiff_t>(at + k));
          break;
        }
        default: {
          model.overwrite(at, data.data(), n);
          for (std::size_t j = 0; j < n; ++j) {
            if (at + j < reference.size()) {
              reference[at + j] = data[j];
            } else {
              reference.push_back(data[j]);
            }
          }
        }
      }
      states.push_back(reference);
      ASSERT_EQ(model.size(), reference.size()) << "seed " << seed << " step " << i;
      if (i % 50 == 0) {
        ASSERT_EQ(contentOf(model), reference) << "seed " << seed << " step " << i;
      }
    }
    ASSERT_EQ(contentOf(model), reference);
    ASSERT_EQ(written(model), reference);
    EXPECT_GT(model.pieceCount(), 100u);

    // Every state is reached again on the way back and on the way forward.
    for (std::size_t s = states.size() - 1; s > 0; --s) {
      ASSERT_TRUE(model.canUndo());
      model.undo();
      if (s % 97 == 0) {
        ASSERT_EQ(contentOf(model), states[s - 1]);
      }
    }
    EXPECT_FALSE(model.canUndo());
    EXPECT_EQ(contentOf(model), states.front());
    for (std::size_t s = 1; s < states.size(); ++s) {
      ASSERT_TRUE(model.canRedo());
      model.redo();
      if (s % 89 == 0) {
        ASSERT_EQ(contentOf(model), states[s]);
      }
    }
    EXPECT_EQ(contentOf(model), states.back());
  }
}

TEST(ByteModel, UndoReportsWhereAndANewEditDropsTheRedoSteps) {
  ByteModel model;
  load(model, Bytes{'a', 'b', 'c', 'd'});
  const unsigned char xy[] = {'x', 'y'};
  model.insert(2, xy, 2);
  EXPECT_EQ(contentOf(model), (Bytes{'a', 'b', 'x', 'y', 'c', 'd'}));
  ByteModel::Span span = model.undo();
  EXPECT_EQ(span.offset, 2u);
  EXPECT_EQ(span.length, 0u);
  EXPECT_EQ(contentOf(model), (Bytes{'a', 'b', 'c', 'd'}));
  span = model.redo();
  EXPECT_EQ(span.length, 2u);
  model.undo();
  const unsigned char z = 'z';
  model.overwrite(0, &z, 1);
  EXPECT_FALSE(model.canRedo());
  EXPECT_EQ(contentOf(model), (Bytes{'z', 'b', 'c', 'd'}));
}

TEST(ByteModel, EditsOutsideTheContentAreClipped) {
  ByteModel model;
  load(model, Bytes{1, 2, 3});
  model.remove(2, 100);
  EXPECT_EQ(contentOf(model), (Bytes{1, 2}));
  const unsigned char v[] = {7, 8, 9};
  model.overwrite(1, v, 3);  // runs past the end: the rest is appended
  EXPECT_EQ(contentOf(model), (Bytes{1, 7, 8, 9}));
  model.insert(99, v, 1);  // past the end: at the end
  EXPECT_EQ(contentOf(model), (Bytes{1, 7, 8, 9, 7}));
  model.remove(10, 1);
  EXPECT_EQ(model.history().undoSteps(), 3u);  // nothing done, nothing recorded
}

struct CapCase {
  const char* name;
  std::vector<std::uint64_t> insertSizes;
  std::size_t stepsLeft;
};

TEST(ByteModel, HistoryCapDropsTheOldestStepsFirst) {
  const std::uint64_t KiB = 1024;
  const std::vector<CapCase> cases = {
      {"five steps of 300 KiB keep three", {300 * KiB, 300 * KiB, 300 * KiB, 300 * KiB, 300 * KiB}, 3},
      {"exactly 1 MiB is kept whole", {512 * KiB, 512 * KiB}, 2},
      {"one byte over drops the oldest", {512 * KiB, 512 * KiB, 1}, 2},
      {"a step above the cap alone is kept", {100, 2048 * KiB}, 1},
      {"a small step after a huge one drops it", {2048 * KiB, 10}, 1},
  };
  for (const CapCase& c : cases) {
    SCOPED_TRACE(c.name);
    ByteModel model;
    load(model, Bytes{0xEE});
    std::vector<Bytes> states{contentOf(model)};
    for (std::size_t i = 0; i < c.insertSizes.size(); ++i) {
      const Bytes data = pattern(c.insertSizes[i], static_cast<unsigned>(i + 5));
      model.insert(model.size(), data.data(), data.size());
      states.push_back(contentOf(model));
    }
    EXPECT_EQ(model.history().undoSteps(), c.stepsLeft);
    EXPECT_LE(model.history().undoBytes(), std::max<std::uint64_t>(1048576, c.insertSizes.back()));
    while (model.canUndo()) model.undo();
    // Undoing everything that is left ends at the state after the dropped steps.
    EXPECT_EQ(contentOf(model), states[c.insertSizes.size() - c.stepsLeft]);
  }
}

TEST(ByteModel, AStepCountsTheBytesItInsertsRemovesOrOverwrites) {
  ByteModel model;
  load(model, pattern(4096));
  const Bytes data = pattern(100, 9);
  model.overwrite(10, data.data(), 100);
  EXPECT_EQ(model.history().undoBytes(), 100u);
  model.remove(0, 50);
  EXPECT_EQ(model.history().undoBytes(), 150u);
  model.insert(0, data.data(), 30);
  EXPECT_EQ(model.history().undoBytes(), 180u);
}

TEST(ByteModel, ChangedMarksFollowEditsUndoAndSaving) {
  ByteModel model;
  load(model, Bytes(8, 0x11));
  const unsigned char v = 0x22;
  model.overwrite(3, &v, 1);
  bool changed[8];
  unsigned char out[8];
  model.read(0, out, 8, changed);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(changed[i], i == 3) << i;
  EXPECT_TRUE(model.isModified());
  model.undo();
  model.read(0, out, 8, changed);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(changed[i]) << i;
  model.redo();
  model.markSaved();
  model.read(0, out, 8, changed);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(changed[i]) << i;
  EXPECT_EQ(out[3], 0x22);
  EXPECT_FALSE(model.isModified());
  EXPECT_FALSE(model.canUndo());
}

TEST(ByteModel, TheWriterGetsSmallPiecesGatheredAndBigOnesWhole) {
  ByteModel model;
  Bytes reference = pattern(300000);
  // Put in as one edit, so every piece lies in memory (stretches of a loaded
  // file go out as stretches, whatever their size).
  model.insert(0, reference.data(), reference.size());
  std::mt19937 rng(4);
  for (int i = 0; i < 3000; ++i) {  // many one-byte pieces
    const std::uint64_t at = rng() % reference.size();
    const unsigned char v = static_cast<unsigned char>(rng());
    model.overwrite(at, &v, 1);
    reference[at] = v;
  }
  std::size_t calls = 0;
  Bytes out;
  auto source = model.contentSource();
  for (qh::os::ContentPiece p = source(); p.size != 0; p = source()) {
    ++calls;
    appendPiece(model, p, out);
  }
  EXPECT_EQ(out, reference);
  EXPECT_LT(calls, 100u);  // not one call per piece
}

TEST(ByteModel, EmptyContent) {
  ByteModel model;
  model.clear();
  EXPECT_EQ(model.size(), 0u);
  EXPECT_TRUE(written(model).empty());
  const unsigned char v = 5;
  model.insert(0, &v, 1);
  EXPECT_EQ(contentOf(model), Bytes{5});
  model.undo();
  EXPECT_EQ(model.size(), 0u);
}

// A run of typing: each key's edit joins the step before it.
void typeRun(ByteModel& model, std::uint64_t at, const Bytes& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) model.joinNextEdit();
    model.overwrite(at + i, &keys[i], 1);
  }
}

TEST(ByteModel, JoinedEditsAreUndoneAndRedoneAsOneStep) {
  ByteModel model;
  load(model, Bytes{'a', 'b', 'c', 'd'});
  typeRun(model, 0, Bytes{'1', '2'});
  typeRun(model, 2, Bytes{'3', '4', '5'});  // the last one appends
  EXPECT_EQ(contentOf(model), (Bytes{'1', '2', '3', '4', '5'}));
  EXPECT_EQ(model.history().undoSteps(), 5u);

  ByteModel::Span span = model.undo();
  EXPECT_EQ(contentOf(model), (Bytes{'1', '2', 'c', 'd'}));
  EXPECT_EQ(span.offset, 2u);  // where the run began
  model.undo();
  EXPECT_EQ(contentOf(model), (Bytes{'a', 'b', 'c', 'd'}));
  EXPECT_FALSE(model.canUndo());
  model.redo();
  EXPECT_EQ(contentOf(model), (Bytes{'1', '2', 'c', 'd'}));
  model.redo();
  EXPECT_EQ(contentOf(model), (Bytes{'1', '2', '3', '4', '5'}));
  EXPECT_FALSE(model.canRedo());

  // With nothing to join, the edit stands alone.
  ByteModel fresh;
  load(fresh, Bytes{'a', 'b'});
  const unsigned char z = 'z';
  fresh.joinNextEdit();
  fresh.overwrite(0, &z, 1);
  EXPECT_EQ(fresh.history().undoSteps(), 1u);
  // An undo forgets a pending join: the edit after it is a step of its own.
  fresh.overwrite(1, &z, 1);
  fresh.joinNextEdit();
  fresh.undo();
  fresh.insert(2, &z, 1);
  fresh.undo();
  EXPECT_EQ(contentOf(fresh), (Bytes{'z', 'b'}));
}

TEST(ByteModel, ModifiedFollowsTheSavePoint) {
  ByteModel model;
  load(model, Bytes{'a', 'b', 'c'});
  EXPECT_FALSE(model.isModified());
  const unsigned char x = 'x';
  model.overwrite(0, &x, 1);
  model.overwrite(1, &x, 1);
  EXPECT_TRUE(model.isModified());
  model.undo();
  EXPECT_TRUE(model.isModified());
  model.undo();
  EXPECT_FALSE(model.isModified());  // back at the loaded content
  model.redo();
  EXPECT_TRUE(model.isModified());
  model.markSaved();
  EXPECT_FALSE(model.isModified());
  model.insert(3, &x, 1);
  EXPECT_TRUE(model.isModified());
  model.undo();
  EXPECT_FALSE(model.isModified());  // back at the saved content
  model.redo();
  EXPECT_TRUE(model.isModified());
  // An undo after a new edit on another branch does not land on the save point.
  model.undo();
  model.overwrite(0, &x, 1);
  model.undo();
  EXPECT_FALSE(model.isModified());
  // A new load is the new save point.
  model.redo();
  load(model, Bytes{'q'});
  EXPECT_FALSE(model.isModified());
}

TEST(ByteModel, StepsDroppedByTheCapLeaveTheSavePointOutOfReach) {
  ByteModel model;
  model.history().setLimit(4);
  load(model, Bytes(8, 0));
  const Bytes data = pattern(3, 2);
  model.overwrite(0, data.data(), 3);
  model.overwrite(3, data.data(), 3);  // 6 bytes of steps: the first is dropped
  ASSERT_EQ(model.history().undoSteps(), 1u);
  model.undo();
  EXPECT_FALSE(model.canUndo());
  // The content still holds the first edit, so it differs from the file.
  EXPECT_TRUE(model.isModified());
  model.redo();
  EXPECT_TRUE(model.isModified());
}

TEST(ByteModel, ChangeCountMovesWithEveryChange) {
  ByteModel model;
  load(model, Bytes{1, 2});
  const unsigned char v = 9;
  std::uint64_t before = model.changeCount();
  const auto movedOn = [&](const char* what) {
    EXPECT_GT(model.changeCount(), before) << what;
    before = model.changeCount();
  };
  model.overwrite(0, &v, 1);
  movedOn("overwrite");
  model.undo();
  movedOn("undo");
  model.redo();
  movedOn("redo");
  model.markSaved();
  movedOn("save");
  model.remove(0, 100);
  movedOn("remove");
  load(model, Bytes{});
  movedOn("load");
  model.remove(5, 1);  // nothing to remove: nothing changed
  EXPECT_EQ(model.changeCount(), before);
}

// Offsets past 4 GiB, over a 6 GiB file of zero bytes.
TEST(ByteModel, OffsetsBeyondFourGiB) {
  const std::uint64_t size = 6ull << 30;
  ByteModel model;
  model.resetToBase(std::make_shared<ZeroBase>(), size);
  EXPECT_EQ(model.size(), size);

  const std::uint64_t at = (5ull << 30) + 3;
  const unsigned char abc[] = {'a', 'b', 'c'};
  model.insert(at, abc, 3);
  EXPECT_EQ(model.size(), size + 3);
  EXPECT_EQ(model.bytes(at - 1, 5), (Bytes{0, 'a', 'b', 'c', 0}));
  const unsigned char x = 'x';
  model.overwrite((4ull << 30) + 1, &x, 1);
  EXPECT_EQ(model.byteAt((4ull << 30) + 1), 'x');
  EXPECT_EQ(model.byteAt(1), 0);  // the same place modulo 4 GiB is untouched
  model.remove(size + 2, 1);      // the very last byte
  EXPECT_EQ(model.size(), size + 2);
  EXPECT_EQ(model.byteAt(size + 1), 0);
  EXPECT_EQ(model.byteAt(at + 2), 'c');
  model.undo();
  model.undo();
  model.undo();
  EXPECT_EQ(model.size(), size);
  EXPECT_EQ(model.byteAt(at), 0);
  EXPECT_EQ(model.byteAt((4ull << 30) + 1), 0);
}

}  // namespace
