// TVynStringGrid: the graphic of a cell (reading, making and removing the
// record, the room it needs, the display text) and the add, get and remove
// family of each kind of graphic.
#include <cmath>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"

// ---- The record ------------------------------------------------------------------------------

TCellGraphic* TVynStringGrid::SlotGraphic(Integer ACol, Integer ARow) const {
  // Reads only the cell's own slot, with no hotmail substitution, and yields null when the slot is
  // empty or holds an object that is not a TCellGraphic.
  return DynCast<TCellGraphic>(GetGraphicObject(ACol, ARow));
}

TCellGraphic* TVynStringGrid::GetCellGraphic(Integer ACol, Integer ARow) {
  // Negative indices, such as those of header callbacks, give no graphic rather than reaching the
  // cell store.
  if (ACol < 0 || ARow < 0) return nullptr;
  TObject* o = GetGraphicObject(ACol, ARow);
  auto* g = DynCast<TCellGraphic>(o);
  // In hotmail row-select mode, column 0 answers with the one shared St().FCellGraphic, set up
  // again on every call from the row's selection and the control style. A slot holding some other
  // kind of object keeps its own result. A caller must not keep this pointer across calls for
  // different rows, because its boolean is rewritten each time.
  if (ACol == 0 && St().FMouseActions->HotmailRowSelect() && (!o || g)) {
    St().FCellGraphic->SetCellType(TCellType::ctRowCheckBox);
    St().FCellGraphic->SetCellTransparent(St().FControlLook->ControlStyle() == TGridControlStyle::csFlat);
    St().FCellGraphic->SetCellBoolean(GetRowSelect(ARow));
    return St().FCellGraphic;
  }
  return g;
}

TCellType TVynStringGrid::GetCellType(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return TCellType::ctEmpty;
  TObject* o = GetGraphicObject(ACol, ARow);
  auto* g = DynCast<TCellGraphic>(o);
  // A foreign object in the slot reads as empty even in hotmail mode, matching GetCellGraphic,
  // which returns null for it.
  if (o && !g) return TCellType::ctEmpty;
  // Mirrors GetCellGraphic's hotmail rule without touching the shared record.
  if (ACol == 0 && St().FMouseActions->HotmailRowSelect()) return TCellType::ctRowCheckBox;
  return g ? g->CellType() : TCellType::ctEmpty;
}

TCellGraphic* TVynStringGrid::GraphicOfType(Integer ACol, Integer ARow, TCellType CellType) {
  // Going through GetCellGraphic means that in hotmail mode column 0 matches only ctRowCheckBox,
  // never the slot's own graphic.
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  return g && g->CellType() == CellType ? g : nullptr;
}

bool TVynStringGrid::WriteGraphicOfType(Integer ACol, Integer ARow, TCellType CellType,
                                        void (TCellGraphic::*Write)(Integer), Integer Value) {
  TCellGraphic* g = GraphicOfType(ACol, ARow, CellType);
  // A missing or different graphic writes nothing and skips the repaint; the false result reports
  // that.
  if (!g) return false;
  (g->*Write)(Value);
  // Repaints at the display column, since hidden columns can shift the real column's position on
  // screen.
  RepaintCell(RealToDisplayCol(ACol), ARow);
  return true;
}

TCellGraphic* TVynStringGrid::CreatePlacedGraphic(Integer ACol, Integer ARow, TCellType Kind, TCellHAlign hal,
                                                  TCellVAlign val) {
  // Any graphic already in the cell is replaced, not merged.
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  g->SetCellType(Kind);
  g->SetCellHAlign(hal);
  g->SetCellVAlign(val);
  return g;
}

void TVynStringGrid::FreeSlotGraphic(Integer ACol, Integer ARow) {
  TCellGraphic* g = SlotGraphic(ACol, ARow);
  if (!g) return;
  // The slot is cleared before the free, so the record never points at a freed object. Unlike
  // RemoveCellGraphic, every type is freed here, check box types included.
  CellRecord(ACol, ARow)->SetGraphicObject(nullptr);
  g->Free();
}

TCellGraphic* TVynStringGrid::CreateCellGraphic(Integer ACol, Integer ARow) {
  // The indices are checked before the old graphic is freed, so a bad index leaves the cell as it
  // was.
  CheckCellIndex(ACol, ARow);
  // Creating always replaces: the earlier graphic and everything it held are gone.
  FreeSlotGraphic(ACol, ARow);
  auto* g = new TCellGraphic;
  // If storing the new record throws, it is freed and the error passed on, so nothing leaks; the
  // old graphic is already gone by then.
  try {
    SetGraphicObject(ACol, ARow, g);
  } catch (...) {
    g->Free();
    throw;
  }
  // The repaint is needed only when hidden columns make the display column differ from the real
  // one.
  if (St().FNumHidden > 0 && RealToDisplayCol(ACol) != ACol) RepaintCell(RealToDisplayCol(ACol), ARow);
  return g;
}

