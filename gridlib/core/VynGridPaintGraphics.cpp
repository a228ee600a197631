// TVynStringGrid: the graphic step of a cell: how much room a graphic
// takes, where it sits and how each cell type paints, and the rotated text
// helpers printing shares.
#include <cmath>

#include "Resources_gridlib.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridPaint.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/QyrHTMLE.h"
#include "gridlib/render/VynXPVS.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/Windows.h"

namespace {

// True only for the data, virtual and row check-box kinds, whose box is drawn without the cell
// text and is placed by the cell alignment alone; plain ctCheckBox is left out because it may sit
// beside text.
bool IsCheckKind(TCellType T) {
  return T == TCellType::ctDataCheckBox || T == TCellType::ctVirtCheckBox || T == TCellType::ctRowCheckBox;
}

// Whether the visual styles can paint this class for the grid.
HTHEME OpenGridTheme(bool Available, HWND Wnd, const Char* Class) {
  // Gives 0 when the caller reports styles unavailable or when the OpenThemeData entry point is
  // not loaded, and callers fall back to classic drawing on 0.
  if (!Available || !VynXPVS::OpenThemeData) return 0;
  return VynXPVS::OpenThemeData(Wnd, Class);
}

void DrawThemed(HTHEME Theme, HDC DC, int Part, int State, const TRect& R) {
  // DrawThemeBackground takes a RECT pointer, so the grid rectangle is copied into a local RECT;
  // no clip rectangle is passed.
  RECT r = R;
  VynXPVS::DrawThemeBackground(Theme, DC, Part, State, &r, nullptr);
}

// A bitmap resource of the grid, its corner colour shown as Background;
// nothing when the resource is missing.
void DrawGridBitmap(TCanvas* C, TColor Background, const TRect& R, const String& Name) {
  // Resources are registered before every draw, and any Exception (not only a missing resource) is
  // swallowed, so a failing draw leaves the area as it was and the cell's painting goes on.
  try {
    RegisterResources_gridlib();
    DrawBitmapResourceTransparent(C, Background, R, Name);
  } catch (const Exception&) {
  }
}

}  // namespace

// NaN and every value at or below 0 give 0, because !(Value > 0) also holds for NaN; above 100
// gives 100; anything else is truncated, e.g. 42.9 gives 42.
Integer TVynStringGrid::ClampPercentage(double Value) {
  if (!(Value > 0)) return 0;
  if (Value > 100) return 100;
  return static_cast<Integer>(Value);
}

// Only EVynGridError is turned into 0 so one unreadable cell does not stop the paint; any other
// exception still propagates.
Integer TVynStringGrid::PaintInt(Integer ACol, Integer ARow) {
  try {
    return GetCellInt(ACol, ARow);
  } catch (const EVynGridError&) {
    return 0;
  }
}

// Same rule as PaintInt: an EVynGridError reads as 0.0, and other exceptions pass through.
double TVynStringGrid::PaintFloat(Integer ACol, Integer ARow) {
  try {
    return GetCellFloat(ACol, ARow);
  } catch (const EVynGridError&) {
    return 0;
  }
}

// The outputs are reset first, so a cell without a graphic returns nil with a 0x0 size and its
// text drawn; the outputs match the graphic-metrics fields of TCellPaint that DrawCellGraphic
// reads.
TCellGraphic* TVynStringGrid::GetCellGraphicMetrics(Integer ACol, Integer ARow, Integer& Width, Integer& Height,
                                                    bool& TextDrawn, TCellHAlign& HAlign, TCellVAlign& VAlign) {
  Width = Height = 0;
  TextDrawn = true;
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  if (!g) return nullptr;
  TCustomImageList* images = GridImages();
  // The check size is read once and used by all four check-box kinds.
  const Integer check = St().FControlLook->CheckSize();
  switch (g->CellType()) {
    case TCellType::ctBitmap:
      // Only a TBitmap held in CellBitmap gives a size; any other object there leaves 0x0.
      if (auto* b = DynCast<TBitmap>(g->CellBitmap())) {
        Width = b->Width();
        Height = b->Height();
      }
      break;
    case TCellType::ctIcon:
      if (TIcon* i = g->CellIcon()) {
        Width = i->Width();
        Height = i->Height();
      }
      break;
    case TCellType::ctImageList:
    case TCellType::ctDataImage:
      if (images) {
        Width = images->Width();
        Height = images->Height();
      }
      // Both kinds take the image list's size, but only ctImageList keeps the text; ctDataImage
      // picks its image from the cell value, so its text is hidden.
      TextDrawn = g->CellType() == TCellType::ctImageList;
      break;
    case TCellType::ctCheckBox: Width = Height = check; break;
    case TCellType::ctDataCheckBox:
    case TCellType::ctVirtCheckBox:
    case TCellType::ctRowCheckBox:
      Width = Height = check;
      TextDrawn = false;
      break;
    case TCellType::ctRotated:
    case TCellType::ctRadio:
    case TCellType::ctProgress:
    case TCellType::ctRangeIndicator:
    // These kinds report 0x0 and hide the normal text; DrawCellGraphic paints them into the cell
    // rectangle R rather than into a placed box.
    case TCellType::ctXPProgress: TextDrawn = false; break;
    case TCellType::ctImages:
      if (auto* list = DynCast<TIntList>(g->CellBitmap()); list && images) {
        // CellBoolean picks the layout: true puts the images side by side, false stacks them, e.g.
        // 3 indexes of 16x16 images give 48x16 or 16x48, matching the draw loop.
        Width = g->CellBoolean() ? list->Count() * images->Width() : images->Width();
        Height = g->CellBoolean() ? images->Height() : list->Count() * images->Height();
      }
      break;
    case TCellType::ctPicture:
    case TCellType::ctFilePicture: {
      // CellSize takes a displayed column, so the real ACol is converted before the picture is
      // sized against the cell.
      const TPoint cell = CellSize(RealToDisplayCol(ACol), ARow);
      TPoint p{0, 0};
      g->GetPictureSize(cell.X, cell.Y, p);
      Width = p.X;
      Height = p.Y;
      break;
    }
    case TCellType::ctButton:
    case TCellType::ctBitButton:
      // The size is packed in CellIndex, width in the low 16 bits and height in the next 16, e.g.
      // 0x00140050 gives 80 wide and 20 high; the unsigned cast keeps the shift from carrying the
      // sign bit.
      Width = g->CellIndex() & 0xFFFF;
      Height = (static_cast<std::uint32_t>(g->CellIndex()) >> 16) & 0xFFFF;
      break;
    // A fixed 20x20, the same box DrawCellGraphic hands to DrawPie.
    case TCellType::ctProgressPie: Width = Height = 20; break;
    case TCellType::ctInterface:
      if (IVynCellDrawer* d = gridcore::CellDrawer(g)) {
        Width = d->GetWidth();
        Height = d->GetHeight();
      }
      break;
    case TCellType::ctRadioButton: Width = Height = St().FControlLook->RadioSize() + 4; break;
    // A shape fills the row height less the vertical offset on both sides, e.g. row height 24 with
    // offset 2 gives 20x20.
    case TCellType::ctShape: Width = Height = RowHeights(ARow) - 2 * St().FXYOffset.Y; break;
    case TCellType::ctRating:
      // CellAngle holds the star count here, and each star takes an 18-pixel step, as in the
      // rating loop of DrawCellGraphic.
      Width = g->CellAngle() * 18;
      Height = 16;
      TextDrawn = false;
      break;
    default: break;
  }
  // Alignments are reported for every kind, including those that leave the size at 0.
  HAlign = g->CellHAlign();
  VAlign = g->CellVAlign();
  return g;
}

