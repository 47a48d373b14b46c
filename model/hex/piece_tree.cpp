/*
 * Holds the content as a treap of pieces, ordered by position and heap-ordered by priority. No
 * node stores its own offset: it follows from the subtree totals on the way down, so an edit need
 * not renumber what comes after it. Edits are made of split and merge, which pass ownership of
 * whole subtrees along and refresh the totals on their way back up. Reading walks the pieces in
 * order and takes bytes from memory or from the base.
 */
#include "model/hex/piece_tree.h"

#include <cstring>

namespace qh::hex {

namespace {

// Needs correct totals in both children, so it runs after a child is replaced, from the bottom up.
void update(PieceNode& n) {
  n.total = n.piece.length + subtreeSize(n.left) + subtreeSize(n.right);
}

}  // namespace

std::uint64_t subtreeSize(const PieceSubtree& tree) { return tree ? tree->total : 0; }

// Each node popped here gives its children to the list before it dies, so its own destructor finds
// none and the nesting stays one level deep.
PieceNode::~PieceNode() {
  // Free long chains without deep recursion; a treap is shallow, but a subtree
  // freed here may have been built by many merges.
  std::vector<PieceSubtree> pending;
  if (left) pending.push_back(std::move(left));
  if (right) pending.push_back(std::move(right));
  while (!pending.empty()) {
    PieceSubtree n = std::move(pending.back());
    pending.pop_back();
    if (n->left) pending.push_back(std::move(n->left));
    if (n->right) pending.push_back(std::move(n->right));
  }
}

// The seed must not be zero: the shifts and xors would then yield zero forever, and equal
// priorities would let merge build one long chain.
PieceTree::PieceTree() : rng_(0x2545F4914F6CDD1Dull) {}

void PieceTree::clear() { root_.reset(); }

std::size_t PieceTree::pieceCount() const {
  std::size_t count = 0;
  for (Walker walker(*this); walker.next();) ++count;
  return count;
}

std::uint32_t PieceTree::nextPriority() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 7;
  rng_ ^= rng_ << 17;
  return static_cast<std::uint32_t>(rng_ >> 16);
}

// Empty pieces never become nodes; null stands for no bytes, and merge and insertAt accept it.
PieceSubtree PieceTree::makeSubtree(const Piece& piece) {
  if (piece.length == 0) return nullptr;
  auto node = std::make_unique<PieceNode>();
  node->piece = piece;
  node->priority = nextPriority();
  node->total = piece.length;
  return node;
}

// All of a's bytes come before b's. The root with the higher priority stays on top and the other
// tree is merged into its inner side, which keeps both the byte order and the heap order.
PieceSubtree PieceTree::merge(PieceSubtree a, PieceSubtree b) {
  if (!a) return b;
  if (!b) return a;
  if (a->priority >= b->priority) {
    a->right = merge(std::move(a->right), std::move(b));
    update(*a);
    return a;
  }
  b->left = merge(std::move(a), std::move(b->left));
  update(*b);
  return b;
}

// Puts the first `offset` bytes in left and the rest in right. An offset at or past the end leaves
// right null. A cut on a piece boundary makes no new node.
void PieceTree::split(PieceSubtree tree, std::uint64_t offset, PieceSubtree& left, PieceSubtree& right) {
  if (!tree) {
    left.reset();
    right.reset();
    return;
  }
  const std::uint64_t leftSize = subtreeSize(tree->left);
  const std::uint64_t pieceEnd = leftSize + tree->piece.length;
  if (offset <= leftSize) {
    PieceSubtree l, r;
    split(std::move(tree->left), offset, l, r);
    tree->left = std::move(r);
    update(*tree);
    left = std::move(l);
    right = std::move(tree);
  } else if (offset >= pieceEnd) {
    PieceSubtree l, r;
    split(std::move(tree->right), offset - pieceEnd, l, r);
    tree->right = std::move(l);
    update(*tree);
    left = std::move(tree);
    right = std::move(r);
  } else {
    // The cut falls inside this node's piece: its tail becomes a node of its own.
    const std::uint64_t keep = offset - leftSize;
    // With 4 bytes to the left and a piece of 10, offset 7 gives keep = 3: the node keeps 3 bytes
    // and the tail has 7, starting 3 further on in the same source. The copy also carries the
    // generation over.
    Piece tail = tree->piece;
    if (tail.data) {
      tail.data += keep;
    } else {
      tail.baseOffset += keep;
    }
    tail.length -= keep;
    tree->piece.length = keep;
    PieceSubtree rest = std::move(tree->right);
    update(*tree);
    left = std::move(tree);
    // The tail gets a fresh priority, so it cannot simply be placed above the old right subtree;
    // merge finds its place.
    right = merge(makeSubtree(tail), std::move(rest));
  }
}

