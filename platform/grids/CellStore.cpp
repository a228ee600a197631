#include "platform/grids/CellStore.h"

#include <algorithm>

namespace grids {

TCellStore::TBlock* TCellStore::Find(Integer ACol, Integer ARow) const {
  if (ACol < 0 || ARow < 0 || static_cast<std::size_t>(ACol) >= columns_.size()) return nullptr;
  const TColumn& c = columns_[static_cast<std::size_t>(ACol)];
  auto b = static_cast<std::size_t>(ARow / kBlock);
  return b < c.Blocks.size() ? c.Blocks[b].get() : nullptr;
}

TCellStore::TBlock* TCellStore::Make(Integer ACol, Integer ARow) {
  if (static_cast<std::size_t>(ACol) >= columns_.size()) columns_.resize(static_cast<std::size_t>(ACol) + 1);
  TColumn& c = columns_[static_cast<std::size_t>(ACol)];
  auto b = static_cast<std::size_t>(ARow / kBlock);
  if (b >= c.Blocks.size()) c.Blocks.resize(b + 1);
  if (!c.Blocks[b]) c.Blocks[b] = std::make_unique<TBlock>();
  return c.Blocks[b].get();
}

String TCellStore::Text(Integer ACol, Integer ARow) const {
  const TBlock* b = Find(ACol, ARow);
  return b ? b->Texts[ARow % kBlock] : String();
}

TObject* TCellStore::Object(Integer ACol, Integer ARow) const {
  const TBlock* b = Find(ACol, ARow);
  return b && b->Objects ? b->Objects[static_cast<std::size_t>(ARow % kBlock)] : nullptr;
}

void TCellStore::SetText(Integer ACol, Integer ARow, const String& Value) {
  TBlock* b = Value.empty() ? Find(ACol, ARow) : Make(ACol, ARow);
  if (b) b->Texts[ARow % kBlock] = Value;
}

void TCellStore::SetObject(Integer ACol, Integer ARow, TObject* Value) {
  TBlock* b = Value ? Make(ACol, ARow) : Find(ACol, ARow);
  if (!b) return;
  if (!b->Objects) {
    if (!Value) return;
    b->Objects = std::make_unique<TObject*[]>(kBlock);
  }
  b->Objects[static_cast<std::size_t>(ARow % kBlock)] = Value;
}

void TCellStore::MoveColumn(Integer From, Integer To) {
  if (From == To || From < 0 || To < 0) return;
  auto hi = static_cast<std::size_t>(std::max(From, To));
  if (hi >= columns_.size()) {
    // Nothing stored on either side: no column moves.
    if (static_cast<std::size_t>(std::min(From, To)) >= columns_.size()) return;
    columns_.resize(hi + 1);
  }
  auto first = columns_.begin();
  if (From < To) std::rotate(first + From, first + From + 1, first + To + 1);
  else std::rotate(first + To, first + From, first + From + 1);
}

bool TCellStore::HasBlocksIn(const TColumn& Column, Integer First, Integer Last) const {
  auto lo = static_cast<std::size_t>(First / kBlock), hi = static_cast<std::size_t>(Last / kBlock);
  for (std::size_t b = lo; b <= hi && b < Column.Blocks.size(); ++b)
    if (Column.Blocks[b]) return true;
  return false;
}

void TCellStore::Take(TColumn& Column, Integer Row, String& Text, TObject*& Object) {
  auto b = static_cast<std::size_t>(Row / kBlock);
  TBlock* block = b < Column.Blocks.size() ? Column.Blocks[b].get() : nullptr;
  if (!block) {
    Text.clear();
    Object = nullptr;
    return;
  }
  auto i = static_cast<std::size_t>(Row % kBlock);
  Text = std::move(block->Texts[i]);
  block->Texts[i].clear();
  Object = block->Objects ? block->Objects[i] : nullptr;
  if (block->Objects) block->Objects[i] = nullptr;
}

void TCellStore::Put(Integer ACol, Integer Row, String&& Text, TObject* Object) {
  if (Text.empty() && !Object) return;  // the place was emptied by Take
  TBlock* block = Make(ACol, Row);
  auto i = static_cast<std::size_t>(Row % kBlock);
  block->Texts[i] = std::move(Text);
  if (Object) {
    if (!block->Objects) block->Objects = std::make_unique<TObject*[]>(kBlock);
    block->Objects[i] = Object;
  }
}

void TCellStore::MoveRow(Integer From, Integer To) {
  if (From == To || From < 0 || To < 0) return;
  const Integer lo = std::min(From, To), hi = std::max(From, To), step = From < To ? 1 : -1;
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    if (!HasBlocksIn(columns_[c], lo, hi)) continue;
    String moving, text;
    TObject *movingObject = nullptr, *object = nullptr;
    Take(columns_[c], From, moving, movingObject);
    for (Integer r = From; r != To; r += step) {
      Take(columns_[c], r + step, text, object);
      Put(static_cast<Integer>(c), r, std::move(text), object);
    }
    Put(static_cast<Integer>(c), To, std::move(moving), movingObject);
  }
}

}  // namespace grids