// R is a copy, so the insets below do not reach the caller, while P.R stays the full cell
// rectangle that the comment mark uses.
void TVynStringGrid::DrawCellGraphic(TCellPaint& P, TRect R, TCellGraphic* Graphic, TVAlignment CellVAlign) {
  TCanvas* C = P.Canvas;
  const TCellType type = Graphic->CellType();
  const Integer gw = P.GraphicWidth, gh = P.GraphicHeight;
  // P.TextWidth already holds the text width + 2, and 2 more are added as a gap, so 30 pixels of
  // text give tw 34; 0 means no text and no gap.
  const Integer tw = P.TextWidth > 0 ? P.TextWidth + 2 : 0;
  // Inset by the cell offset
  if (type != TCellType::ctNode && type != TCellType::ctProgress && type != TCellType::ctRangeIndicator &&
      type != TCellType::ctXPProgress)
    R = Rect(R.Left - 1 + St().FXYOffset.X, R.Top - 1 + St().FXYOffset.Y, R.Right + 1 - St().FXYOffset.X,
             R.Bottom + 1 - St().FXYOffset.Y);
  // Sizes are taken after the inset: each edge moves 1 pixel outward and then in by the offset, so
  // a 60x20 cell with offset 2,2 gives rw 58 and rh 18; nodes and progress kinds keep R as it
  // came.
  const Integer rw = R.Width(), rh = R.Height();
  // Horizontal placement.
  TRect G = R;
  // Keeps a computed left edge from falling left of R; a clamped edge lands at R.Left + 1, the
  // haLeft position.
  auto notLeftOf = [&](Integer x) { return x < R.Left ? R.Left + 1 : x; };
  switch (Graphic->CellHAlign()) {
    case haLeft: G.Left = R.Left + 1; break;
    case haRight: G.Left = R.Right - 1 - gw; break;
    // Centres only a graphic narrower than R, e.g. rw 58 and gw 16 give R.Left + 21; a wider one
    // starts at the left.
    case haCenter: G.Left = gw < rw ? R.Left + (rw - gw) / 2 : R.Left + 1; break;
    // Graphic and text are placed as one block of gw + tw by the text alignment, the graphic
    // first; with left-aligned text the graphic starts at the left edge.
    case haBeforeText:
      if (P.HAlign == TAlignment::taRightJustify) G.Left = notLeftOf(R.Right - tw - gw);
      else if (P.HAlign == TAlignment::taCenter) G.Left = notLeftOf(R.Left + (rw - tw - gw) / 2);
      else G.Left = R.Left + 1;
      break;
    // With left text the graphic starts tw past R.Left; with right text it sits against the right
    // edge; centred, it follows the centred block.
    case haAfterText:
      if (P.HAlign == TAlignment::taRightJustify) G.Left = R.Right - 1 - gw;
      else if (P.HAlign == TAlignment::taCenter) G.Left = notLeftOf(R.Left + tw + (rw - tw - gw) / 2);
      else G.Left = R.Left + tw;
      break;
    case haFull: break;
  }
  // haFull keeps G as the whole inset R; every other alignment makes G exactly gw wide.
  if (Graphic->CellHAlign() != haFull) G.Right = G.Left + gw;
  // Vertical placement; check boxes follow the cell's own alignment.
  TCellVAlign va = Graphic->CellVAlign();
  // Radio buttons and all check-box kinds take the cell's own vertical alignment instead of the
  // graphic's, but only when the cell's differs from the grid default FVAlignment.
  const bool checkLike = type == TCellType::ctCheckBox || IsCheckKind(type) || type == TCellType::ctRadioButton;
  if (checkLike && CellVAlign != St().FVAlignment)
    va = CellVAlign == vtaTop ? vaTop : CellVAlign == vtaBottom ? vaBottom : vaCenter;
  switch (va) {
    case vaTop:
    case vaAboveText: G.Top = R.Top + 1; break;
    case vaBottom: G.Top = R.Bottom - 1 - gh; break;
    case vaCenter: G.Top = gh < rh ? R.Top + (rh - gh) / 2 : R.Top + 1; break;
    // vaUnderText sits flush with R.Bottom, one pixel lower than vaBottom.
    case vaUnderText: G.Top = R.Bottom - gh; break;
    case vaFull: break;
  }
  // vaFull keeps the full inset height.
  if (va != vaFull) G.Bottom = G.Top + gh;
  // Check boxes and radio buttons sit by the cell's horizontal alignment.
  bool enabled = true;
  if (checkLike) {
    const bool own = IsCheckKind(type);
    // This overrides the graphic's horizontal alignment: the lone-box kinds ignore the text, while
    // plain check boxes and radio buttons leave tw for text on the right; e.g. a centred lone box
    // with rw 58 and gw 13 starts at R.Left + 22.
    if (P.HAlign == TAlignment::taRightJustify) G.Left = own ? R.Right - gw - 1 : R.Right - tw - gw - 1;
    else if (P.HAlign == TAlignment::taCenter)
      G.Left = own || tw == 0 ? R.Left + std::max<Integer>(0, rw - gw) / 2
                              : R.Left + std::max<Integer>(0, R.Right - tw - R.Left) / 2 - gw;
    else G.Left = R.Left + 1;
    G.Left = notLeftOf(G.Left);
    G.Right = G.Left + gw;
    // Fills enabled for the check and radio drawing below; every other kind keeps it true.
    CanClickCell(P.RealCol, P.Row, enabled);
  }
  // The background colour of transparent parts.
  const bool disjunct = St().FMouseActions->DisjunctRowSelect();
  // With disjunct row selection the row's own select flag counts, but only for a SelRow within all
  // rows including hidden ones, in row-select mode and on non-fixed columns; without it gdSelected
  // decides.
  const bool shownSelected =
      FShowSelection && ((P.State.Contains(gdSelected) && !disjunct) ||
                         (disjunct && P.SelRow >= 0 && P.SelRow < RowCount() + NumHiddenRows() &&
                          GetRowSelect(P.SelRow) && Options().Contains(goRowSelect) && P.RealCol >= FixedCols()));
  // Otherwise the current brush colour shows through.
  const TColor background = shownSelected ? St().FSelectionColor : C->Brush()->Color();
  TCustomImageList* images = GridImages();
  const bool rtl = UseRightToLeftAlignment();
  // A bitmap or picture placed at its mirrored x is drawn with the grid's
  // mirrored mapping switched off, which would otherwise turn it back.
  auto atMirroredPlace = [&](const auto& draw) {
    // The mapping is switched off only when right-to-left, painting on the grid's own canvas and
    // that canvas is mirrored; any other canvas keeps its mapping.
    const gridcore::TMappingOff off(rtl && C == Canvas() && gridcore::CanvasMirrored(C),
                                    [this](bool On) { ChangeGridOrientation(On); });
    draw();
  };
  switch (type) {
    case TCellType::ctBitmap:
      if (auto* b = DynCast<TBitmap>(Graphic->CellBitmap()); b && !b->Empty()) {
        if (Graphic->CellTransparent()) {
          TRect dst = G;
          // Transparent bitmaps are mirrored by hand about the client width, e.g. ClientWidth 400
          // and G 10..26 give 374..390; opaque ones are drawn at G with the mapping left on.
          if (rtl) dst = Rect(ClientWidth() - G.Right, G.Top, ClientWidth() - G.Left, G.Bottom);
          atMirroredPlace([&] { DrawBitmapTransparent(C, b, background, dst); });
        } else {
          C->Draw(G.Left, G.Top, b);
        }
      }
      break;
    case TCellType::ctIcon:
      if (TIcon* i = Graphic->CellIcon()) C->Draw(G.Left, G.Top, i);
      break;
    case TCellType::ctImageList:
      if (images) images->Draw(C, G.Left, G.Top, Graphic->CellIndex(), true);
      break;
    case TCellType::ctDataImage:
      if (images) {
        // The cell value plus CellIndex selects the image, and an index outside the list draws
        // nothing, e.g. value 2 with CellIndex 1 draws image 3 only if the list has at least 4.
        const Integer i = PaintInt(P.RealCol, P.Row) + Graphic->CellIndex();
        if (i >= 0 && i < images->Count()) images->Draw(C, G.Left, G.Top, i, true);
      }
      break;
    case TCellType::ctImages:
      if (auto* list = DynCast<TIntList>(Graphic->CellBitmap()); list && images) {
        Integer x = G.Left, y = G.Top;
        // A long list stops at the cell's edge.
        for (Integer i = 0; i < list->Count() && x < R.Right && y < R.Bottom; ++i) {
          // Each listed index is drawn in turn, stepping right or down by one image size as
          // CellBoolean sets, the same layout the metrics reported.
          images->Draw(C, x, y, list->Items(i), true);
          if (Graphic->CellBoolean()) x += images->Width();
          else y += images->Height();
        }
      }
      break;
    case TCellType::ctPicture:
      if (auto* pic = DynCast<TPicture>(Graphic->CellBitmap()); pic && pic->Graphic()) {
        TRect dst = G;
        if (rtl) dst = Rect(ClientWidth() - G.Right, G.Top, ClientWidth() - G.Left, G.Bottom);
        atMirroredPlace([&] {
          // A nonzero CellAngle stretches the picture to the placed box; 0 draws it at natural
          // size from the box's top-left.
          if (Graphic->CellAngle() != 0) C->StretchDraw(dst, pic->Graphic());
          else C->Draw(dst.Left, dst.Top, pic->Graphic());
        });
      }
      break;
    case TCellType::ctFilePicture:
      // File pictures draw themselves into G, without the hand mirroring used above.
      if (auto* fp = DynCast<TFilePicture>(Graphic->CellBitmap())) fp->DrawPicture(C, G);
      break;
    case TCellType::ctCheckBox:
    case TCellType::ctRowCheckBox:
      // Plain and row check boxes show CellBoolean, greyed by the enabled flag from CanClickCell.
      DrawCheckBox(G, Graphic->CellBoolean(), St().FControlLook->ControlStyle(), enabled);
      break;
    case TCellType::ctDataCheckBox:
    case TCellType::ctVirtCheckBox: {
      String checkTrue;
      // Data and virtual check boxes are checked only when the cell text equals that cell's
      // check-true string exactly.
      GetCheckTrue(P.RealCol, P.Row, checkTrue);
      DrawCheckBox(G, GetCell(P.RealCol, P.Row) == checkTrue, St().FControlLook->ControlStyle(), enabled);
      break;
    }
    case TCellType::ctRadioButton: {
      // Shifted right by the cell offset and then cut to a RadioSize square, although the metrics
      // reported RadioSize + 4.
      G.Left += St().FXYOffset.X;
      const Integer rs = St().FControlLook->RadioSize();
      G = Rect(G.Left, G.Top, G.Left + rs, G.Top + rs);
      // Drawn as a group of one whose selected index is 0 when CellBoolean is true and -1 when it
      // is false.
      DrawRadioButton(C, G, 1, Graphic->CellBoolean() ? 0 : -1, false, !enabled, nullptr, false, P.RealCol, P.Row,
                      St().FControlLook->ControlStyle(), 1.0, false);
      break;
    }
    case TCellType::ctRadio: {
      bool radioEnabled = true;
      // The radio group gets its own enabled flag; without option strings it is drawn with a count
      // of 0, and CellIndex gives its selected option.
      CanClickCell(P.RealCol, P.Row, radioEnabled);
      TStrings* options = GetRadioStrings(P.RealCol, P.Row);
      DrawRadioButton(C, R, options ? options->Count() : 0, Graphic->CellIndex(), Graphic->CellBoolean(), !radioEnabled,
                      options, P.State.Contains(gdSelected), P.RealCol, P.Row, St().FControlLook->ControlStyle(), 1.0,
                      false);
      break;
    }
    case TCellType::ctRotated: DrawRotatedGraphic(P, R, G, Graphic); break;
    case TCellType::ctNode: DrawNodeGraphic(P, R); break;
    case TCellType::ctProgress:
    case TCellType::ctXPProgress: DrawProgressGraphic(P, R, Graphic); break;
    case TCellType::ctComment:
      // Drawn only when the look has a comment colour; CellAngle carries a per-cell colour that is
      // used unless it is clNone, and the mark uses the full rectangle P.R, not the inset R.
      if (St().FControlLook->CommentColor() != clNone) {
        const TColor own = static_cast<TColor>(Graphic->CellAngle());
        const TRect& r = P.R;
        C->Brush()->SetColor(own != clNone ? own : St().FControlLook->CommentColor());
        C->Pen()->SetColor(C->Brush()->Color());
        // A small triangle: 7 and 2 pixels in from the right edge along the top, and 5 down at the
        // right.
        C->Polygon({{r.Right - 7, r.Top}, {r.Right - 2, r.Top}, {r.Right - 2, r.Top + 5}});
        // The brush goes back to the grid's Color, not to the colour it had before.
        C->Brush()->SetColor(Color());
      }
      break;
    case TCellType::ctButton:
    case TCellType::ctBitButton: DrawButtonGraphic(P, G, Graphic); break;
    case TCellType::ctProgressPie:
      // CellBitmapColor and CellAngle go to DrawPie in the fixed 20x20 box the metrics reported.
      DrawPie(C, Rect(G.Left, G.Top, G.Left + 20, G.Top + 20), Graphic->CellBitmapColor(), Graphic->CellAngle(), false);
      break;
    case TCellType::ctRangeIndicator: {
      // The range indicator uses R inside the progress margins, the cell's integer value, and
      // CellIndex, CellBoolean and the two colours of the graphic.
      const TRect r{R.Left + St().FControlLook->ProgressMarginX(), R.Top + St().FControlLook->ProgressMarginY(),
                    R.Right - St().FControlLook->ProgressMarginX(), R.Bottom - St().FControlLook->ProgressMarginY()};
      DrawBalanceBar(C, r, PaintInt(P.RealCol, P.Row), Graphic->CellIndex(), Graphic->CellBoolean(),
                     Graphic->CellBitmapColor(), Graphic->CellIconColor());
      break;
    }
    case TCellType::ctInterface:
      // The interface draws into R grown by one pixel at the top and left, and gets the grid, the
      // selection state, the row and the real column.
      if (IVynCellDrawer* d = gridcore::CellDrawer(Graphic))
        d->Draw(C, Rect(R.Left - 1, R.Top - 1, R.Right, R.Bottom), this, P.State.Contains(gdSelected), P.Row,
                P.RealCol);
      break;
    case TCellType::ctShape:
      // CellAngle gives the shape kind, and CellIndex and CellBitmapColor give its two colours;
      // width and height are one less than G's.
      DrawCellShape(C, G.Left, G.Top, G.Width() - 1, G.Height() - 1, static_cast<TCellShape>(Graphic->CellAngle()),
                    static_cast<TColor>(Graphic->CellIndex()), Graphic->CellBitmapColor());
      break;
    case TCellType::ctRating: {
      // Rounded to the nearest half; stars past the cell's edge are not drawn.
      const double v = std::round(PaintFloat(P.RealCol, P.Row) * 2.0) / 2.0;
      const TColor empty = Graphic->CellBitmapColor(), fill = static_cast<TColor>(Graphic->CellIndex());
      Integer x = G.Left;
      // CellAngle is the star count, and each 16x16 star sits at an 18-pixel step.
      for (Integer i = 1; i <= Graphic->CellAngle() && x < R.Right; ++i, x += 18) {
        DrawCellShape(C, x, G.Top, 16, 16, TCellShape::csStar, i > v ? empty : fill, i > v ? empty : fill);
        if (i > v && i - 1 < v) DrawCellShape(C, x, G.Top, 16, 16, TCellShape::csHalfStar, fill, fill);
      }
      break;
    }
    default: break;
  }
}

