// TVynStringGrid: the painting order of one cell and what paints around
// the text and the graphic (the fixed-cell looks, the row indicator, the
// modified-row mark, the always-visible editor buttons, borders, classic
// edges, tree lines, the user events and the focus rectangle).
#include <utility>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridPaint.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/VynXPVS.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/Windows.h"

namespace gridcore {

// Only ctInterface graphics that have a bitmap object qualify. The object is asked through COM
// QueryInterface for IVynCellDrawer. The result is null when the object is not IUnknown or the
// interface is missing.
IVynCellDrawer* CellDrawer(TCellGraphic* G) {
  if (!G || G->CellType() != TCellType::ctInterface || !G->CellBitmap()) return nullptr;
  auto* unknown = dynamic_cast<IUnknown*>(G->CellBitmap());
  void* drawer = nullptr;
  if (!unknown || FAILED(unknown->QueryInterface(IID_IVynCellDrawer, &drawer))) return nullptr;
  auto* d = static_cast<IVynCellDrawer*>(drawer);
  d->Release();  // the cell's object keeps it alive; painting holds no reference
  return d;
}

// A negative horizontal window extent on the device context means x runs right to left. A null
// canvas reads false.
bool CanvasMirrored(TCanvas* C) {
  SIZE ext{};
  return C && GetWindowExtEx(C->Handle(), &ext) && ext.cx < 0;
}

}  // namespace gridcore

namespace {

bool Designing(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDesigning); }

// GDI LineTo leaves out the end pixel, so (X2,Y2) itself is not drawn.
void Line(TCanvas* C, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  C->MoveTo(X1, Y1);
  C->LineTo(X2, Y2);
}

}  // namespace

// Passes straight to the base grid.
void TVynStringGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  TBaseGrid::DrawCell(ACol, ARow, ARect, AState);
}

// hfAll lets both fixed columns and fixed rows take the hover look. hfFixedColumns allows only
// fixed columns, and hfFixedRows only fixed rows.
bool TVynStringGrid::IsHoverFixedCell(Integer ACol, Integer ARow) {
  const THoverFixedCells h = HoverFixedCells();
  const bool all = h == THoverFixedCells::hfAll;
  return ((all || h == THoverFixedCells::hfFixedColumns) && ACol < FixedCols()) ||
         ((all || h == THoverFixedCells::hfFixedRows) && ARow < FixedRows());
}