PieceSubtree PieceTree::cut(std::uint64_t offset, std::uint64_t length) {
  PieceSubtree before, middle, after;
  split(std::move(root_), offset, before, middle);
  PieceSubtree taken;
  // Here `length` counts from the start of middle. A length past the end takes just what is there.
  split(std::move(middle), length, taken, after);
  root_ = merge(std::move(before), std::move(after));
  return taken;
}

void PieceTree::insertAt(std::uint64_t offset, PieceSubtree subtree) {
  if (!subtree) return;
  PieceSubtree before, after;
  split(std::move(root_), offset, before, after);
  root_ = merge(merge(std::move(before), std::move(subtree)), std::move(after));
}

void PieceTree::read(std::uint64_t offset, unsigned char* out, std::size_t count,
                     std::uint32_t* generations) const {
  // Walk down to the piece holding `offset`, remembering the path so the walk
  // can go on in order without a parent link. The path's storage is kept from
  // one read to the next: painting reads every row.
  thread_local std::vector<const PieceNode*> path;
  path.clear();
  const PieceNode* node = root_.get();
  std::uint64_t pos = offset;
  while (node && count > 0) {
    const std::uint64_t leftSize = subtreeSize(node->left);
    if (pos < leftSize) {
      path.push_back(node);
      node = node->left.get();
      continue;
    }
    pos -= leftSize;
    if (pos >= node->piece.length) {
      pos -= node->piece.length;
      node = node->right.get();
      continue;
    }
    // Copy from this piece, then go on with its in-order successors.
    for (;;) {
      const std::uint64_t avail = node->piece.length - pos;
      const std::size_t take = avail < count ? static_cast<std::size_t>(avail) : count;
      if (node->piece.data) {
        std::memcpy(out, node->piece.data + pos, take);
      } else {
        base_->read(node->piece.baseOffset + pos, out, take);
      }
      if (generations) {
        for (std::size_t i = 0; i < take; ++i) generations[i] = node->piece.generation;
        generations += take;
      }
      out += take;
      count -= take;
      // Only the first piece is entered partway; its successors are read from their start.
      pos = 0;
      if (count == 0) return;
      if (node->right) {
        node = node->right.get();
        while (node->left) {
          path.push_back(node);
          node = node->left.get();
        }
      } else {
        // The content ended before `count` was reached; the rest of `out` is left as it was.
        if (path.empty()) return;
        node = path.back();
        path.pop_back();
      }
    }
  }
}

PieceTree::Walker::Walker(const PieceTree& tree) : node_(tree.root_.get()) {}

// The stack holds nodes whose left side is under way, and node_ the subtree to descend next. The
// returned piece lies inside the tree, so an edit during the walk may leave it and the stack
// dangling.
const Piece* PieceTree::Walker::next() {
  while (node_) {
    stack_.push_back(node_);
    node_ = node_->left.get();
  }
  if (stack_.empty()) return nullptr;
  const PieceNode* n = stack_.back();
  stack_.pop_back();
  node_ = n->right.get();
  return &n->piece;
}

}  // namespace qh::hex