// Draws the cell text with a font turned by CellAngle degrees from the start point
// GetRotatedTextRect computes, clipped 2 pixels inside R; the rotated font is selected only for
// the call.
void TVynStringGrid::DrawRotatedGraphic(TCellPaint& P, TRect R, TRect G, TCellGraphic* Graphic) {
  TCanvas* C = P.Canvas;
  const String text = GetCell(P.RealCol, P.Row);
  TRect origin = R;
  GetRotatedTextRect(origin, Graphic->CellAngle(), text, P.HAlign, P.VAlign);
  LOGFONTW lf = C->Font()->LogFont();
  // LOGFONT escapement and orientation are in tenths of a degree, so 45 becomes 450.
  lf.lfEscapement = lf.lfOrientation = Graphic->CellAngle() * 10;
  HFONT rotated = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(C->Handle(), rotated);
  // Top-left alignment makes origin the text's start point, the point PlaceRotatedText worked out.
  SetTextAlign(C->Handle(), TA_LEFT | TA_TOP);
  const TRect clip{R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2};
  SetBkMode(C->Handle(), TRANSPARENT);
  RECT rc = clip;
  ExtTextOutW(C->Handle(), origin.Left, origin.Top, ETO_CLIPPED, &rc, text.data(), static_cast<UINT>(text.size()),
              nullptr);
  SelectObject(C->Handle(), old);
  // The font is deleted only after the previous one is back in the DC.
  DeleteObject(rotated);
  // The sort mark of a rotated header.
  if (St().FSortSettings->Show() && P.Row == St().FSortSettings->Row() && RowCount() >= 3 &&
      (P.RealCol == St().FSortSettings->Column() || St().FSortIndexes->FindIndex(P.RealCol) != -1) &&
      FixedRows() >= 1 && (P.RealCol >= FixedCols() || St().FSortSettings->FixedCols()) &&
      SortIndicatorShown(P.RealCol))
    DrawSortIndicator(C, P.RealCol, G.Right - 10, G.Top + 8);
}

