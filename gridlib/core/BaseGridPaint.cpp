// TBaseGrid painting: a merged area once per pass, grid lines inside the
// cells, the reserved last row blank, the selection looks.
#include "gridlib/core/BaseGrid.h"
#include "gridlib/render/VynUtil.h"
#include "platform/graphics/Gdi.h"

namespace {

struct SelectionLook {
  TColor From, To, MirrorFrom, MirrorTo, InnerTop, InnerBottom, Border, Corner;
};

// By TGridSelectionStyle (ssDefault has none); the last row is the look of
// an unfocused grid in any style.
constexpr SelectionLook kLooks[] = {
    {},
    {0xFDF8F1, 0xFCEFD5, clNone, clNone, 0xFDFBF6, 0xFDF5E7, 0xFDDE99, 0xFCEDCB},
    {0xFCEBDC, 0xFCDBC1, clNone, clNone, 0xFDF4EB, 0xFDEADB, 0xCEA27D, 0xE0C5AE},
    {0xD7FFFD, 0x58D4FC, 0x58D4FC, 0xB3F1FC, 0xF4FEFF, 0xCAF8FF, 0x8DD7D3, 0xC3D9DF},
};
constexpr SelectionLook kUnfocused{0xF8F8F8, 0xE5E5E5, clNone, clNone, 0xFBFAFA, 0xF0F0F0, 0xD9D9D9, 0xEFEFEF};

}  // namespace

void TBaseGrid::Paint() {
  TStringGrid::Paint();
  ++FPaintID;
}

void TBaseGrid::PaintSelectionLook(const TRect& R, Integer ACol) {
  TGridRect sel = Selection();
  if (sel.Left > sel.Right) std::swap(sel.Left, sel.Right);
  Integer ends = 0;
  if (sel.Left < sel.Right) {
    if (ACol == sel.Left) ends = 1;
    else if (ACol == sel.Right) ends = 2;
    else ends = 3;
  }
  TRect r = R;
  if (!Options().Contains(goHorzLine)) ++r.Bottom;
  if (!Options().Contains(goVertLine)) ++r.Right;
  if (HasCellBorders()) {
    ++r.Left;
    --r.Right;
    --r.Bottom;
  }
  const bool focused = Focused() || Options().Contains(goDrawFocusSelected);
  const SelectionLook& k = focused ? kLooks[static_cast<int>(FSelectionStyle)] : kUnfocused;
  DrawSelectionGradient(Canvas(), k.From, k.To, k.MirrorFrom, k.MirrorTo, k.InnerTop, k.InnerBottom, k.Border,
                        k.Corner, Color(), r, ends);
}

void TBaseGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  TCanvas* canvas = Canvas();
  // The reserved last row: blank in the grid colour.
  if (FHideLastRow && ARow == RowCount() - 1) {
    canvas->Brush()->SetColor(Color());
    canvas->Pen()->SetColor(Color());
    canvas->Rectangle(ARect);
    return;
  }
  // A covered cell paints its area once per pass, through the base (the
  // record read at the store column the displayed ACol shows).
  Integer bc, br;
  if (!ResolveBaseCell(StoreColIndex(ACol), ARow, bc, br)) {
    TCellProperties* bp = CellRecord(bc, br);
    if (bp && bp->PaintID() != FPaintID) {
      bp->SetPaintID(FPaintID);
      DrawCell(DisplColIndex(bc), br, ARect, AState);
    }
    return;
  }
  // A base or single cell.
  const bool fixed = IsFixed(ACol, ARow);
  if (fixed) {
    AState -= gdSelected;
    AState += gdFixed;
  }
  const TRect R = CellRect(ACol, ARow);
  const Integer fx = ACol >= FixedCols() ? FixedColsWidth() : 0;
  const Integer fy = ARow >= FixedRows() ? FixedRowsHeight() : 0;
  HRGN clip = nullptr;
  if ((ACol >= FixedCols() && FixedCols() > 0 && R.Left < fx) ||
      (ARow >= FixedRows() && FixedRows() > 0 && R.Top < fy)) {
    clip = CreateRectRgn(fx, fy, Width(), Height());
    SelectClipRgn(canvas->Handle(), clip);
  }

  canvas->Pen()->SetWidth(1);
  canvas->Font()->Assign(Font());
  TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
  TAlignment halign = TAlignment::taLeftJustify;
  TVAlignment valign = vtaTop;
  bool wrap = FWordWrap;
  TCellGradientDirection dir = TCellGradientDirection::GradientVertical;
  // A grid that does not decide its visual properties paints plain cells:
  // the default style seeds what GetVisualProperties may change.
  TBaseGrid::GetDefaultCellStyle(ACol, ARow, canvas->Font(), canvas->Brush(), colorTo, mirror, mirrorTo, halign,
                                 valign, wrap, dir);
  GetVisualProperties(ACol, ARow, AState, false, true, true, canvas->Brush(), colorTo, mirror, mirrorTo,
                      canvas->Font(), halign, valign, wrap, dir);
  canvas->Pen()->SetColor(canvas->Brush()->Color());
  if (FActiveRowShow && ARow == Row() && (ACol != Col() || !FShowSelection)) {
    canvas->Brush()->SetColor(FActiveRowColor);
    colorTo = FActiveRowColor;
    mirror = clNone;
    mirrorTo = clNone;
  }
  canvas->Pen()->SetColor(canvas->Brush()->Color());

  // Background.
  if (AState.Contains(gdSelected) && FSelectionStyle != TGridSelectionStyle::ssDefault && FShowSelection) {
    PaintSelectionLook(R, ACol);
  } else if (colorTo == clNone) {
    canvas->Rectangle(R);
  } else if (mirrorTo == clNone) {
    DrawGradientSteps(canvas, canvas->Brush()->Color(), colorTo, 64, R,
                      dir == TCellGradientDirection::GradientHorizontal);
  } else {
    DrawMirrorGradient(canvas, R, canvas->Brush()->Color(), colorTo, mirror, mirrorTo, true, clNone, false, true);
  }

  // Grid lines, inside the cell.
  Integer h = 1;
  if (fixed) {
    canvas->Pen()->SetColor(FGridFixedLineColor);
    canvas->Pen()->SetWidth(1);
  } else {
    if (FGridLineWidth > 0) canvas->Pen()->SetColor(FGridLineColor);
    canvas->Pen()->SetWidth(FGridLineWidth);
    h = (FGridLineWidth + 1) / 2;
  }
  const TGridOptions o = Options();
  if (!(ACol == 0 && HasNodes()) &&
      ((o.Contains(goHorzLine) && !fixed) || (o.Contains(goFixedHorzLine) && fixed))) {
    canvas->MoveTo(R.Left - h + 1, R.Bottom - h);
    canvas->LineTo(R.Right - h + 1, R.Bottom - h);
  }
  if ((o.Contains(goVertLine) && !fixed) || (o.Contains(goFixedVertLine) && fixed)) {
    if (UseRightToLeftAlignment()) {
      canvas->MoveTo(R.Right - h + 1, R.Bottom - h);
      canvas->LineTo(R.Right - h + 1, R.Top - h);
    } else {
      canvas->MoveTo(R.Right - h, R.Bottom - h);
      canvas->LineTo(R.Right - h, R.Top - h);
    }
  }
  canvas->Pen()->SetWidth(1);

  // Content.
  TRect content = R;
  if (fixed) {
    content.Right -= 1;
    content.Bottom -= 2;
  } else {
    content = Rect(R.Left + FGridLineWidth, R.Top + FGridLineWidth, R.Right - FGridLineWidth,
                   R.Bottom - FGridLineWidth);
  }
  DrawCellContent(canvas, ACol, ARow, content, AState);

  // Drop the cell clip
  if (clip) {
    SelectClipRgn(canvas->Handle(), nullptr);
    DeleteObject(clip);
  }
}
