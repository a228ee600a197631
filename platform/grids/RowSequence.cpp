/*
 * Stores a sequence of integers split into vector blocks, with a 1-based binary indexed tree over
 * the block sizes. Locate turns a sequence index into a block and offset, using the tree or a
 * one-block cache, and Get and Set go through it. Insert and Erase change one block, then either
 * update one tree path or call Balance. Balance splits or merges blocks and rebuilds the tree.
 * Resize, Append, ExtendIdentity and MoveBlock are built from Insert and Erase, while Permute
 * rewrites values in place and leaves the block sizes as they are.
 */
#include "platform/grids/RowSequence.h"

#include <algorithm>
#include <bit>

namespace grids {

TRowSequence::TRowSequence(Integer Count, Integer Fill) { Resize(Count, Fill); }

// Builds the tree in O(n): each node adds its own block's size and then passes its total to its
// parent j + lowbit(j). For sizes 512, 600, 700 the tree becomes [0, 512, 1112, 700], where node 2
// covers blocks 1..2 and node 3 covers block 3.
void TRowSequence::Rebuild() {
  const std::size_t n = blocks_.size();
  tree_.assign(n + 1, 0);
  for (std::size_t j = 1; j <= n; ++j) {
    tree_[j] += static_cast<Integer>(blocks_[j - 1].size());
    // In unsigned arithmetic ~j + 1 equals -j, so j & -j is the lowest set bit of j.
    const std::size_t parent = j + (j & (~j + 1));
    if (parent <= n) tree_[parent] += tree_[j];
  }
  // Block boundaries may have moved, so the cached block is dropped.
  cacheStart_ = -1;
}

void TRowSequence::AddToIndex(std::size_t Block, Integer Delta) {
  // Walks upward through every tree node whose range contains the block.
  for (std::size_t j = Block + 1; j < tree_.size(); j += j & (~j + 1)) tree_[j] += Delta;
  cacheStart_ = -1;
}

void TRowSequence::Locate(Integer Index, std::size_t& Block, Integer& Offset) const {
  // Fast path: the block found last time still holds Index, so the lookup costs O(1).
  if (cacheStart_ >= 0 && Index >= cacheStart_ &&
      Index < cacheStart_ + static_cast<Integer>(blocks_[cacheBlock_].size())) {
    Block = cacheBlock_;
    Offset = Index - cacheStart_;
    return;
  }
  // An index at or past the end answers one past the last block's end, which is how Append inserts
  // at Size(). A block must exist, which Insert guarantees.
  if (Index >= size_) {
    Block = blocks_.size() - 1;
    Offset = static_cast<Integer>(blocks_[Block].size());
    return;
  }
  // The last tree position whose prefix of sizes stays at or below Index.
  const std::size_t n = blocks_.size();
  std::size_t pos = 0;
  Integer rest = Index;
  // Descends by powers of two, skipping tree ranges whose total still fits in rest. With the tree
  // above and Index 1200, node 2 (1112) fits, giving pos 2 and rest 88; node 3 (700) does not fit,
  // so the answer is block 2, offset 88. Because the comparison is <=, Index 512 lands in block 1
  // at offset 0.
  for (std::size_t step = std::bit_floor(n); step > 0; step >>= 1)
    if (pos + step <= n && tree_[pos + step] <= rest) {
      pos += step;
      rest -= tree_[pos];
    }
  // pos counts the blocks wholly before Index, which as a 0-based number is the block that holds
  // it.
  Block = pos;
  Offset = rest;
  cacheBlock_ = pos;
  cacheStart_ = Index - rest;
}

Integer TRowSequence::Get(Integer Index) const {
  std::size_t b;
  Integer o;
  Locate(Index, b, o);
  // Index must lie in 0..Size() - 1.
  return blocks_[b][static_cast<std::size_t>(o)];
}

void TRowSequence::Set(Integer Index, Integer Value) {
  std::size_t b;
  Integer o;
  Locate(Index, b, o);
  blocks_[b][static_cast<std::size_t>(o)] = Value;
}

void TRowSequence::Append(const Integer* Values, Integer Count) {
  Insert(size_, Values, Count);
}

void TRowSequence::Resize(Integer Count, Integer Fill) {
  // A negative Count is treated as 0.
  Count = std::max(Count, 0);
  if (Count < size_) {
    Erase(Count, size_ - Count);
    return;
  }
  // One buffer of at most kTarget copies is reused for every chunk. Resizing an empty sequence to
  // 1200 appends 512, 512 and 176; the last append pushes the block to 1200, past 1024, and
  // Balance splits it into 512 and 688.
  const std::vector<Integer> fill(static_cast<std::size_t>(std::min(Count - size_, kTarget)), Fill);
  while (size_ < Count) Append(fill.data(), std::min(Count - size_, static_cast<Integer>(fill.size())));
}

// Copies the first n entries, then writes old[Source[i]] into position i, walking the blocks in
// order. Block sizes are unchanged, so the tree and cache stay valid. With Source {2, 0, 1}, the
// entries a, b, c become c, a, b.
void TRowSequence::Permute(const std::vector<Integer>& Source) {
  const std::size_t n = std::min(Source.size(), static_cast<std::size_t>(size_));
  std::vector<Integer> old;
  old.reserve(n);
  for (const TBlock& b : blocks_)
    for (auto v = b.begin(); v != b.end() && old.size() < n; ++v) old.push_back(*v);
  std::size_t i = 0;
  for (TBlock& b : blocks_)
    for (auto v = b.begin(); v != b.end() && i < n; ++v) *v = old[static_cast<std::size_t>(Source[i++])];
}

void TRowSequence::ExtendIdentity(Integer Count, Integer Shift) {
  std::vector<Integer> run;
  while (size_ < Count) {
    run.clear();
    // Each run starts at the current size, so successive runs continue the count. From size 3 with
    // Count 6 and Shift 1, the appended values are 4, 5, 6.
    for (Integer v = size_; v < Count && static_cast<Integer>(run.size()) < kTarget; ++v) run.push_back(v + Shift);
    Append(run.data(), static_cast<Integer>(run.size()));
  }
}

void TRowSequence::Insert(Integer At, const Integer* Values, Integer Count) {
  if (Count <= 0) return;
  // The first insertion creates an empty block, so Locate has a block to answer with.
  if (blocks_.empty()) {
    blocks_.emplace_back();
    Rebuild();
  }
  std::size_t b;
  Integer o;
  Locate(At, b, o);
  TBlock& block = blocks_[b];
  block.insert(block.begin() + o, Values, Values + Count);
  size_ += Count;
  // A block past 2 * kTarget is split by Balance, which rebuilds the whole tree; otherwise only
  // the path of this block is updated.
  if (static_cast<Integer>(block.size()) > 2 * kTarget) {
    Balance(b);
  } else {
    AddToIndex(b, Count);
  }
}

void TRowSequence::Erase(Integer At, Integer Count) {
  // The range may span several blocks, so each pass removes what lies in one block and locates At
  // again after any merge.
  while (Count > 0) {
    std::size_t b;
    Integer o;
    Locate(At, b, o);
    TBlock& block = blocks_[b];
    const Integer n = std::min(Count, static_cast<Integer>(block.size()) - o);
    block.erase(block.begin() + o, block.begin() + o + n);
    size_ -= n;
    Count -= n;
    // A block below kTarget / 2 (256 entries) is merged into a neighbour.
    if (static_cast<Integer>(block.size()) < kTarget / 2) {
      Balance(b);
    } else {
      AddToIndex(b, -n);
    }
  }
}

void TRowSequence::Balance(std::size_t Block) {
  TBlock& block = blocks_[Block];
  if (static_cast<Integer>(block.size()) > 2 * kTarget) {
    // Into blocks of the target size, the last taking the rest.
    std::vector<TBlock> parts;
    // Cuts pieces of kTarget, and the last piece takes the remaining 512 to 1023 entries.
    for (std::size_t i = 0; i < block.size(); i += kTarget) {
      const std::size_t end = block.size() - i < 2 * static_cast<std::size_t>(kTarget) ? block.size()
                                                                                        : i + kTarget;
      parts.emplace_back(block.begin() + static_cast<std::ptrdiff_t>(i),
                         block.begin() + static_cast<std::ptrdiff_t>(end));
      if (end == block.size()) break;
    }
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(Block));
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(Block), std::make_move_iterator(parts.begin()),
                   std::make_move_iterator(parts.end()));
  } else if (blocks_.size() > 1) {
    // Into the smaller neighbour; split again when that overflows.
    std::size_t other = Block == 0 ? 1
                        : Block + 1 == blocks_.size()
                            ? Block - 1
                            : (blocks_[Block - 1].size() <= blocks_[Block + 1].size() ? Block - 1 : Block + 1);
    // The first block always merges with the block after it and the last with the block before it.
    // Otherwise the smaller neighbour is used, with the left one winning a tie.
    const std::size_t first = std::min(Block, other), second = std::max(Block, other);
    TBlock& a = blocks_[first];
    TBlock& z = blocks_[second];
    // Appending into the lower-numbered block of the pair keeps the entries in order.
    a.insert(a.end(), z.begin(), z.end());
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(second));
    // The merged block can overflow; splitting it rebuilds the tree itself, hence the early
    // return.
    if (static_cast<Integer>(blocks_[first].size()) > 2 * kTarget) {
      Balance(first);
      return;
    }
  } else if (block.empty()) {
    // When the only block is emptied it is removed, and the next Insert creates a new one.
    blocks_.clear();
  }
  // The number of blocks may have changed, so the tree is built again.
  Rebuild();
}

// Copies the range out, even across blocks, erases it, and inserts it at To counted after the
// erase. For entries 0..9, MoveBlock(2, 3, 5) gives 0, 1, 5, 6, 7, 2, 3, 4, 8, 9.
void TRowSequence::MoveBlock(Integer From, Integer Count, Integer To) {
  if (Count <= 0 || From == To) return;
  std::vector<Integer> moving;
  moving.reserve(static_cast<std::size_t>(Count));
  for (Integer i = From; i < From + Count;) {
    std::size_t b;
    Integer o;
    Locate(i, b, o);
    const TBlock& block = blocks_[b];
    const Integer n = std::min(From + Count - i, static_cast<Integer>(block.size()) - o);
    moving.insert(moving.end(), block.begin() + o, block.begin() + o + n);
    i += n;
  }
  Erase(From, Count);
  Insert(To, moving.data(), Count);
}

}  // namespace grids