// Draws the tree connectors and the expand or contract glyph of a node cell; positions come from
// the row's node indent, not from the R.Left it was given.
void TVynStringGrid::DrawNodeGraphic(TCellPaint& P, TRect R) {
  TCanvas* C = P.Canvas;
  const Integer indent = GetNodeIndent(P.Row), ni = St().FCellNode->NodeIndent();
  const bool contracted = GetNodeState(P.Row);
  // The connectors above and below the glyph.
  R.Left = indent - ni;
  // Connectors are drawn only for non-fixed rows with the tree shown, as one vertical line at the
  // middle of the indent step.
  if (St().FCellNode->ShowTree() && P.Row >= FixedRows()) {
    C->Pen()->SetColor(St().FCellNode->TreeColor());
    C->Pen()->SetWidth(1);
    // E.g. indent 40 and NodeIndent 16 give R.Left 24 and the line at x 34.
    const Integer x = R.Left + 2 + ni / 2;
    const Integer middle = R.Top + R.Height() / 2;
    const bool nextExists = P.Row + 1 < RowCount();
    const Integer nextIndent = nextExists ? GetNodeIndent(P.Row + 1) : 0;
    // The lower half runs to the bottom when a next row exists with an indent of at least 1,
    // except when this node is contracted and the next row's indent is smaller.
    if (nextExists && nextIndent >= 1 && !(contracted && nextIndent < indent)) {
      C->MoveTo(x, middle);
      C->LineTo(x, R.Bottom);
    }
    // The stub at the top joins a previous row whose indent is not smaller, reaching 6 pixels
    // down.
    if (P.Row > 0 && GetNodeIndent(P.Row - 1) >= indent) {
      C->MoveTo(x, R.Top);
      C->LineTo(x, R.Top + 6);
    }
    const TGridLook look = Look();
    if (P.DisplCol < FixedCols() && !St().FFlat &&
        (look == TGridLook::glSoft || look == TGridLook::glZUV || look == TGridLook::glXP ||
         look == TGridLook::glListView))
      R.Left += 1;
  }
  // Node box position
  R.Left = indent - ni / 2 - 4;
  TColor bg = C->Brush()->Color();
  // Transparent glyphs need a real colour: a clNone brush is replaced by the grid colour when
  // there are no fixed columns and by the fixed colour otherwise, and a shown selection wins over
  // both.
  if (bg == clNone) bg = FixedCols() < 1 ? Color() : FixedColor();
  const bool disjunct = St().FMouseActions->DisjunctRowSelect();
  if (FShowSelection &&
      ((P.State.Contains(gdSelected) && !disjunct) ||
       (disjunct && GetRowSelect(P.SelRow) && Options().Contains(goRowSelect) && P.RealCol >= FixedCols())))
    bg = St().FSelectionColor;
  // Draw the node box
  auto box = [&](bool flat) {
    // The 8x8 box starts 4 pixels past R.Left; flat draws a frame 1 pixel outside it with a minus,
    // plus a vertical stroke when contracted, otherwise a raised edge when contracted and a sunken
    // one when expanded.
    C->Brush()->SetColor(St().FCellNode->Color());
    // Centred vertically, e.g. height 20 puts the top at R.Top + 6; a row lower than 8 starts at
    // R.Top.
    const Integer top = R.Top + std::max<Integer>(0, R.Height() - 8) / 2;
    const TRect b{R.Left + 4, top, R.Left + 12, top + 8};
    if (flat) {
      C->Pen()->SetColor(St().FCellNode->NodeColor());
      C->Rectangle(b.Left - 1, b.Top - 1, b.Right + 1, b.Bottom + 1);
      C->MoveTo(b.Left + 1, b.Top + 3);
      C->LineTo(b.Left + 6, b.Top + 3);
      if (contracted) {
        C->MoveTo(b.Left + 3, b.Top + 1);
        C->LineTo(b.Left + 3, b.Top + 6);
      }
    } else {
      RECT e = b;
      DrawEdge(C->Handle(), &e, contracted ? EDGE_RAISED : EDGE_SUNKEN, BF_RECT | BF_SOFT);
    }
  };
  // cnGlyph falls back to the edged box when either glyph is missing or empty.
  switch (St().FCellNode->NodeType()) {
    case TNodeType::cn3D: {
      C->Brush()->SetColor(St().FCellNode->Color());
      // cn3D fills R in the node colour and frames it, white on top and left and a second colour
      // on right and bottom, before drawing the box.
      C->FillRect(R);
      C->Pen()->SetColor(clWhite);
      C->MoveTo(R.Left, R.Bottom - 1);
      C->LineTo(R.Left, R.Top);
      C->LineTo(R.Right - 1, R.Top);
      C->Pen()->SetColor(static_cast<TColor>(0x808080));
      C->LineTo(R.Right - 1, R.Bottom - 1);
      C->LineTo(R.Left, R.Bottom - 1);
      box(false);
      break;
    }
    case TNodeType::cnLeaf: {
      // The bitmap is moved down by half the row height less 6, e.g. 4 for a height of 20; top and
      // bottom move together.
      const Integer dy = R.Height() / 2 - 6;
      DrawGridBitmap(C, bg, Rect(R.Left, R.Top + dy, R.Right, R.Bottom + dy),
                     contracted ? u"QYRLEAFCLOSE" : u"QYRLEAFOPEN");
      break;
    }
    case TNodeType::cnXP: {
      const Integer dy = R.Height() / 2 - 5;
      DrawGridBitmap(C, bg, Rect(R.Left + 4, R.Top + dy, R.Right + 4, R.Bottom + dy),
                     contracted ? u"XPNODEC" : u"XPNODEO");
      break;
    }
    case TNodeType::cnGlyph: {
      TBitmap* e = St().FCellNode->ExpandGlyph();
      TBitmap* c = St().FCellNode->ContractGlyph();
      if (e && c && !e->Empty() && !c->Empty()) {
        // Both glyphs are centred by the contract glyph's height, also when the expand glyph is
        // drawn.
        const TRect r{R.Left, R.Top + (R.Height() - c->Height()) / 2, R.Right, R.Bottom};
        DrawBitmapTransparent(C, contracted ? c : e, bg, r);
      } else {
        box(false);
      }
      break;
    }
    case TNodeType::cnFlat: box(true); break;
  }
}

