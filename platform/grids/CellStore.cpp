/*
 * Stores grid cell texts and object pointers sparsely, per column, in fixed-size blocks of kBlock
 * slots that are allocated only when a non-empty value is written. Rows are reached through
 * places: a row is mapped to a storage place, so row exchanges, permutations and moves only
 * rewrite the row order in order_ and never copy cell data. ParkRows gives rows fresh empty places
 * and hands back their old places, whose content can still be read with TakeParkedText and
 * ParkedObject. UnparkRows later restores those places, and ReleaseParked instead frees them.
 * Freed places go to free_ for reuse. shift_ counts places appended past the order and is added to
 * rows beyond it.
 */
#include "platform/grids/CellStore.h"

#include <algorithm>
#include <utility>

namespace grids {

TCellStore::TBlock* TCellStore::Make(Integer ACol, Integer ARow) {
  // Grows the column list and the column's block list on demand. Place kBlock·2 + 5 lands in block
  // 2, slot 5.
  if (static_cast<std::size_t>(ACol) >= columns_.size()) columns_.resize(static_cast<std::size_t>(ACol) + 1);
  TColumn& c = columns_[static_cast<std::size_t>(ACol)];
  auto b = static_cast<std::size_t>(ARow / kBlock);
  if (b >= c.Blocks.size()) c.Blocks.resize(b + 1);
  if (!c.Blocks[b]) c.Blocks[b] = std::make_unique<TBlock>();
  return c.Blocks[b].get();
}

String TCellStore::Text(Integer ACol, Integer ARow) const {
  if (ARow < 0) return String();
  const Integer p = Place(ARow);
  const TBlock* b = Find(ACol, p);
  // A missing block reads as an empty string, so unwritten cells cost no storage.
  return b ? b->Texts[p % kBlock] : String();
}

const String& TCellStore::TextRef(Integer ACol, Integer ARow) const {
  // Returned for missing cells so that the reference stays valid. A real cell's reference lasts
  // only until that slot or block changes.
  static const String kEmpty;
  if (ARow < 0) return kEmpty;
  const Integer p = Place(ARow);
  const TBlock* b = Find(ACol, p);
  return b ? b->Texts[p % kBlock] : kEmpty;
}

std::span<const String> TCellStore::TextRun(Integer ACol, Integer ARow) const {
  static const String kEmpty[kBlock];
  if (ARow < 0) return {kEmpty, 1};
  // Rows inside the order may map to non-adjacent places, so they yield a one-cell run. Rows past
  // it map to ARow + shift_, so their neighbours sit in consecutive slots up to the block's end.
  if (order_ && ARow < order_->Size()) return {&TextRef(ACol, ARow), 1};
  const Integer p = ARow + shift_;
  const TBlock* b = Find(ACol, p);
  const auto at = static_cast<std::size_t>(p % kBlock);
  // A missing block yields the same count of empty strings from the static array.
  return {(b ? b->Texts : kEmpty) + at, static_cast<std::size_t>(kBlock) - at};
}

TObject* TCellStore::Object(Integer ACol, Integer ARow) const {
  if (ARow < 0) return nullptr;
  const Integer p = Place(ARow);
  const TBlock* b = Find(ACol, p);
  return b && b->Objects ? b->Objects[static_cast<std::size_t>(p % kBlock)] : nullptr;
}

void TCellStore::SetText(Integer ACol, Integer ARow, const String& Value) {
  const Integer p = Place(ARow);
  // An empty value never allocates a block; it only blanks a slot that already exists.
  TBlock* b = Value.empty() ? Find(ACol, p) : Make(ACol, p);
  if (b) b->Texts[p % kBlock] = Value;
}

void TCellStore::SetObject(Integer ACol, Integer ARow, TObject* Value) {
  const Integer p = Place(ARow);
  TBlock* b = Value ? Make(ACol, p) : Find(ACol, p);
  if (!b) return;
  // The object array is per block and created on the first non-null pointer. The column is then
  // marked HadObjects.
  if (!b->Objects) {
    if (!Value) return;
    b->Objects = std::make_unique<TObject*[]>(kBlock);
    columns_[static_cast<std::size_t>(ACol)].HadObjects = true;
  }
  b->Objects[static_cast<std::size_t>(p % kBlock)] = Value;
}

void TCellStore::MoveColumns(Integer From, Integer Count, Integer To) {
  if (Count <= 0 || From == To || From < 0 || To < 0) return;
  // From 1, Count 2, To 4 rotates columns [1, 6) to 3, 4, 5, 1, 2: old columns 1–2 end at 4–5.
  auto end = static_cast<std::size_t>(std::max(From, To) + Count);
  if (end > columns_.size()) {
    // Nothing stored on either side: no column moves.
    if (static_cast<std::size_t>(std::min(From, To)) >= columns_.size()) return;
    // Pads with empty columns so that the rotation range exists.
    columns_.resize(end);
  }
  auto first = columns_.begin();
  if (From < To) std::rotate(first + From, first + From + Count, first + To + Count);
  else std::rotate(first + To, first + From, first + From + Count);
}

void TCellStore::ClearRows(Integer From, Integer Count) {
  if (From < 0 || Count <= 0) return;
  // All places are resolved before any clearing. Blocks are emptied but not freed.
  std::vector<Integer> places(static_cast<std::size_t>(Count));
  for (Integer i = 0; i < Count; ++i) places[static_cast<std::size_t>(i)] = Place(From + i);
  for (std::size_t c = 0; c < columns_.size(); ++c)
    for (Integer p : places) {
      TBlock* b = Find(static_cast<Integer>(c), p);
      if (!b) continue;
      b->Texts[p % kBlock].clear();
      if (b->Objects) b->Objects[static_cast<std::size_t>(p % kBlock)] = nullptr;
    }
}

void TCellStore::Cover(Integer Count) {
  // The order is created on first use and grown to Count rows.
  if (!order_) order_ = std::make_unique<TRowSequence>(0, 0);
  order_->ExtendIdentity(Count, shift_);
}

void TCellStore::ExchangeRows(Integer A, Integer B) {
  if (A == B || A < 0 || B < 0) return;
  // Only the two order entries swap; the cell data stays at its places.
  Cover(std::max(A, B) + 1);
  const Integer a = order_->Get(A);
  order_->Set(A, order_->Get(B));
  order_->Set(B, a);
}

void TCellStore::PermuteRows(const std::vector<Integer>& Source) {
  if (Source.empty()) return;
  Cover(static_cast<Integer>(Source.size()));
  order_->Permute(Source);
}

void TCellStore::MoveRows(Integer From, Integer Count, Integer To) {
  if (Count <= 0 || From == To || From < 0 || To < 0) return;
  Cover(std::max(From, To) + Count);
  order_->MoveBlock(From, Count, To);
}

// Blanks one place in every column from FromCol on. Columns before FromCol keep their content.
void TCellStore::ClearPlace(Integer APlace, std::size_t FromCol) {
  for (std::size_t c = FromCol; c < columns_.size(); ++c) {
    TBlock* b = Find(static_cast<Integer>(c), APlace);
    if (!b) continue;
    b->Texts[APlace % kBlock].clear();
    if (b->Objects) b->Objects[static_cast<std::size_t>(APlace % kBlock)] = nullptr;
  }
}

std::vector<Integer> TCellStore::ParkRows(Integer From, Integer Count, Integer Cols) {
  if (From < 0 || Count <= 0) return {};
  Cover(From + Count);
  // A new place must lie past every place written so far: the order first
  // covers the rows up to there (their places unchanged), so that the rows
  // past it, which shift to make room, hold nothing yet.
  std::size_t written = 0;
  for (const TColumn& c : columns_) written = std::max(written, c.Blocks.size());
  Cover(std::max(static_cast<Integer>(written) * kBlock - shift_, order_->Size()));
  std::vector<Integer> parked(static_cast<std::size_t>(Count));
  for (Integer i = 0; i < Count; ++i) {
    Integer fresh;
    if (!free_.empty()) {
      fresh = free_.back();
      free_.pop_back();
    } else {
      // Each appended place bumps shift_, moving rows past the order one place further, onto
      // places still empty.
      fresh = order_->Size() + shift_++;
    }
    // The row's old place is returned so that its content stays readable while parked.
    parked[static_cast<std::size_t>(i)] = order_->Get(From + i);
    order_->Set(From + i, fresh);
  }
  // A negative Cols keeps every parked cell. Otherwise, columns from Cols on are blanked at the
  // parked places.
  if (Cols >= 0)
    for (Integer p : parked) ClearPlace(p, static_cast<std::size_t>(Cols));
  return parked;
}

void TCellStore::UnparkRows(const std::vector<Integer>& Rows, const std::vector<Integer>& Places) {
  if (Rows.empty()) return;
  Cover(*std::max_element(Rows.begin(), Rows.end()) + 1);
  // Rows and Places pair by index, up to the shorter list. The place each row held while parked is
  // blanked and recycled.
  for (std::size_t k = 0; k < Rows.size() && k < Places.size(); ++k) {
    const Integer had = order_->Get(Rows[k]);
    order_->Set(Rows[k], Places[k]);
    ClearPlace(had, 0);
    free_.push_back(had);
  }
}

String TCellStore::TakeParkedText(Integer ACol, Integer APlace) {
  TBlock* b = Find(ACol, APlace);
  if (!b) return String();
  String& stored = b->Texts[APlace % kBlock];
  // Moves the text out and leaves the slot empty, so a second take returns an empty string.
  String out = std::move(stored);
  stored.clear();
  return out;
}

TObject* TCellStore::ParkedObject(Integer ACol, Integer APlace) const {
  const TBlock* b = Find(ACol, APlace);
  return b && b->Objects ? b->Objects[static_cast<std::size_t>(APlace % kBlock)] : nullptr;
}

void TCellStore::ReleaseParked(const std::vector<Integer>& Places) {
  for (Integer p : Places) {
    // Each place is blanked in all columns and then queued for reuse by ParkRows.
    ClearPlace(p, 0);
    free_.push_back(p);
  }
}

}  // namespace grids