bool TVynStringGrid::RemoveCellGraphic(Integer ACol, Integer ARow) {
  // The cell's own record: in hotmail mode column 0 reads the shared row
  // check box, which lives in no slot, so removing through the reader would
  // lose the cell's real graphic.
  TCellGraphic* g = SlotGraphic(ACol, ARow);
  if (!g) return false;
  CellRecord(ACol, ARow)->SetGraphicObject(nullptr);
  // Virtual and row check box graphics are detached but not freed; every other type is freed with
  // its record.
  if (g->CellType() != TCellType::ctVirtCheckBox && g->CellType() != TCellType::ctRowCheckBox) g->Free();
  return true;
}

bool TVynStringGrid::RemoveCellGraphicOfType(Integer ACol, Integer ARow, TCellType CellType) {
  TCellGraphic* g = SlotGraphic(ACol, ARow);
  // The type is checked against the slot's own record, and the short-circuit means
  // RemoveCellGraphic runs only on a match. RemoveBitmap on a picture cell therefore does nothing.
  return g && g->CellType() == CellType && RemoveCellGraphic(ACol, ARow);
}

TIntList* TVynStringGrid::GetCellImages(Integer ACol, Integer ARow) {
  return GraphicObjectOfType<TIntList>(ACol, ARow, TCellType::ctImages);
}

// The key tells images apart by identity: bitmaps and icons give their object's address, and
// image-list cells give their index.
std::int64_t TVynStringGrid::GetCellImageKey(Integer ACol, Integer ARow) {
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  // -1 stands for no graphic, or for a type that has no image key.
  if (!g) return -1;
  switch (g->CellType()) {
    case TCellType::ctBitmap: return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(g->CellBitmap()));
    case TCellType::ctIcon: return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(g->CellIcon()));
    case TCellType::ctImageList: return g->CellIndex();
    default: return -1;
  }
}

// Only the header cells of the two cells are repainted: the column's cell in the last fixed row
// and the row's cell in the last fixed column. For example, with one fixed row and column, cell
// (3,5) repaints (3,0) and (0,5). Grids without fixed rows or columns skip that half.
void TVynStringGrid::RepaintCellPair(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2) {
  for (const TPoint p : {TPoint{ACol1, ARow1}, TPoint{ACol2, ARow2}}) {
    if (FixedRows() > 0) RepaintCell(p.X, FixedRows() - 1);
    if (FixedCols() > 0) RepaintCell(FixedCols() - 1, p.Y);
  }
}

// ---- The room a graphic needs -----------------------------------------------------------------

TPoint TVynStringGrid::GetCellGraphicSize(Integer ACol, Integer ARow) {
  // Screen rule: the cell's own size is used for pictures, and the factor stays 1.
  return GraphicSize(ACol, ARow, false, 0, 0, 1.0);
}

TPoint TVynStringGrid::GetCellGraphicSizeEx(Integer ACol, Integer ARow, Integer CellWidth, Integer CellHeight,
                                            double Factor) {
  // Printing rule: pictures fit CellWidth by CellHeight, then are scaled back by Factor.
  return GraphicSize(ACol, ARow, true, CellWidth, CellHeight, Factor);
}