// All steps share one TCellPaint. The scroll bar, the fixed drop-down, the row indicator and the
// editor buttons each narrow P.R, so the text gets what remains. The right edge and the colours
// are then restored before borders, edges, tree lines, graphic, user events and focus rectangle.
void TVynStringGrid::DrawCellContent(TCanvas* Canvas, Integer ACol, Integer ARow, const TRect& ARect,
                                     TGridDrawState AState) {
  TCellPaint P;
  P.Canvas = Canvas;
  P.DisplCol = ACol;
  P.Row = ARow;
  P.R = ARect;
  P.State = AState;
  // Kept as the classic grid does on every cell.
  SetCtl3D(!St().FFlat);
  // Real column and selection row
  P.RealCol = DisplayToRealCol(ACol);
  // With persistent disjunct row select, selection is keyed by real row, so it follows the row
  // when rows above it hide.
  P.SelRow = St().FMouseActions->DisjunctRowSelect() && St().FMouseActions->RowSelectPersistent()
                 ? DisplayToRealRow(ARow)
                 : ARow;
  // The cell's own scroll bar, painted into the canvas at its right.
  if (HasScrollBar(P.RealCol, ARow) && St().FPaintScrollBar) {
    const TScrollProp prop = GetScrollProp(P.RealCol, ARow);
    const Integer pos = GetScrollPosition(P.RealCol, ARow);
    // The bar is painted only when its page is smaller than its range. Its width comes off the
    // cell's right.
    if (prop.PageSize < prop.Range) {
      St().FPaintScrollBar->SetPageSize(0);
      St().FPaintScrollBar->SetParams(pos, 0, prop.Range);
      St().FPaintScrollBar->SetPageSize(prop.PageSize);
      St().FPaintScrollBar->SetPosition(pos);
      P.ScrollOffset = pos;
      St().FPaintScrollBar->SetHeight(P.R.Height());
      P.R.Right -= St().FPaintScrollBar->Width();
      if (St().FPaintScrollBar->HandleAllocated()) St().FPaintScrollBar->PaintTo(Canvas->Handle(), P.R.Right, P.R.Top);
    }
  }
  // Visual properties
  P.WordWrap = St().FWordWrapEx;
  GetVisualProperties(ACol, ARow, P.State, false, false, true, Canvas->Brush(), P.ColorTo, P.MirrorColor,
                      P.MirrorColorTo, Canvas->Font(), P.HAlign, P.VAlign, P.WordWrap, P.Gradient);
  // Graphic metrics and node indent
  P.Graphic = GetCellGraphicMetrics(P.RealCol, ARow, P.GraphicWidth, P.GraphicHeight, P.TextDrawn, P.GraphicHAlign,
                                    P.GraphicVAlign);
  // Node rows in column 0 reserve 12 pixels per level plus 4. For example, level 2 gives 28.
  if (P.RealCol == 0 && IsNode(ARow)) P.GraphicWidth = 12 * GetNodeLevel(ARow) + 4;
  // Unfocused selection colour
  if (P.State.Contains(gdSelected) && !P.State.Contains(gdFocused) && St().FSelectionColor == clNone)
    Canvas->Brush()->SetColor(clHighlight);
  // Zoom; keep brush and font colours
  if (St().FZoomFactor != 0) Canvas->Font()->SetSize(Canvas->Font()->Size() + St().FZoomFactor);
  // The brush and font colours are saved here, because the look steps change them, and they are
  // restored before the borders.
  P.SavedBrush = Canvas->Brush()->Color();
  P.SavedFont = Canvas->Font()->Color();
  P.Fixed = IsFixed(ACol, ARow) || ACol < FixedCols() || ARow < FixedRows();
  // Fixed cell look
  PaintFixedLook(P);
  // Row indicator
  const Integer indicatorShift = [&] {
    const Integer left = P.R.Left;
    PaintRowIndicator(P);
    return P.R.Left - left;
  }();
  // The list-view look, the modified mark and the editor buttons.
  PaintListViewLook(P);
  PaintModifiedMark(P);
  const Integer savedRight = P.R.Right;
  PaintEditorButtons(P);
  // Interface drawings that go under the text.
  bool graphicDone = false;
  // Interface drawers that paint before the text get the cell grown by one pixel on each side, and
  // the later graphic step is then skipped.
  if (IVynCellDrawer* d = gridcore::CellDrawer(P.Graphic); d && d->DrawBeforeText()) {
    DrawCellGraphic(P, Rect(P.R.Left - 1, P.R.Top - 1, P.R.Right + 1, P.R.Bottom + 1), P.Graphic, P.VAlign);
    graphicDone = true;
  }
  // Cell text unless the user draws
  const bool userDraws = static_cast<bool>(OnDrawCell) || static_cast<bool>(OnCustomCellDraw);
  // The text is skipped when a draw event is assigned and FNoDefaultDraw is set, or when a graphic
  // is present and FNoImageAndText is set.
  if ((!userDraws || !St().FNoDefaultDraw) && !(P.Graphic && St().FNoImageAndText)) DrawCellText(P);
  // Restore the rectangle and colours
  P.R.Right = savedRight;
  Canvas->Brush()->SetColor(P.SavedBrush);
  Canvas->Font()->SetColor(P.SavedFont);
  // The rectangle grows one pixel on each side for the borders and every later step.
  P.R = Rect(P.R.Left - 1, P.R.Top - 1, P.R.Right + 1, P.R.Bottom + 1);
  DrawCellBorders(Canvas, P.RealCol, ARow, P.R);
  P.R.Left -= indicatorShift;
  // The edges and lines drawn over the cell.
  PaintClassicEdges(P);
  PaintFixedRightLines(P);
  PaintTreeLines(P);
  // The graphic after the text, so that it can sit beside it.
  if (P.Graphic && !graphicDone) DrawCellGraphic(P, P.R, P.Graphic, P.VAlign);
  // The user's drawing comes last.
  if (OnDrawCell) {
    // OnDrawCell gets the cell inset by 1 at the top left and by the grid line width at the bottom
    // right. OnCustomCellDraw gets the full rectangle.
    TRect r{P.R.Left + 1, P.R.Top + 1, P.R.Right - FGridLineWidth, P.R.Bottom - FGridLineWidth};
    OnDrawCell(this, P.RealCol, ARow, r, P.State);
  }
  if (OnCustomCellDraw) {
    TRect r = P.R;
    OnCustomCellDraw(this, Canvas, P.RealCol, ARow, P.State, r, false);
  }
  // Focus rectangle
  PaintFocusRect(P);
}

