#pragma once
// The content as a sequence of pieces, each pointing into a block of bytes that
// never changes once written. The pieces sit in a randomised balanced tree
// (a treap ordered by position), so finding, cutting out or putting in a range
// costs a logarithmic number of steps whatever the file size or edit history.
// A range cut out is kept as a whole subtree: that is what an undo step holds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qh::hex {

struct Piece {
  // Null for a stretch of the base (the loaded file), read through BaseBytes at
  // `baseOffset`; otherwise bytes in memory that never change.
  const unsigned char* data = nullptr;
  std::uint64_t length = 0;
  // The edit generation that wrote these bytes; 0 for bytes read from the file.
  std::uint32_t generation = 0;
  std::uint64_t baseOffset = 0;
};

// Where base pieces get their bytes. read() throws when it cannot deliver them
// exactly as they were when the content was loaded.
class BaseBytes {
 public:
  virtual ~BaseBytes() = default;
  virtual void read(std::uint64_t offset, unsigned char* out, std::size_t count) const = 0;
};

struct PieceNode;
using PieceSubtree = std::unique_ptr<PieceNode>;

struct PieceNode {
  Piece piece;
  std::uint64_t total = 0;  // bytes in this subtree
  std::uint32_t priority = 0;
  PieceSubtree left;
  PieceSubtree right;
  ~PieceNode();
};

std::uint64_t subtreeSize(const PieceSubtree& tree);

class PieceTree {
 public:
  PieceTree();
  PieceTree(const PieceTree&) = delete;
  PieceTree& operator=(const PieceTree&) = delete;

  void clear();
  // The source of base pieces (not owned; null when every piece is in memory).
  void setBase(const BaseBytes* base) { base_ = base; }
  const BaseBytes* base() const { return base_; }
  std::uint64_t size() const { return subtreeSize(root_); }
  std::size_t pieceCount() const;

  // A one-piece subtree to put in with insertAt().
  PieceSubtree makeSubtree(const Piece& piece);
  // Detaches [offset, offset + length) and hands it back whole.
  PieceSubtree cut(std::uint64_t offset, std::uint64_t length);
  // Puts a subtree in so that its first byte lands at `offset`.
  void insertAt(std::uint64_t offset, PieceSubtree subtree);

  // Copies bytes [offset, offset + count) to `out`; when `generations` is given,
  // also each byte's generation. The range must lie inside the content.
  void read(std::uint64_t offset, unsigned char* out, std::size_t count,
            std::uint32_t* generations = nullptr) const;

  // Hands out the pieces in order one at a time (for writing the content out).
  // The tree must not change while a walker is in use.
  class Walker {
   public:
    explicit Walker(const PieceTree& tree);
    const Piece* next();  // null after the last piece

   private:
    std::vector<const PieceNode*> stack_;
    const PieceNode* node_;
  };

 private:
  std::uint32_t nextPriority();
  void split(PieceSubtree tree, std::uint64_t offset, PieceSubtree& left, PieceSubtree& right);
  static PieceSubtree merge(PieceSubtree a, PieceSubtree b);

  PieceSubtree root_;
  std::uint64_t rng_;
  const BaseBytes* base_ = nullptr;
};

}  // namespace qh::hex