// Both size rules in one walk: Print selects the printing variant (own
// sizes always, no full-cell step).
TPoint TVynStringGrid::GraphicSize(Integer ACol, Integer ARow, bool Print, Integer CellWidth, Integer CellHeight,
                                   double Factor) {
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  if (!g) return {0, 0};
  // Whether the cell has text decides whether a graphic shares its width or height with it.
  const bool hasText = !GetCell(ACol, ARow).empty();
  const TCellHAlign hal = g->CellHAlign();
  const TCellVAlign val = g->CellVAlign();
  const bool beside = hal == haBeforeText || hal == haAfterText;
  const bool overUnder = val == vaUnderText || val == vaAboveText;
  // across: the graphic claims width when it stands beside the text or there is no text. upDown:
  // it claims height when it stands above or below the text or there is no text. For example, a
  // 16x16 bitmap with haBeforeText and vaTop beside text gives (16,0) on screen and (16,16) when
  // printed.
  const bool across = beside || !hasText, upDown = overUnder || !hasText;
  TCanvas* canvas = Canvas();
  const Integer dcol = RealToDisplayCol(ACol);
  Integer w = 0, h = 0;
  TCustomImageList* images = GridImages();
  // Only ctRadio reads this view of the cell's object, as its list of option captions.
  auto* options = DynCast<TStrings>(g->CellBitmap());
  switch (g->CellType()) {
    case TCellType::ctBitmap:
      if (auto* b = DynCast<TBitmap>(g->CellBitmap())) {
        w = Print || across ? b->Width() : 0;
        h = Print || upDown ? b->Height() : 0;
      }
      break;
    case TCellType::ctIcon:
      if (TIcon* i = g->CellIcon()) {
        w = Print || across ? i->Width() : 0;
        // Unlike a bitmap, an icon always claims its height.
        h = i->Height();
      }
      break;
    case TCellType::ctImageList:
    case TCellType::ctDataImage:
      if (images) {
        // When printing, data images always claim their width, while image-list images still do so
        // only when across.
        const bool always = Print && g->CellType() == TCellType::ctDataImage;
        w = always || across ? images->Width() : 0;
        h = Print || upDown ? images->Height() : 0;
      }
      break;
    case TCellType::ctCheckBox:
    case TCellType::ctDataCheckBox:
    case TCellType::ctVirtCheckBox:
    // All four check box kinds are square, sized by the control look.
    case TCellType::ctRowCheckBox: w = h = St().FControlLook->CheckSize(); break;
    case TCellType::ctRadioButton: w = h = St().FControlLook->RadioSize(); break;
    case TCellType::ctRadio:
      if (options) {
        const Integer th = canvas->TextHeight(u"gh");
        // CellBoolean chooses the layout. Side by side, each option adds its caption width plus 12
        // and the height is one text line. Stacked, the width is the widest caption plus 12, at
        // least 12, and each option takes one line. On screen each line is at least 16 high: three
        // options with a text height of 13 give 48 on screen and 39 when printed.
        if (g->CellBoolean()) {
          for (Integer i = 0; i < options->Count(); ++i) w += canvas->TextWidth(options->Strings(i)) + 12;
          h = th;
        } else {
          w = 12;
          for (Integer i = 0; i < options->Count(); ++i) w = std::max(w, canvas->TextWidth(options->Strings(i)) + 12);
          h = (Print ? th : std::max(16, th)) * options->Count();
        }
      }
      break;
    case TCellType::ctImages:
      if (auto* list = DynCast<TIntList>(g->CellBitmap()); list && images) {
        // CellBoolean lays the images in a row, otherwise in a column: three 16-pixel images give
        // 48x16 or 16x48. An empty list gives zero along the run.
        w = g->CellBoolean() ? list->Count() * images->Width() : images->Width();
        h = g->CellBoolean() ? images->Height() : list->Count() * images->Height();
      }
      break;
    case TCellType::ctPicture:
    case TCellType::ctFilePicture: {
      TPoint p{0, 0};
      if (Print) {
        g->GetPictureSize(CellWidth, CellHeight, p);
        // The size fitted into the print cell is divided by Factor and rounded: 200 at a factor of
        // 2 gives 100.
        p = {static_cast<Integer>(std::lround(p.X / Factor)), static_cast<Integer>(std::lround(p.Y / Factor))};
      } else {
        // The display column is used here because CellSize takes display coordinates.
        const TPoint cell = CellSize(dcol, ARow);
        g->GetPictureSize(cell.X, cell.Y, p);
      }
      w = p.X;
      h = p.Y;
      break;
    }
    case TCellType::ctButton:
    case TCellType::ctBitButton:
      // A button keeps its size packed in CellIndex, with the width in the low 16 bits and the
      // height in the high 16 bits: 0x00180050 gives 80 by 24. The unsigned shift keeps a sign bit
      // from spreading into the height.
      w = g->CellIndex() & 0xFFFF;
      h = (static_cast<std::uint32_t>(g->CellIndex()) >> 16) & 0xFFFF;
      break;
    case TCellType::ctProgressPie: w = h = 20; break;
    case TCellType::ctInterface:
      if (auto* o = DynCast<TInterfacedPersistent>(g->CellBitmap())) {
        void* p = nullptr;
        // Size is taken only when the object answers the drawer interface with S_OK and a non-null
        // pointer; otherwise it stays 0x0.
        if (o->QueryInterface(IID_IVynCellDrawer, &p) == S_OK && p) {
          w = static_cast<IVynCellDrawer*>(p)->GetWidth();
          h = static_cast<IVynCellDrawer*>(p)->GetHeight();
        }
      }
      break;
    case TCellType::ctNode:
      // Nodes, progress bars and shapes claim room only when printing.
      if (Print) w = h = 20;
      break;
    case TCellType::ctProgress:
    case TCellType::ctXPProgress:
      if (Print) {
        w = ColWidths(dcol);
        h = RowHeights(ARow);
      }
      break;
    case TCellType::ctShape:
      // A printed shape is a square as tall as the row, less twice the vertical offset.
      if (Print) w = h = RowHeights(ARow) - 2 * St().FXYOffset.Y;
      break;
    default: break;
  }
  // Printing stops here: the button and full-cell rules below apply to the screen only.
  if (Print) return {w, h};

  const bool button = g->CellType() == TCellType::ctButton || g->CellType() == TCellType::ctBitButton;
  bool keepCaptionWidth = false;
  if (button) {
    if (hasText) {
      // With text, a centred button claims no width and a full one claims its caption width plus
      // 4. The button then gives up its height unless it sits above or under the text, in which
      // case it gives up its width, even a full one's.
      if (hal == haCenter) w = 0;
      if (hal == haFull) w = canvas->TextWidth(g->CellText()) + 4;
      if (!overUnder) h = 0;
      else w = 0;
    } else if (hal == haFull) {
      // Without text, a full button's caption is measured in the grid's own font. The canvas font
      // is saved and put back so later drawing keeps its font.
      TFont* kept = new TFont;
      kept->Assign(canvas->Font());
      canvas->Font()->Assign(Font());
      w = canvas->TextWidth(g->CellText()) + 4;
      canvas->Font()->Assign(kept);
      kept->Free();
      // A non-empty caption keeps its measured width, so the full-cell step below does not widen
      // it to the cell.
      keepCaptionWidth = !g->CellText().empty();
    }
  }
  // Full alignments take the cell rectangle at the display column, overriding the size found
  // above.
  if (val == vaFull) h = CellRect(dcol, ARow).Height();
  if (hal == haFull && !keepCaptionWidth) w = CellRect(dcol, ARow).Width();
  return {w, h};
}