// ---- Fixed-cell looks ---------------------------------------------------------------------------

void TVynStringGrid::PaintFixedLook(TCellPaint& P) {
  // Applies only to fixed cells in non-flat grids with a gradient look. Cells that are not hot get
  // the active-cell gradient, the sort-header gradient or the plain one, whichever applies first.
  // Hot cells get the hover or down gradient.
  const TGridLook look = Look();
  const bool modern = look == TGridLook::glZUV || look == TGridLook::glXP || look == TGridLook::glVista ||
                      look == TGridLook::glWin7 || look == TGridLook::glOffice2007;
  if (!P.Fixed || St().FFlat || !modern) return;
  TCanvas* C = P.Canvas;
  const Integer ACol = P.DisplCol, ARow = P.Row;
  const bool moving = GridState() == gsColMoving;
  // A cell is hot when hovering is allowed for it, the control is not in design mode, and either
  // the mouse rests on it with no column moving or it is the column being moved.
  const bool hot =
      IsHoverFixedCell(ACol, ARow) && !Designing(this) &&
      ((St().FHoverFixedX == ACol && St().FHoverFixedY == ARow && !moving) || (moving && MoveIndex() == ACol));
  if (!hot) {
    if (ActiveCellShow() && ((ARow == Row() && FixedCols() > 0 && ACol == FixedCols() - 1) ||
                             (ACol == Col() && FixedRows() >= 1 && ARow == FixedRows() - 1))) {
      DrawMirrorGradient(C, P.R, ActiveCellColor(), ActiveCellColorTo(), clNone, clNone, true, clNone, false, true);
      return;
    }
    TSortSettings* s = St().FSortSettings;
    // The sort colour goes only to the sorted column's header row, directly above the data. In
    // fixed columns it applies only when the sort settings allow fixed columns.
    if (s->Column() != -1 && s->HeaderColor() != clNone && P.RealCol == s->Column() && ARow == FixedRows() - 1 &&
        (ACol >= FixedCols() || s->FixedCols())) {
      DrawMirrorGradient(C, P.R, s->HeaderColor(), s->HeaderColorTo(), s->HeaderMirrorColor(), s->HeaderMirrorColorTo(),
                         true, clNone, false, true);
      return;
    }
    DrawMirrorGradient(C, P.R, C->Brush()->Color(), P.ColorTo, P.MirrorColor, P.MirrorColorTo, true,
                       look == TGridLook::glVista ? clWhite : clNone, true, true);
    return;
  }
  P.R.Bottom += 1;
  auto hover = [&](const TRect& r) {
    DrawMirrorGradient(C, r, St().ZUVGradientHoverFrom, St().ZUVGradientHoverTo, St().ZUVGradientHoverMirrorFrom,
                       St().ZUVGradientHoverMirrorTo, true, St().ZUVGradientHoverBorder, false, true);
  };
  auto down = [&](const TRect& r) {
    DrawMirrorGradient(C, r, St().ZUVGradientDownFrom, St().ZUVGradientDownTo, St().ZUVGradientDownMirrorFrom,
                       St().ZUVGradientDownMirrorTo, true, St().ZUVGradientDownBorder, false, true);
  };
  // With a fixed drop-down button, the right 16 pixels act as a separate part: one part shows down
  // and the other hover, depending on which was pressed. A separator, a triangle and a 16-pixel
  // cut from P.R follow.
  const bool pressed = St().FMouseDownMove || (moving && MoveIndex() >= 0);
  const bool button = St().FControlLook->FixedDropDownButton();
  const TRect rest{P.R.Left, P.R.Top, P.R.Right - 16, P.R.Bottom};
  const TRect buttonRect{P.R.Right - 16, P.R.Top, P.R.Right, P.R.Bottom};
  if (!pressed) {
    hover(P.R);
  } else if (!button) {
    down(P.R);
  } else if (St().FDropDownDown) {
    hover(rest);
    down(buttonRect);
  } else {
    down(rest);
    hover(buttonRect);
  }
  if (button) {
    C->Pen()->SetColor(pressed ? St().ZUVGradientDownBorder : St().ZUVGradientHoverBorder);
    Line(C, P.R.Right - 16, P.R.Top, P.R.Right - 16, P.R.Bottom);
    DrawDropTriangle(C, P.R.Right - 8, P.R.Top + 8, clBlack);
    P.R.Right -= 16;
  }
}