// ctXPProgress draws a gradient bar from the grid's progress appearance; ctProgress draws a themed
// bar when the style and ProgressXP allow and a theme opens, and the classic two-colour bar
// otherwise.
void TVynStringGrid::DrawProgressGraphic(TCellPaint& P, TRect R, TCellGraphic* Graphic) {
  TCanvas* C = P.Canvas;
  const Integer mx = St().FControlLook->ProgressMarginX(), my = St().FControlLook->ProgressMarginY();
  if (Graphic->CellType() == TCellType::ctXPProgress) {
    // The grid's appearance is copied field by field into the record the drawing call takes.
    TProgressAppearance a;
    TGridProgressAppearance* g = St().FProgressAppearance;
    a.Level0Color = g->Level0Color();
    a.Level0ColorTo = g->Level0ColorTo();
    a.Level1Color = g->Level1Color();
    a.Level1ColorTo = g->Level1ColorTo();
    a.Level2Color = g->Level2Color();
    a.Level2ColorTo = g->Level2ColorTo();
    a.Level3Color = g->Level3Color();
    a.Level3ColorTo = g->Level3ColorTo();
    a.Level1Perc = g->Level1Perc();
    a.Level2Perc = g->Level2Perc();
    a.BorderColor = g->BorderColor();
    a.ShowBorder = g->ShowBorder();
    a.Stacked = g->Stacked();
    a.ShowPercentage = g->ShowPercentage();
    a.CompletionSmooth = g->CompletionSmooth();
    a.ShowGradient = g->ShowGradient();
    a.Steps = g->Steps();
    // The font belongs to this call and lives until it returns, so a.Font stays valid throughout
    // DrawGradientProgressBar.
    auto font = std::make_unique<TFont>();
    font->Assign(Font());
    font->SetColor(g->CompleteFontColor());
    a.Font = font.get();
    // A clNone uncomplete colour lets the current brush serve as the background.
    a.BackgroundColor = g->UnCompleteColor() != clNone ? g->UnCompleteColor() : C->Brush()->Color();
    const TRect r{R.Left + mx, R.Top + my, R.Right - mx - 1, R.Bottom - my - 1};
    // An empty range shows 0 %; the share is kept within 0..100.
    const Integer span = Graphic->CellErrLen() - Graphic->CellErrFrom();
    const double value = PaintInt(P.RealCol, P.Row);
    const Integer percent =
        span == 0 ? 0 : ClampPercentage(std::round(std::fabs(value - Graphic->CellErrFrom()) / span * 100.0));
    DrawGradientProgressBar(C, r, percent, a);
    return;
  }
  const TGridControlStyle style = St().FControlLook->ControlStyle();
  // Only the XP or theme control styles with ProgressXP set try a theme, and a 0 window is passed
  // when no handle exists yet.
  HTHEME theme =
      (style == TGridControlStyle::csWinXP || style == TGridControlStyle::csTheme) && St().FControlLook->ProgressXP()
          ? OpenGridTheme(St().FIsWinXP, HandleAllocated() ? Handle() : 0, u"Progress")
          : 0;
  const double value = PaintFloat(P.RealCol, P.Row);
  if (theme) {
    // The frame covers R inside the margins and the fill sits 2 pixels inside it, its width set by
    // the clamped value, e.g. 40 % of an inner width of 100 is 40 pixels.
    TRect r{R.Left + mx, R.Top + my, R.Right - mx, R.Bottom - my};
    DrawThemed(theme, C->Handle(), 1, 1, r);
    r = Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
    r.Right = r.Left + static_cast<Integer>(std::lround(ClampPercentage(value) * r.Width() / 100.0));
    DrawThemed(theme, C->Handle(), 3, 1, r);
    // Only this path opened a theme, so it is closed here before returning.
    VynXPVS::CloseThemeData(theme);
    return;
  }
  const TRect r{R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2};
  const TColor bar = Graphic->CellBitmapColor(), rest = Graphic->CellIconColor();
  const bool own = Graphic->CellBoolean();
  // With CellBoolean set, CellIndex and CellAngle give the text colours; otherwise each is its bar
  // colour with the low 24 bits flipped, e.g. 0x0000FF gives 0xFFFF00.
  const TColor barText = own ? static_cast<TColor>(Graphic->CellIndex()) : static_cast<TColor>(bar ^ 0xFFFFFF);
  const TColor restText = own ? static_cast<TColor>(Graphic->CellAngle()) : static_cast<TColor>(rest ^ 0xFFFFFF);
  DrawProgressBar(C, r, bar, barText, rest, restText, value, mx, my, Graphic->CellErrFrom(), Graphic->CellErrLen(),
                  Graphic->CellText(), St().FControlLook->ProgressBorderColor(), false);
}