// ---- Display text -------------------------------------------------------------------------------

void TVynStringGrid::GetDisplText(Integer ACol, Integer ARow, String& Value) {
  // The base text is adjusted in place, so the URL and count steps work on what the base class
  // would show.
  TBaseGrid::GetDisplText(ACol, ARow, Value);
  if (URLShowInText()) {
    // The first prefix that links ends the step: one address per text.
    static const char16_t* const kPrefixes[] = {u"HTTP://", u"WWW.", u"MAILTO:", u"HTTPS://", u"NNTP://", u"FTP://"};
    // Prefixes are tried in list order, and only the first that AutoLinkURL accepts is applied.
    for (const char16_t* prefix : kPrefixes) {
      String linked;
      if (AutoLinkURL(Value, prefix, linked)) {
        Value = linked;
        break;
      }
    }
  }
  // The count goes only on column 1 of node rows, which is where Group leaves the header text.
  if (St().FGrouping->ShowGroupCount() && ACol == 1 && IsNode(ARow)) {
    // The span counts the header row and its sub-group headers, so both are taken off. A span of 6
    // with one sub-node gives 4.
    const Integer n = GetNodeSpan(ARow) - GetSubNodeCount(ARow) - 1;
    String count = u" (" + IntToStr(n) + u")";
    // A custom format replaces the default " (n)" text, with the count as its only argument.
    if (!St().FGrouping->GroupCountFormat().empty()) {
      try {
        count = Format(St().FGrouping->GroupCountFormat(), {n});
      } catch (Exception&) {
        // A format that does not take the count shows it as usual rather
        // than failing every repaint and export of the header.
      }
    }
    Value += count;
  }
}

// ---- Bitmaps, pictures, icons, interfaced objects --------------------------------------------------

void TVynStringGrid::AddBitmap(Integer ACol, Integer ARow, TBitmap* ABmp, bool Transparent, TCellHAlign hal,
                               TCellVAlign val) {
  // Replaces any graphic in the cell.
  CreateCellGraphic(ACol, ARow)->SetBitmap(ABmp, Transparent, hal, val);
}

TBitmap* TVynStringGrid::CreateBitmap(Integer ACol, Integer ARow, bool Transparent, TCellHAlign hal, TCellVAlign val) {
  return CreateOwnedGraphic(ACol, ARow, &TCellGraphic::SetBitmap, Transparent, hal, val);
}

TBitmap* TVynStringGrid::GetBitmap(Integer ACol, Integer ARow) {
  // Yields the bitmap only when the cell's graphic is of type ctBitmap.
  return GraphicObjectOfType<TBitmap>(ACol, ARow, TCellType::ctBitmap);
}

void TVynStringGrid::RemoveBitmap(Integer ACol, Integer ARow) {
  // Does nothing unless the cell's own graphic is a bitmap.
  RemoveCellGraphicOfType(ACol, ARow, TCellType::ctBitmap);
}

void TVynStringGrid::AddPicture(Integer ACol, Integer ARow, TPicture* APicture, bool Transparent,
                                TStretchMode StretchMode, Integer Padding, TCellHAlign hal, TCellVAlign val) {
  // Replaces any graphic in the cell with the given picture and its stretch and padding settings.
  CreateCellGraphic(ACol, ARow)->SetPicture(APicture, Transparent, StretchMode, Padding, hal, val);
}

TPicture* TVynStringGrid::CreatePicture(Integer ACol, Integer ARow, bool Transparent, TStretchMode StretchMode,
                                        Integer Padding, TCellHAlign hal, TCellVAlign val) {
  return CreateOwnedGraphic(ACol, ARow, &TCellGraphic::SetPicture, Transparent, StretchMode, Padding, hal, val);
}

TPicture* TVynStringGrid::GetPicture(Integer ACol, Integer ARow) {
  // Only a ctPicture graphic yields its picture; a file picture does not.
  return GraphicObjectOfType<TPicture>(ACol, ARow, TCellType::ctPicture);
}

void TVynStringGrid::RemovePicture(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, TCellType::ctPicture);
}

void TVynStringGrid::AddFilePicture(Integer ACol, Integer ARow, TFilePicture* AFilePicture, bool Transparent,
                                    TStretchMode StretchMode, Integer Padding, TCellHAlign hal, TCellVAlign val) {
  CreateCellGraphic(ACol, ARow)->SetFilePicture(AFilePicture, Transparent, StretchMode, Padding, hal, val);
}