// Drawn only in real column 0 of the current row, with fixed columns present. Example: a 20-pixel
// row, a 10-pixel bitmap and centred alignment put it at Top+5. The text then starts width+2
// pixels further right.
void TVynStringGrid::PaintRowIndicator(TCellPaint& P) {
  TBitmap* b = St().FRowIndicator;
  // A bitmap without width or height counts as none.
  if (P.RealCol != 0 || P.Row != Row() || FixedCols() <= 0 || !b || b->Empty() || b->Width() <= 0 || b->Height() <= 0)
    return;
  Integer y = P.R.Top;
  if (St().FVAlignment == vtaCenter) y = P.R.Top + (P.R.Height() - b->Height()) / 2;
  else if (St().FVAlignment == vtaBottom) y = P.R.Bottom - b->Height();
  b->SetTransparentMode(TTransparentMode::tmAuto);
  b->SetTransparent(true);
  P.Canvas->Draw(P.R.Left + 2, y, b);
  P.R.Left += b->Width() + 2;
}

// With visual styles, a header theme part is drawn. Its part and state depend on whether the
// cursor is inside the cell and on a mouse-down move. The theme is closed after each cell. Without
// styles, a button-face rectangle is drawn.
void TVynStringGrid::PaintListViewLook(TCellPaint& P) {
  TCanvas* C = P.Canvas;
  if (Look() == TGridLook::glListView && P.Fixed && !St().FFlat) {
    HTHEME theme =
        St().FIsWinXP && VynXPVS::OpenThemeData && HandleAllocated() ? VynXPVS::OpenThemeData(Handle(), u"header") : 0;
    if (theme) {
      P.R.Bottom += 1;
      POINT pt{};
      GetCursorPos(&pt);
      // Without a window handle, the point (-1,-1) is used.
      const TPoint m = HandleAllocated() ? ScreenToClient(pt) : TPoint{-1, -1};
      const bool inside = m.X >= P.R.Left && m.X < P.R.Right && m.Y >= P.R.Top && m.Y < P.R.Bottom;
      const int part = inside ? 1 : 3;
      const int state = inside ? (St().FMouseDownMove ? 3 : 2) : 1;
      RECT r = P.R;
      VynXPVS::DrawThemeBackground(theme, C->Handle(), part, state, &r, nullptr);
      VynXPVS::CloseThemeData(theme);
      C->Pen()->SetColor(clWhite);
      Line(C, P.R.Left, P.R.Top, P.R.Right, P.R.Top);
    } else {
      C->Brush()->SetColor(clBtnFace);
      C->Pen()->SetColor(clWhite);
      C->Rectangle(P.R);
    }
  }
}

// Draws a 4-pixel strip at the right of displayed column 0 for modified rows. Only the brush
// colour is restored afterwards.
void TVynStringGrid::PaintModifiedMark(TCellPaint& P) {
  if (P.DisplCol != 0 || !St().FShowModified->Enabled() || !GetRowModified(P.Row)) return;
  TCanvas* C = P.Canvas;
  const TColor brush = C->Brush()->Color();
  C->Brush()->SetColor(St().FShowModified->Color());
  C->Pen()->SetColor(St().FShowModified->Color());
  C->Rectangle(P.R.Right - 4, P.R.Top, P.R.Right, P.R.Bottom);
  C->Brush()->SetColor(brush);
}

// The combo and spin buttons shown without an editor open.
void TVynStringGrid::PaintEditorButtons(TCellPaint& P) {
  // Fixed cells get no buttons. Each button shown takes 16 pixels, so a combo and a spin together
  // leave the text 32 pixels narrower.
  if (IsFixed(P.DisplCol, P.Row)) return;
  const Integer realColIndex = RealColIndex(P.DisplCol);
  const HWND wnd = HandleAllocated() ? Handle() : 0;
  if (St().FControlLook->DropDownAlwaysVisible() && HasComboBox(realColIndex, P.Row)) {
    // The themed combo look needs both XP visual styles and common controls 6.
    DrawComboButton(P.Canvas, wnd, Rect(P.R.Left - 2, P.R.Top - 1, P.R.Right + 1, P.R.Bottom),
                    St().FIsWinXP && St().FIsComCtl6);
    P.R.Right -= 16;
  }
  if (St().FControlLook->SpinButtonsAlwaysVisible() && HasSpinEdit(realColIndex, P.Row)) {
    DrawSpinButtons(P.Canvas, wnd, Rect(P.R.Left - 2, P.R.Top - 1, P.R.Right + 1, P.R.Bottom), St().FIsWinXP);
    P.R.Right -= 16;
  }
}