// Draws a push button at G and records where it sits; ctBitButton adds its bitmap to the left of
// the caption.
void TVynStringGrid::DrawButtonGraphic(TCellPaint& P, TRect G, TCellGraphic* Graphic) {
  TCanvas* C = P.Canvas;
  // Hit testing finds the button through its offset in the cell.
  const TRect cell = CellRect(P.DisplCol, P.Row);
  // X goes in the low bits and y is shifted by 16, e.g. 4 across and 3 down give 4 + 3 * 65536 =
  // 196612; this overwrites the cell value on every paint.
  Graphic->SetCellValue(static_cast<double>((G.Left - cell.Left) | ((G.Top - cell.Top) << 16)));
  const String caption = Graphic->CellText();
  // The DC background is set to the button face for the drawing and restored at the end.
  const TColor oldBk = GetBkColor(C->Handle());
  SetBkColor(C->Handle(), ColorToRGB(clBtnFace));
  bool enabled = true;
  // With NoDisabledButtonLook set, the button always looks enabled.
  if (!St().FControlLook->NoDisabledButtonLook()) CanClickCell(P.RealCol, P.Row, enabled);
  const bool pushed = Graphic->CellBoolean();
  HTHEME theme = OpenGridTheme(St().FIsWinXP, HandleAllocated() ? Handle() : 0, u"button");
  if (theme) {
    // Pushed counts only while the button is enabled, and a disabled button gets a state of its
    // own.
    DrawThemed(theme, C->Handle(), 1, pushed && enabled ? 3 : enabled ? 1 : 4, G);
    VynXPVS::CloseThemeData(theme);
  } else {
    RECT r = G;
    UINT state = DFCS_BUTTONPUSH;
    if (St().FControlLook->FlatButton()) state |= DFCS_FLAT;
    if (pushed) state |= DFCS_PUSHED;
    DrawFrameControl(C->Handle(), &r, DFC_BUTTON, state);
  }
  // The content is inset 3 pixels when pushed and 2 otherwise, so the caption moves with the
  // press.
  const Integer inset = pushed ? 3 : 2;
  G = Rect(G.Left + inset, G.Top + inset, G.Right - inset, G.Bottom - inset);
  if (Graphic->CellType() == TCellType::ctBitButton) {
    if (auto* b = DynCast<TBitmap>(Graphic->CellBitmap()); b && !b->Empty()) {
      b->SetTransparent(true);
      C->Draw(G.Left + 1, G.Top + 1, b);
      // The bitmap sits 1 pixel inside the content, and the caption area starts 2 pixels past its
      // right edge.
      G.Left += b->Width() + 2;
    }
  }
  SetBkMode(C->Handle(), TRANSPARENT);
  TRect t{G.Left + 1, G.Top, G.Right + 1, G.Bottom};
  // A caption containing a carriage return is word-wrapped; any other stays on one line and is cut
  // with an ellipsis when too long.
  const UINT lines = caption.find(u'\r') != String::npos ? DT_WORDBREAK : DT_SINGLELINE;
  DrawText(C->Handle(), caption.data(), static_cast<int>(caption.size()), &t,
           DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | lines);
  SetBkColor(C->Handle(), oldBk);
}