TFilePicture* TVynStringGrid::CreateFilePicture(Integer ACol, Integer ARow, bool Transparent, TStretchMode StretchMode,
                                                Integer Padding, TCellHAlign hal, TCellVAlign val) {
  return CreateOwnedGraphic(ACol, ARow, &TCellGraphic::SetFilePicture, Transparent, StretchMode, Padding, hal, val);
}

TFilePicture* TVynStringGrid::GetFilePicture(Integer ACol, Integer ARow) {
  return GraphicObjectOfType<TFilePicture>(ACol, ARow, TCellType::ctFilePicture);
}

void TVynStringGrid::RemoveFilePicture(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, TCellType::ctFilePicture);
}

void TVynStringGrid::AddIcon(Integer ACol, Integer ARow, TIcon* AIcon, TCellHAlign hal, TCellVAlign val) {
  // Replaces any graphic in the cell with the icon.
  CreateCellGraphic(ACol, ARow)->SetIcon(AIcon, hal, val);
}

TIcon* TVynStringGrid::CreateIcon(Integer ACol, Integer ARow, TCellHAlign hal, TCellVAlign val) {
  return CreateOwnedGraphic(ACol, ARow, &TCellGraphic::SetIcon, hal, val);
}

void TVynStringGrid::RemoveIcon(Integer ACol, Integer ARow) { RemoveCellGraphicOfType(ACol, ARow, TCellType::ctIcon); }

void TVynStringGrid::AddInterfacedCell(Integer ACol, Integer ARow, TInterfacedPersistent* AObject) {
  // Replaces any graphic in the cell with the interfaced object; GraphicSize asks it for
  // IVynCellDrawer to size it.
  CreateCellGraphic(ACol, ARow)->SetInterfacedCell(AObject);
}

TInterfacedPersistent* TVynStringGrid::GetInterfacedCell(Integer ACol, Integer ARow) {
  return GraphicObjectOfType<TInterfacedPersistent>(ACol, ARow, TCellType::ctInterface);
}

void TVynStringGrid::RemoveInterfacedCell(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, TCellType::ctInterface);
}

// ---- Images of the image list ------------------------------------------------------------------------

void TVynStringGrid::AddImageIdx(Integer ACol, Integer ARow, Integer Aidx, TCellHAlign hal, TCellVAlign val) {
  // Without an image list the call is ignored and the cell keeps its current graphic.
  if (!GridImages()) return;
  CreateCellGraphic(ACol, ARow)->SetImageIdx(Aidx, hal, val);
}

bool TVynStringGrid::GetImageIdx(Integer ACol, Integer ARow, Integer& idx) {
  if (!GridImages()) return false;
  // Returns false with no image list or no ctImageList graphic.
  return ReadGraphicOfType(ACol, ARow, TCellType::ctImageList, &TCellGraphic::CellIndex, idx);
}

void TVynStringGrid::SetImageIdx(Integer ACol, Integer ARow, Integer Idx) {
  if (!GridImages()) return;
  // Unlike SetProgressPie, this changes the index without a repaint.
  if (TCellGraphic* g = GraphicOfType(ACol, ARow, TCellType::ctImageList)) g->SetCellIndex(Idx);
}

void TVynStringGrid::RemoveImageIdx(Integer ACol, Integer ARow) {
  // Unlike RemoveDataImage, this is skipped when the grid has no image list.
  if (GridImages()) RemoveCellGraphicOfType(ACol, ARow, TCellType::ctImageList);
}

void TVynStringGrid::AddDataImage(Integer ACol, Integer ARow, Integer Aidx, TCellHAlign hal, TCellVAlign val) {
  if (!GridImages()) return;
  CreateCellGraphic(ACol, ARow)->SetDataImage(Aidx, hal, val);
}

bool TVynStringGrid::HasDataImage(Integer ACol, Integer ARow) {
  // Reads the type at the cell BaseCell gives for ACol, ARow, not at the cell itself.
  const TPoint b = BaseCell(ACol, ARow);
  return GetCellType(b.X, b.Y) == TCellType::ctDataImage;
}

void TVynStringGrid::RemoveDataImage(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, TCellType::ctDataImage);
}

void TVynStringGrid::AddMultiImage(Integer ACol, Integer ARow, Integer Dir, TCellHAlign hal, TCellVAlign val) {
  if (!GridImages()) return;
  // The graphic is told its own cell and given IntListCellChanged as its change handler, so edits
  // of its list can be tied back to this cell.
  CreateCellGraphic(ACol, ARow)
      ->SetMultiImage(ACol, ARow, Dir, hal, val, TImageChangeEvent(this, &TVynStringGrid::IntListCellChanged));
}

void TVynStringGrid::RemoveMultiImage(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, TCellType::ctImages);
}

// ---- Progress, pies, range indicators -------------------------------------------------------------------

