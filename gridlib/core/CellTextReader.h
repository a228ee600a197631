// TCellTextReader: a reader of many cells of one grid (a search, a filter,
// an export, a save) that takes each text as GetCell or SaveCell gives it,
// without a copy wherever nothing can change the stored text on the way.
//
// The reader decides once, when it is made, whether the grid's displayed
// text is its stored text: no OnGetDisplText or OnGetDisplWideText
// handler, no links made from the text, no group count, and the grid's
// display virtuals its own (a derived class may override them; one that
// overrides none reads as the grid itself). The saved text is the stored
// one when no OnSaveCell handler is set, SaveCell, GetFormattedCellText and
// GetCellType are the grid's own, and either SaveVirtCells is off or the
// displayed text is the stored one with no float-format handler; cell by
// cell, an empty cell with a record (a check box saves
// its check text), markup saved without it and rich text saved without it
// go through SaveCell.
//
// Cell and Saved answer a reference: into the grid's store while the text
// is the stored one (valid until the next change of the grid's cells or
// counts), else into the reader's own buffer (valid until the next call).
// Under any of the conditions above every cell is read through GetCell or
// SaveCell, and every event fires exactly as without the reader. The
// reader is made for one pass: a handler set during the pass is not seen.
#pragma once

#include "gridlib/core/VynGridTypes.h"

class TCellTextReader {
 public:
  explicit TCellTextReader(TVynStringGrid& Grid);
  // Whether every cell's displayed text is its stored text.
  bool DisplayIsStored() const { return display_; }
  // GetCell(ACol, ARow): the base cell's text of a merged area.
  const String& Cell(Integer ACol, Integer ARow);
  // What SaveCell(ACol, ARow, ...) writes.
  const String& Saved(Integer ACol, Integer ARow);
  // The same when it is the stored text, else nil (SaveCell not called).
  const String* StoredSaved(Integer ACol, Integer ARow);

 private:
  TVynStringGrid& G;
  bool display_, saved_, markup_, richText_;
  String own_;
};