// ---- After the text -------------------------------------------------------------------------------

void TVynStringGrid::DrawCellBorders(TCanvas* Canvas, Integer RealCol, Integer ARow, TRect R) {
  // Keep the pen
  auto kept = std::make_unique<TPen>();
  kept->Assign(Canvas->Pen());
  TCellBorders borders;
  // GetCellBorder sets the pen and chooses the sides. Each side then gets its own copy of that
  // pen, so OnGetCellBorderProp can change them one by one, in the order left, top, right, bottom.
  GetCellBorder(RealCol, ARow, Canvas->Pen(), borders);
  // Each side its own copy of the pen the event left.
  std::unique_ptr<TPen> pens[4];
  for (auto& p : pens) {
    p = std::make_unique<TPen>();
    p->Assign(Canvas->Pen());
  }
  if (OnGetCellBorderProp)
    OnGetCellBorderProp(this, ARow, RealCol, pens[0].get(), pens[1].get(), pens[2].get(), pens[3].get());
  // Line offsets from the pen width
  const Integer half = (Canvas->Pen()->Width() + 1) / 2;
  const Integer v = Options().Contains(goVertLine) ? half : 0;
  const Integer h = Options().Contains(goHorzLine) ? half : 0;
  R.Bottom -= h;
  auto side = [&](TPen* pen, Integer X1, Integer Y1, Integer X2, Integer Y2) {
    Canvas->Pen()->Assign(pen);
    Line(Canvas, X1, Y1, X2, Y2);
  };
  if (borders.Contains(TCellBorder::cbLeft)) side(pens[0].get(), R.Left, R.Top, R.Left, R.Bottom);
  R.Right -= v;
  R.Top += h;
  if (borders.Contains(TCellBorder::cbRight)) side(pens[2].get(), R.Right - 1, R.Top, R.Right - 1, R.Bottom);
  R.Left += v;
  if (borders.Contains(TCellBorder::cbTop)) {
    // The top line sits one grid-line width above the top, or one pixel below it when there are no
    // grid lines.
    const Integer y = FGridLineWidth > 0 ? R.Top - FGridLineWidth : R.Top + 1;
    side(pens[1].get(), R.Left, y, R.Right, y);
  }
  if (borders.Contains(TCellBorder::cbBottom))
    side(pens[3].get(), R.Left - FGridLineWidth - 1, R.Bottom - 1, R.Right, R.Bottom - 1);
  // Restore the pen
  Canvas->Pen()->Assign(kept.get());
}

