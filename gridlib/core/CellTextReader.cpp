#include "gridlib/core/CellTextReader.h"

#include "gridlib/core/GridOverrides.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridSettings.h"
#include "gridlib/render/VynUtil.h"

TCellTextReader::TCellTextReader(TVynStringGrid& Grid) : G(Grid) {
  // A derived class may replace the display texts GetCell reads through,
  // and SaveCell, the formatted text it saves a virtual cell as, or the
  // cell type that makes an empty cell save a check text.
  using gridcore::VirtualSlot;
  using V = TVynStringGrid;
  const bool displayOwn =
      gridcore::OverridesNone(Grid, {VirtualSlot(&V::GetDisplText), VirtualSlot(&V::GetDisplWideText)});
  const bool saveOwn = gridcore::OverridesNone(
      Grid, {VirtualSlot(&V::SaveCell), VirtualSlot(&V::GetFormattedCellText), VirtualSlot(&V::GetCellType)});
  display_ =
      displayOwn && !G.OnGetDisplText && !G.OnGetDisplWideText && !G.URLShowInText() && !G.Grouping()->ShowGroupCount();
  // Virtual cells are saved through GetFormattedCellText.
  saved_ = saveOwn && !G.OnSaveCell && (!G.SaveVirtCells() || (display_ && !G.OnGetFloatFormat));
  markup_ = G.EnableHTML() && !G.SaveWithHTML();
  richText_ = !G.SaveWithRTF();
}

const String& TCellTextReader::Cell(Integer ACol, Integer ARow) {
  // A cell with a record may be covered by a merged area: GetCell finds its
  // base cell.
  if (display_ && ACol >= 0 && ARow >= 0 && !G.HasCellProperties(ACol, ARow)) return G.CellsRef(ACol, ARow);
  own_ = G.Cells(ACol, ARow);
  return own_;
}

const String* TCellTextReader::StoredSaved(Integer ACol, Integer ARow) {
  if (!saved_ || ACol < 0 || ARow < 0 || G.HasCellProperties(ACol, ARow)) return nullptr;
  const String& text = G.CellsRef(ACol, ARow);
  // Markup or rich text the save strips is made by SaveCell (rich text is
  // told by its first two characters alone).
  if (markup_) {
    const Integer kind = CellTextKind(text, G.EnableHTML());
    if (kind == ctkMarkup || (richText_ && kind == ctkRichText)) return nullptr;
  } else if (richText_ && text.starts_with(u"{\\")) {
    return nullptr;
  }
  return &text;
}

const String& TCellTextReader::Saved(Integer ACol, Integer ARow) {
  if (const String* text = StoredSaved(ACol, ARow)) return *text;
  G.SaveCell(ACol, ARow, own_);
  return own_;
}