// ---- Rotated text -------------------------------------------------------------------------------

void TVynStringGrid::PlaceRotatedText(TRect& R, TAlignment HAlign, TVAlignment VAlign, Integer Angle, Integer CW,
                                      Integer SH, Integer SW, Integer CH) {
  // The angle's quadrant picks a table row: up to 90 is 1, up to 180 is 2, up to 270 is 3 and
  // anything larger is 4, negative angles included.
  const Integer q = Angle <= 90 ? 1 : Angle <= 180 ? 2 : Angle <= 270 ? 3 : 4;
  const Integer l = R.Left, r = R.Right, t = R.Top, b = R.Bottom;
  // An alignment outside 0..2 leaves that edge of R unchanged.
  const int h = static_cast<int>(HAlign), v = static_cast<int>(VAlign);
  // Rows: quadrant; columns: left, right, centre (TAlignment order is
  // left, right, centre as well).
  const Integer lefts[4][3] = {{l, r - CW - SH, l + (r - l - SH - CW) / 2},
                               {l + CW, r - SH, r - (SH + r - l - CW) / 2},
                               {l + SH + CW, r, r - (r - l - SH - CW) / 2},
                               {l + SH, r - CW, l + (SH + r - l - CW) / 2}};
  // d is how far the vertical extent SW + CH exceeds R's height, halved for the middle column,
  // e.g. t 0, b 40, SW 30 and CH 20 give d 10 and a quadrant-1 middle top of 25.
  const Integer d = SW + t + CH - b;
  const Integer tops[4][3] = {{t + SW, t + SW - d / 2, b - CH},
                              {t + CH + SW, t + CH + SW - d / 2, b},
                              {t + CH, t + CH - d / 2, b - SW},
                              {t, t - d / 2, b - CH - SW}};
  if (h >= 0 && h < 3) R.Left = lefts[q - 1][h];
  if (v >= 0 && v < 3) R.Top = tops[q - 1][v];
}