void TVynStringGrid::AddProgress(Integer ACol, Integer ARow, TColor FGColor, TColor BKColor) {
  AddProgressFormatted(ACol, ARow, FGColor, clNone, BKColor, clNone, String(), 0, 100);
  // Set after AddProgressFormatted has turned it on; this flag is the only difference from
  // AddProgressEx. The slot holds a graphic, since one was just created.
  SlotGraphic(ACol, ARow)->SetCellBoolean(false);
}

void TVynStringGrid::AddProgressEx(Integer ACol, Integer ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                                   TColor BKTextColor) {
  AddProgressFormatted(ACol, ARow, FGColor, FGTextColor, BKColor, BKTextColor, String(), 0, 100);
}

void TVynStringGrid::AddProgressFormatted(Integer ACol, Integer ARow, TColor FGColor, TColor FGTextColor,
                                          TColor BKColor, TColor BKTextColor, const String& Fmt, Integer Min,
                                          Integer Max) {
  // A progress bar keeps its data in the generic fields. The bar colour goes in the bitmap colour
  // and the back colour in the icon colour. The two text colours go in the index and the angle,
  // Min in ErrFrom, Max in ErrLen, and the format in the text.
  TCellGraphic* g = CreatePlacedGraphic(ACol, ARow, TCellType::ctProgress);
  g->SetCellBitmapColor(FGColor);
  g->SetCellIconColor(BKColor);
  g->SetCellIndex(static_cast<Integer>(FGTextColor));
  g->SetCellAngle(static_cast<Integer>(BKTextColor));
  g->SetCellErrFrom(Min);
  g->SetCellErrLen(Max);
  g->SetCellText(Fmt);
  g->SetCellBoolean(true);
  // Numbers in progress cells are right aligned when automatic number alignment is on.
  if (AutoNumAlign()) SetCellHAlignment(ACol, ARow, TAlignment::taRightJustify);
}

void TVynStringGrid::RemoveProgress(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, TCellType::ctProgress);
}

void TVynStringGrid::AddVynProgress(Integer ACol, Integer ARow, Integer Min, Integer Max) {
  // Uses the same Min in ErrFrom and Max in ErrLen slots as AddProgressFormatted, but has no
  // colours or format.
  TCellGraphic* g = CreatePlacedGraphic(ACol, ARow, TCellType::ctXPProgress);
  g->SetCellErrFrom(Min);
  g->SetCellErrLen(Max);
  g->SetCellBoolean(false);
  g->SetCellText(String());
}

void TVynStringGrid::RemoveVynProgress(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, TCellType::ctXPProgress);
}

void TVynStringGrid::AddProgressPie(Integer ACol, Integer ARow, TColor Color, Integer Value) {
  // A pie always stands before the text at the top; its value goes in the angle field.
  TCellGraphic* g = CreatePlacedGraphic(ACol, ARow, TCellType::ctProgressPie, haBeforeText, vaTop);
  g->SetCellBitmapColor(Color);
  g->SetCellAngle(Value);
}

void TVynStringGrid::SetProgressPie(Integer ACol, Integer ARow, Integer Value) {
  // Repaints the cell; a cell without a pie is left alone.
  WriteGraphicOfType(ACol, ARow, TCellType::ctProgressPie, &TCellGraphic::SetCellAngle, Value);
}

void TVynStringGrid::RemoveProgressPie(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, TCellType::ctProgressPie);
}

void TVynStringGrid::AddRangeIndicator(Integer ACol, Integer ARow, Integer Range, TColor NegColor, TColor PosColor,
                                       bool ShowValue) {
  // The range goes in the index, the negative colour in the bitmap colour and the positive colour
  // in the icon colour.
  TCellGraphic* g = CreatePlacedGraphic(ACol, ARow, TCellType::ctRangeIndicator);
  g->SetCellIndex(Range);
  g->SetCellBitmapColor(NegColor);
  g->SetCellIconColor(PosColor);
  g->SetCellBoolean(ShowValue);
}

void TVynStringGrid::RemoveRangeIndicator(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, TCellType::ctRangeIndicator);
}

// ---- Comments, shapes, ratings ------------------------------------------------------------------------

void TVynStringGrid::AddComment(Integer ACol, Integer ARow, const String& Comment) {
  AddColorComment(ACol, ARow, Comment, clNone);
}

void TVynStringGrid::AddColorComment(Integer ACol, Integer ARow, const String& Comment, TColor Color) {
  TCellGraphic* g = CreatePlacedGraphic(ACol, ARow, TCellType::ctComment);
  g->SetCellText(Comment);
  // The colour is kept in the angle field; clNone is what AddComment stores.
  g->SetCellAngle(static_cast<Integer>(Color));
}

bool TVynStringGrid::IsComment(Integer ACol, Integer ARow, String& Comment) {
  return ReadGraphicOfType(ACol, ARow, TCellType::ctComment, &TCellGraphic::CellText, Comment);
}

void TVynStringGrid::RemoveComment(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, TCellType::ctComment);
}

void TVynStringGrid::RemoveAllComments() {
  // A grid that has never stored cell properties has nothing to remove. Otherwise every cell is
  // visited, fixed ones included.
  if (!FHasCellProps) return;
  for (Integer c = 0; c < ColCount(); ++c)
    for (Integer r = 0; r < RowCount(); ++r) RemoveComment(c, r);
}