// Draws 3D edges on fixed cells of non-flat grids. Classic gets raised edges and a black right and
// bottom line. ZUV and XP get a dark bottom line with a white top-left highlight. Soft also draws
// a dark and white pair on the right.
void TVynStringGrid::PaintClassicEdges(TCellPaint& P) {
  if (!P.Fixed || St().FFlat) return;
  TCanvas* C = P.Canvas;
  TRect r = P.R;
  const TGridOptions o = Options();
  auto darkAndWhite = [&] {
    C->Pen()->SetColor(DarkerColor(FixedColor()));
    Line(C, r.Left, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
    C->Pen()->SetColor(clWhite);
    C->MoveTo(r.Right, r.Top + 1);
    C->LineTo(r.Left + 1, r.Top + 1);
    C->LineTo(r.Left + 1, r.Bottom - 1);
  };
  switch (Look()) {
    case TGridLook::glClassic: {
      r.Top += 1;
      r.Bottom += 1;
      r.Left += 1;
      RECT e = r;
      DrawEdge(C->Handle(), &e, BDR_RAISEDINNER, BF_LEFT);
      DrawEdge(C->Handle(), &e, BDR_RAISEDINNER, BF_TOP);
      DrawEdge(C->Handle(), &e, EDGE_RAISED, BF_RIGHT | BF_BOTTOM);
      C->Pen()->SetColor(clBlack);
      C->MoveTo(r.Right - 1, r.Top);
      C->LineTo(r.Right - 1, r.Bottom - 1);
      C->LineTo(r.Left - 1, r.Bottom - 1);
      break;
    }
    case TGridLook::glZUV:
    case TGridLook::glXP:
      r.Bottom += 1;
      if (o.Contains(goFixedHorzLine)) darkAndWhite();
      break;
    case TGridLook::glSoft:
      r.Right += 1;
      r.Bottom += 1;
      if (o.Contains(goFixedHorzLine)) darkAndWhite();
      if (o.Contains(goFixedVertLine)) {
        C->Pen()->SetColor(DarkerColor(FixedColor()));
        Line(C, r.Right - 2, r.Top, r.Right - 2, r.Bottom - 1);
        C->Pen()->SetColor(clWhite);
        Line(C, r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1);
      }
      break;
    default: break;
  }
}

void TVynStringGrid::PaintFixedRightLines(TCellPaint& P) {
  // Only cells in the right-fixed band qualify. Example: 10 columns, none hidden and 2 fixed at
  // the right admit real columns 8 and 9 (10-8 = 2 ≤ 2) but not 7 (3). The lines sit one pixel
  // outside the cell.
  if (St().FFixedRightCols <= 0 || St().FFixedRightCols < ColCount() + NumHiddenColumns() - P.RealCol ||
      Look() == TGridLook::glClassic || Ctl3D())
    return;
  TCanvas* C = P.Canvas;
  const TRect& r = P.R;
  C->Pen()->SetColor(static_cast<TColor>(0x808080));
  C->Pen()->SetWidth(1);
  if (Options().Contains(goFixedHorzLine)) {
    Line(C, r.Left - 1, r.Top - 1, r.Right + 1, r.Top - 1);
    Line(C, r.Left - 1, r.Bottom + 1, r.Right + 1, r.Bottom + 1);
  }
  if (Options().Contains(goFixedVertLine)) {
    Line(C, r.Left - 1, r.Top - 1, r.Left - 1, r.Bottom + 1);
    Line(C, r.Right + 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
  }
}

void TVynStringGrid::PaintTreeLines(TCellPaint& P) {
  if (!HasNodes() || P.RealCol != 0 || P.Row < FixedRows() || !St().FCellNode->ShowTree()) return;
  TCanvas* C = P.Canvas;
  const TRect& r = P.R;
  const Integer ni = St().FCellNode->NodeIndent();
  C->Pen()->SetColor(St().FCellNode->TreeColor());
  C->Pen()->SetWidth(1);
  TCellProperties* props = CellRecord(0, P.Row);
  const Integer level = props ? props->NodeLevel() : 0;
  const Integer left = GetNodeIndent(P.Row);
  // x is the centre of the indent step before this row's indent. For example, level 2 with an
  // indent of 12 gives 24-12+6+2 = 20.
  const Integer x = left - ni + ni / 2 + 2;
  const Integer middle = r.Top + (r.Bottom - r.Top) / 2;
  if (level > 0) Line(C, x, middle, St().FCellNode->ShowTreeFull() ? r.Right : left + 4, middle);
  switch (GetNodeSpanType(P.Row)) {
    case 1: Line(C, x, r.Top, x, middle); break;
    case 2: Line(C, x, r.Top, x, r.Bottom + 4); break;
    default: break;
  }
  if (props) {
    const bool lastRow = P.Row == RowCount() - 1;
    TCellProperties* next = lastRow ? nullptr : CellRecord(0, P.Row + 1);
    const bool nextHasLevel = next && next->NodeLevel() != 0;
    // Each level draws a vertical line one indent further left. It runs on to the next row when
    // that row has a level. Otherwise it turns toward the next inner line, except at the deepest
    // level.
    for (Integer i = 1; i <= level; ++i) {
      const Integer xi = x - ni * i;
      C->MoveTo(xi, r.Top);
      C->LineTo(xi, middle);
      if (lastRow) {
        if (i < level) C->LineTo(x - ni * (i - 1), middle);
      } else if (nextHasLevel) {
        C->LineTo(xi, r.Bottom + 4);
      } else if (i < level) {
        C->LineTo(x - ni * (i - 1), middle);
      }
    }
  }
  C->Pen()->SetStyle(TPenStyle::psSolid);
}

void TVynStringGrid::PaintFocusRect(TCellPaint& P) {
  if (HideFocusRect()) return;
  // Drawn only on the base cell of the current cell, while the grid has focus and row select is
  // off. The current cell must not be fixed.
  const TPoint base = BaseCell(P.RealCol, P.Row);
  if (RealToDisplayCol(base.X) != Col() || base.Y != Row()) return;
  if (!HandleAllocated() || GetFocus() != Handle() || Options().Contains(goRowSelect) || Row() < FixedRows() ||
      Col() < FixedCols())
    return;
  const Integer g = FGridLineWidth - 1;
  // The rectangle grows by line width minus 1. A width of 1 gives no growth, and the right and
  // bottom shrink by one pixel.
  TRect r{P.R.Left - g, P.R.Top - g, P.R.Right + g - 1, P.R.Bottom + g - 1};
  P.Canvas->DrawFocusRect(r);
}

// ---- Backgrounds of the text step ----------------------------------------------------------------

void TVynStringGrid::PaintCellBackgroundFixed(TCanvas* Canvas, const TRect& R) {
  // The bitmap sits at the background's Left and Top. Only its overlap with R is copied, so a cell
  // outside the bitmap draws nothing.
  TBitmap* b = St().FBackGround->Bitmap();
  if (!b || b->Empty() || b->Width() <= 0 || b->Height() <= 0) return;
  const Integer bl = St().FBackGround->Left(), bt = St().FBackGround->Top();
  TRect part{std::max(R.Left, bl), std::max(R.Top, bt), std::min(R.Right, bl + b->Width()),
             std::min(R.Bottom, bt + b->Height())};
  if (part.Left >= part.Right || part.Top >= part.Bottom) return;
  SetBkMode(Canvas->Handle(), TRANSPARENT);
  Canvas->CopyRect(part, b->Canvas(), Rect(part.Left - bl, part.Top - bt, part.Right - bl, part.Bottom - bt));
}

void TVynStringGrid::PaintCellBackgroundTiled(TCanvas* Canvas, const TRect& R, Integer ACol, Integer ARow) {
  TBitmap* b = St().FBackGround->Bitmap();
  if (!b || b->Empty() || b->Width() <= 0 || b->Height() <= 0) return;
  const Integer bw = b->Width(), bh = b->Height();
  const bool fromOrigin = St().FBackGround->Cells() != TBackGroundCells::bcNormal;
  const Integer firstCol = fromOrigin ? 0 : FixedCols(), firstRow = fromOrigin ? 0 : FixedRows();
  Integer ox = 0, oy = 0;
  // The tile offset sums the widths and heights before this cell, modulo the bitmap size, so tiles
  // line up across cells. With bcNormal the sum starts after the fixed cells. Otherwise it starts
  // at 0.
  for (Integer c = firstCol; c < ACol; ++c) ox = (ox + ColWidths(c)) % bw;
  for (Integer r = firstRow; r < ARow; ++r) oy = (oy + RowHeights(r)) % bh;
  SetBkMode(Canvas->Handle(), TRANSPARENT);
  for (Integer y = R.Top - 1 - oy; y < R.Bottom; y += bh)
    for (Integer x = R.Left - 1 - ox; x < R.Right; x += bw) {
      TRect dst{std::max(x, R.Left), std::max(y, R.Top), std::min(x + bw, R.Right), std::min(y + bh, R.Bottom)};
      if (dst.Left >= dst.Right || dst.Top >= dst.Bottom) continue;
      Canvas->CopyRect(dst, b->Canvas(), Rect(dst.Left - x, dst.Top - y, dst.Right - x, dst.Bottom - y));
    }
}

void TVynStringGrid::PaintCellBackgroundGradient(TCanvas* Canvas, const TRect& R) {
  const bool horz = St().FBackGround->Display() == TBackGroundDisplay::bdGradientHorz;
  const Integer extent = horz ? Width() : Height();
  const TColor from = St().FBackGround->Color(), to = St().FBackGround->ColorTo();
  TRect r = R;
  // The edge colours are blended across the whole control's width or height, so neighbouring cells
  // join up. The rectangle loses one pixel on the gradient axis, and 128 steps are drawn.
  const TColor c1 = BlendColorStep(from, to, 0, extent, horz ? r.Left : r.Top);
  const TColor c2 = BlendColorStep(from, to, 0, extent, horz ? r.Right : r.Bottom);
  if (horz) r.Right -= 1;
  else r.Bottom -= 1;
  Canvas->Brush()->SetColor(c2);
  Canvas->Pen()->SetColor(c2);
  DrawGradient(Canvas, c1, c2, 128, r, horz);
}
