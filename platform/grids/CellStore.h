// Internal to platform/grids: the cells of a string grid, a text and an
// object per (column, row) for any non-negative indices, whatever the
// grid's counts. Each column keeps its rows in blocks of 256 that exist only
// once a cell of theirs was written, so memory follows the cells written and
// no block ever moves its texts when another is added.
//
// Rows. A row index is mapped through the row order to the place its cells
// lie. The order is the identity (and costs nothing) until the first row
// move; a move then changes the order only, so moving one row or a block of
// rows costs what the order's block move costs (see RowSequence.h), not a
// shift of every stored cell between the two places.
//
// Parked rows. A row can leave the row order with its cells where they lie
// (ParkRows): its place is handed out to no row index until it is given to
// a row again (UnparkRows) or released. The row index that held it gets a
// place nobody uses, so the cells of every other row, inside and beyond
// the grid's counts, stay what they were.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/core/Object.h"
#include "platform/grids/RowSequence.h"

namespace grids {

class TCellStore {
 public:
  String Text(Integer ACol, Integer ARow) const;
  // The stored text itself, no copy. The reference never dangles while the
  // store lives (blocks are never freed; a cell never written reads a
  // shared empty text) and it follows the stored text object, not the row
  // index: a row move or exchange leaves it on the text it was taken for,
  // and a later write to that cell changes what it reads.
  const String& TextRef(Integer ACol, Integer ARow) const;
  // The texts of rows ARow, ARow + 1, ... of column ACol as they lie one
  // after another in the store, up to the end of their block (a block never
  // written reads as one of empty texts); while rows have moved, the one
  // text of ARow. Never empty for a non-negative ARow; the same lifetime as
  // TextRef's references.
  std::span<const String> TextRun(Integer ACol, Integer ARow) const;
  TObject* Object(Integer ACol, Integer ARow) const;
  // False while no object was ever written to column ACol (every row of it
  // reads nil); true once one was, even if cleared since.
  bool HadObjects(Integer ACol) const {
    return ACol >= 0 && static_cast<std::size_t>(ACol) < columns_.size() &&
           columns_[static_cast<std::size_t>(ACol)].HadObjects;
  }
  void SetText(Integer ACol, Integer ARow, const String& Value);
  void SetObject(Integer ACol, Integer ARow, TObject* Value);
  // The Count columns at From go to To (the index of their first column
  // afterwards); those between shift by Count towards From. Every row
  // moves, stored or not.
  void MoveColumns(Integer From, Integer Count, Integer To);
  // The Count rows at From go to To (the index of their first row
  // afterwards); the rows between shift by Count towards From. Every column
  // moves, stored or not.
  void MoveRows(Integer From, Integer Count, Integer To);
  // Rows A and B trade places, every column, stored or not: two entries of
  // the row order are exchanged, no text moves and nothing shifts. The
  // first exchange or move makes the order (covering the rows up to the
  // larger index), later ones cost O(1).
  void ExchangeRows(Integer A, Integer B);
  // Row i of rows 0..Source.size() - 1 becomes row Source[i] as it was
  // (Source a permutation of those rows), every column, stored or not: the
  // row order is rewritten in one pass, no text moves.
  void PermuteRows(const std::vector<Integer>& Source);
  // Empties Count rows from From (texts and object references), every
  // column.
  void ClearRows(Integer From, Integer Count);
  // Rows From..From + Count - 1 leave with their cells, which keep their
  // places (answered in row order); those rows read empty afterwards. The
  // columns from Cols on are emptied at the places: a parked row keeps
  // the cells of its first Cols columns.
  std::vector<Integer> ParkRows(Integer From, Integer Count, Integer Cols);
  // Row Rows[k] takes the parked place Places[k] back, its cells as they
  // lie there; the places the rows had are emptied and kept for the next
  // rows parked.
  void UnparkRows(const std::vector<Integer>& Rows, const std::vector<Integer>& Places);
  // A parked place's cells, read or moved out without a copy; Release
  // empties the places and keeps them for the next rows parked.
  String TakeParkedText(Integer ACol, Integer APlace);
  TObject* ParkedObject(Integer ACol, Integer APlace) const;
  void ReleaseParked(const std::vector<Integer>& Places);

 private:
  static constexpr Integer kBlock = 256;
  struct TBlock {
    String Texts[kBlock];
    std::unique_ptr<TObject*[]> Objects;  // made with the first object written
  };
  struct TColumn {
    std::vector<std::unique_ptr<TBlock>> Blocks;
    bool HadObjects = false;
  };
  // Where the cells of row ARow lie.
  Integer Place(Integer ARow) const {
    return order_ && ARow >= 0 && ARow < order_->Size() ? order_->Get(ARow) : ARow + shift_;
  }
  // Kept in the header: every cell read goes through it.
  TBlock* Find(Integer ACol, Integer ARow) const {
    if (ACol < 0 || ARow < 0 || static_cast<std::size_t>(ACol) >= columns_.size()) return nullptr;
    const TColumn& c = columns_[static_cast<std::size_t>(ACol)];
    auto b = static_cast<std::size_t>(ARow / kBlock);
    return b < c.Blocks.size() ? c.Blocks[b].get() : nullptr;
  }
  TBlock* Make(Integer ACol, Integer ARow);
  // The order made and covering rows 0..Count - 1.
  void Cover(Integer Count);
  // Empties the cells at a place, every column from FromCol on.
  void ClearPlace(Integer APlace, std::size_t FromCol);

  std::vector<TColumn> columns_;
  // Row index -> place; nil while no row has moved. Rows at or past its
  // size lie at their own index plus shift_, which grows by one for every
  // place first handed out for a parked row. The places no row index
  // reaches are the parked ones and free_, kept empty for the next rows
  // parked.
  std::unique_ptr<TRowSequence> order_;
  Integer shift_ = 0;
  std::vector<Integer> free_;
};

}  // namespace grids