void TVynStringGrid::AddShape(Integer ACol, Integer ARow, TCellShape Shape, TColor FillColor, TColor LineColor,
                              TCellHAlign hal, TCellVAlign val) {
  TCellGraphic* g = CreatePlacedGraphic(ACol, ARow, TCellType::ctShape, hal, val);
  // The shape goes in the angle, the fill colour in the index and the line colour in the bitmap
  // colour; GetShapeColor reads the index back.
  g->SetCellAngle(static_cast<Integer>(Shape));
  g->SetCellIndex(static_cast<Integer>(FillColor));
  g->SetCellBitmapColor(LineColor);
}

void TVynStringGrid::SetShapeColor(Integer ACol, Integer ARow, TColor FillColor) {
  // Changes the fill without a repaint; cells without a shape are ignored.
  if (TCellGraphic* g = GraphicOfType(ACol, ARow, TCellType::ctShape)) g->SetCellIndex(static_cast<Integer>(FillColor));
}

TColor TVynStringGrid::GetShapeColor(Integer ACol, Integer ARow) {
  TCellGraphic* g = GraphicOfType(ACol, ARow, TCellType::ctShape);
  // Returns clNone when the cell has no shape.
  return g ? static_cast<TColor>(g->CellIndex()) : clNone;
}

void TVynStringGrid::RemoveShape(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, TCellType::ctShape);
}

void TVynStringGrid::AddRating(Integer ACol, Integer ARow, Integer Scale, TColor FillColor, TColor EmptyColor) {
  // Uses CreateCellGraphic directly, so no alignment is set; the scale goes in the angle, the fill
  // colour in the index and the empty colour in the bitmap colour.
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  g->SetCellType(TCellType::ctRating);
  g->SetCellAngle(Scale);
  g->SetCellIndex(static_cast<Integer>(FillColor));
  g->SetCellBitmapColor(EmptyColor);
}

bool TVynStringGrid::HasRating(Integer ACol, Integer ARow) {
  const TPoint b = BaseCell(ACol, ARow);
  return GetCellType(b.X, b.Y) == TCellType::ctRating;
}

void TVynStringGrid::RemoveRating(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, TCellType::ctRating);
}

// ---- Cell scroll bars ----------------------------------------------------------------------------------

void TVynStringGrid::AddScrollBar(Integer ACol, Integer ARow, bool AutoRange) {
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  g->SetCellType(TCellType::ctScrollbar);
  // Defaults: page size 0 in the angle, range 100 in ErrFrom, position 0 in the index, and the
  // auto-range flag in the boolean.
  g->SetCellAngle(0);
  g->SetCellErrFrom(100);
  g->SetCellIndex(0);
  g->SetCellBoolean(AutoRange);
  // An auto-range bar is sized from the cell's text at once, not only on the next text change.
  if (AutoRange) CellTextChanged(ACol, ARow);
}

bool TVynStringGrid::HasScrollBar(Integer ACol, Integer ARow) {
  // Unlike HasRating or HasBalloon, this looks at the cell itself, not at its BaseCell.
  return GetCellType(ACol, ARow) == TCellType::ctScrollbar;
}

bool TVynStringGrid::HasAutoRangeScrollBar(Integer ACol, Integer ARow) {
  TCellGraphic* g = GraphicOfType(ACol, ARow, TCellType::ctScrollbar);
  return g && g->CellBoolean();
}

void TVynStringGrid::SetScrollPosition(Integer ACol, Integer ARow, Integer Pos) {
  // Repaints the cell; the position is not checked against the range.
  WriteGraphicOfType(ACol, ARow, TCellType::ctScrollbar, &TCellGraphic::SetCellIndex, Pos);
}

Integer TVynStringGrid::GetScrollPosition(Integer ACol, Integer ARow) {
  TCellGraphic* g = GraphicOfType(ACol, ARow, TCellType::ctScrollbar);
  // Returns -1 when the cell has no scroll bar.
  return g ? g->CellIndex() : -1;
}

void TVynStringGrid::SetScrollProp(Integer ACol, Integer ARow, TScrollProp Prop) {
  TCellGraphic* g = GraphicOfType(ACol, ARow, TCellType::ctScrollbar);
  if (!g) return;
  // PageSize and Range go in the same fields that GetScrollProp reads back.
  g->SetCellAngle(Prop.PageSize);
  g->SetCellErrFrom(Prop.Range);
}

TScrollProp TVynStringGrid::GetScrollProp(Integer ACol, Integer ARow) {
  TCellGraphic* g = GraphicOfType(ACol, ARow, TCellType::ctScrollbar);
  // {-1, -1} marks a cell without a scroll bar.
  return g ? TScrollProp{g->CellAngle(), g->CellErrFrom()} : TScrollProp{-1, -1};
}

void TVynStringGrid::RemoveScrollBar(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, TCellType::ctScrollbar);
}

