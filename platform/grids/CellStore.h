// The cells of a string grid: a text and an object per (column, row) for any
// non-negative indices, whatever the grid's counts. Each column keeps its
// rows in blocks of 256 that exist only once a cell of theirs was written,
// so memory follows the cells written and no block ever moves its texts
// when another is added. Internal to platform/grids.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Object.h"

namespace grids {

class TCellStore {
 public:
  String Text(Integer ACol, Integer ARow) const;
  TObject* Object(Integer ACol, Integer ARow) const;
  void SetText(Integer ACol, Integer ARow, const String& Value);
  void SetObject(Integer ACol, Integer ARow, TObject* Value);
  // The column (row) at From goes to To; those between shift by one
  // towards From. Every row (column) moves, stored or not.
  void MoveColumn(Integer From, Integer To);
  void MoveRow(Integer From, Integer To);

 private:
  static constexpr Integer kBlock = 256;
  struct TBlock {
    String Texts[kBlock];
    std::unique_ptr<TObject*[]> Objects;  // made with the first object written
  };
  struct TColumn {
    std::vector<std::unique_ptr<TBlock>> Blocks;
  };
  TBlock* Find(Integer ACol, Integer ARow) const;
  TBlock* Make(Integer ACol, Integer ARow);
  // Whether the column has a block holding a row in [First, Last].
  bool HasBlocksIn(const TColumn& Column, Integer First, Integer Last) const;
  // Moves one cell's text and object within a column (To must be written).
  void Take(TColumn& Column, Integer Row, String& Text, TObject*& Object);
  void Put(Integer ACol, Integer Row, String&& Text, TObject* Object);

  std::vector<TColumn> columns_;
};

}  // namespace grids
