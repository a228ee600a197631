// Internal to platform/grids: a sequence of integers kept in counted
// blocks, for per-row data that rows carry along when they move (the string
// grid's row order, the row heights).
//
// Cost. Reading or writing one entry finds its block through an index over
// the block sizes (a binary indexed tree: a few steps for a million
// entries) and is O(1) when the previous lookup was in the same block, so a
// walk along neighbouring rows costs what a plain array does. Inserting,
// erasing or moving a block of k entries costs O(k) plus one block's worth
// of shifting plus the index update, whatever the length of the sequence.
// Blocks split past twice their target size and merge with a neighbour
// when they shrink below half of it, so there are always about n / target
// of them.
#pragma once

#include <vector>

#include "platform/core/System.h"

namespace grids {

class TRowSequence {
 public:
  // Count copies of Fill.
  TRowSequence(Integer Count, Integer Fill);
  Integer Size() const { return size_; }
  Integer Get(Integer Index) const;
  void Set(Integer Index, Integer Value);
  // Appends copies of Fill up to Count entries, or drops the tail.
  void Resize(Integer Count, Integer Fill);
  // Appends Size() + Shift, Size() + 1 + Shift, ... up to Count entries
  // (nothing when Count is not larger).
  void ExtendIdentity(Integer Count, Integer Shift = 0);
  // The Count entries at From leave and come back so that the first of
  // them is at To (To counts in the sequence as it is afterwards). Indices
  // must lie within the sequence.
  void MoveBlock(Integer From, Integer Count, Integer To);
  // Entry i of the first Source.size() entries becomes entry Source[i] as
  // it was (Source a permutation of 0..Source.size() - 1, at most Size()
  // entries). One pass; the blocks keep their sizes.
  void Permute(const std::vector<Integer>& Source);

 private:
  static constexpr Integer kTarget = 512;
  using TBlock = std::vector<Integer>;

  // The block holding Index (Index == Size() answers the last block, just
  // past its end) and the offset in it.
  void Locate(Integer Index, std::size_t& Block, Integer& Offset) const;
  void Insert(Integer At, const Integer* Values, Integer Count);
  void Erase(Integer At, Integer Count);
  void Append(const Integer* Values, Integer Count);
  // Splits an oversized block, merges an undersized one with a neighbour.
  void Balance(std::size_t Block);
  void Rebuild();
  void AddToIndex(std::size_t Block, Integer Delta);

  std::vector<TBlock> blocks_;
  std::vector<Integer> tree_;  // 1-based binary indexed tree of block sizes
  Integer size_ = 0;
  // The last block found and the index of its first entry.
  mutable std::size_t cacheBlock_ = 0;
  mutable Integer cacheStart_ = -1;
};

}  // namespace grids