void TVynStringGrid::CellTextChanged(Integer ACol, Integer ARow) {
  // Only auto-range bars follow their text.
  if (!HasAutoRangeScrollBar(ACol, ARow)) return;
  const TSize text = GetCellTextSize(ACol, ARow, true, true);
  // The page is one row height and the range is the text height: a 20-pixel row with 60 pixels of
  // text gives page 20 and range 60.
  SetScrollProp(ACol, ARow, TScrollProp{RowHeights(ARow), text.cy});
}

// ---- Error markers, balloons, rotated text --------------------------------------------------------------

void TVynStringGrid::AddMarker(Integer ACol, Integer ARow, Integer ErrPos, Integer ErrLen) {
  // An existing graphic of any type keeps its type and just gains the marker; a bare ctEmpty
  // graphic is made only when there is none.
  TCellGraphic* g = SlotGraphic(ACol, ARow);
  if (!g) {
    g = CreateCellGraphic(ACol, ARow);
    g->SetCellType(TCellType::ctEmpty);
  }
  g->SetCellErrFrom(ErrPos);
  g->SetCellErrLen(ErrLen);
  // Negative indices skip the invalidate.
  if (ACol >= 0 && ARow >= 0) InvalidateCell(RealToDisplayCol(ACol), ARow);
}

void TVynStringGrid::GetMarker(Integer ACol, Integer ARow, Integer& ErrPos, Integer& ErrLen) {
  // Reads through GetCellGraphic, so in hotmail mode column 0 gives the shared record's fields; no
  // graphic gives 0 and 0.
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  ErrPos = g ? g->CellErrFrom() : 0;
  ErrLen = g ? g->CellErrLen() : 0;
}

void TVynStringGrid::RemoveMarker(Integer ACol, Integer ARow) {
  TCellGraphic* g = SlotGraphic(ACol, ARow);
  if (!g) return;
  // A ctEmpty graphic carries nothing else shown here, so it goes entirely; any other graphic
  // stays with its marker fields zeroed.
  if (g->CellType() == TCellType::ctEmpty) {
    RemoveCellGraphic(ACol, ARow);
    return;
  }
  g->SetCellErrFrom(0);
  g->SetCellErrLen(0);
}

void TVynStringGrid::RemoveAllMarkers() {
  // Skipped when the grid has no cell properties; otherwise every cell is visited, fixed ones
  // included.
  if (!FHasCellProps) return;
  for (Integer c = 0; c < ColCount(); ++c)
    for (Integer r = 0; r < RowCount(); ++r) RemoveMarker(c, r);
}

void TVynStringGrid::AddBalloon(Integer ACol, Integer ARow, const String& Title, const String& Text,
                                TBalloonIcon Icon) {
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  g->SetCellType(TCellType::ctBalloon);
  auto* list = new TStringList;
  list->Add(Title);
  list->Add(Text);
  g->SetCellBitmap(list, true);
  g->SetCellIndex(static_cast<Integer>(Icon));
}

bool TVynStringGrid::IsBalloon(Integer ACol, Integer ARow, String& Title, String& Text, TBalloonIcon& Icon) {
  TCellGraphic* g = GraphicOfType(ACol, ARow, TCellType::ctBalloon);
  auto* list = g ? DynCast<TStrings>(g->CellBitmap()) : nullptr;
  if (!list) return false;
  // Missing lines read as empty, and the icon is clamped into 0 to 3.
  Title = list->Count() > 0 ? list->Strings(0) : String();
  Text = list->Count() > 1 ? list->Strings(1) : String();
  Icon = static_cast<TBalloonIcon>(std::clamp(g->CellIndex(), 0, 3));
  return true;
}

bool TVynStringGrid::HasBalloon(Integer ACol, Integer ARow) {
  const TPoint b = BaseCell(ACol, ARow);
  return GetCellType(b.X, b.Y) == TCellType::ctBalloon;
}

void TVynStringGrid::RemoveBalloon(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, TCellType::ctBalloon);
}

void TVynStringGrid::AddRotated(Integer ACol, Integer ARow, SmallInt AAngle, const String& s) {
  // Replaces any graphic with the angle, then sets the cell's text.
  CreateCellGraphic(ACol, ARow)->SetAngle(AAngle);
  SetCell(ACol, ARow, s);
}

void TVynStringGrid::SetRotated(Integer ACol, Integer ARow, SmallInt AAngle) {
  if (ACol < 0 || ARow < 0) return;
  TCellGraphic* g = SlotGraphic(ACol, ARow);
  // An existing graphic is kept and only its angle is set; one is created only when the slot is
  // empty.
  if (!g) g = CreateCellGraphic(ACol, ARow);
  // The record keeps the objects it owns: ownership does not follow the
  // type.
  g->SetAngle(AAngle);
}

bool TVynStringGrid::IsRotated(Integer ACol, Integer ARow, Integer& aAngle) {
  // Succeeds only when the graphic's type is ctRotated.
  return ReadGraphicOfType(ACol, ARow, TCellType::ctRotated, &TCellGraphic::CellAngle, aAngle);
}

void TVynStringGrid::RemoveRotated(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, TCellType::ctRotated);
}