// Measures Text in the grid's own canvas font, shrinks R by 2 on each side, then splits the text's
// width and height into the parts the angle gives them; R comes back with the start point in Left
// and Top.
void TVynStringGrid::GetRotatedTextRect(TRect& R, Integer Angle, const String& Text, TAlignment HAlign,
                                        TVAlignment VAlign) {
  TCanvas* C = Canvas();
  SIZE size{};
  HGDIOBJ old = SelectObject(C->Handle(), C->Font()->Handle());
  GetTextExtentPoint32W(C->Handle(), Text.data(), static_cast<int>(Text.size()), &size);
  SelectObject(C->Handle(), old);
  R = Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
  const double a = Angle * M_PI / 180.0;
  // Each part is truncated toward zero and then made positive, e.g. 100 pixels at 60 degrees gives
  // a cosine part of 50 and a sine part of 86.
  const auto part = [](double v) { return static_cast<Integer>(std::fabs(std::trunc(v))); };
  // The parts are passed in order as CW (the width's cosine), SH (the height's sine), SW (the
  // width's sine) and CH (the height's cosine).
  PlaceRotatedText(R, HAlign, VAlign, Angle, part(std::cos(a) * size.cx), part(std::sin(a) * size.cy),
                   part(std::sin(a) * size.cx), part(std::cos(a) * size.cy));
}
