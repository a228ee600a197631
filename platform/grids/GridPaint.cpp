// TCustomGrid: painting. Only the cells that meet the paint region are
// drawn, starting from the fixed cells and the first cell shown, so a paint
// costs the same whatever the counts.
#include <algorithm>

#include "platform/grids/Grids.h"

void TCustomGrid::ChangeGridOrientation(bool RightToLeftOrientation) {
  HDC dc = Canvas()->Handle();
  const Integer w = ClientWidth(), h = ClientHeight();
  if (RightToLeftOrientation) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, w, 0, nullptr);
    SetViewportExtEx(dc, w, h, nullptr);
    SetWindowExtEx(dc, -w, h, nullptr);
  } else {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportExtEx(dc, w, h, nullptr);
    SetWindowExtEx(dc, w, h, nullptr);
  }
  canvasMirrored_ = RightToLeftOrientation;
}

void TCustomGrid::DrawCell(Integer, Integer, const TRect&, TGridDrawState) {}

TGridDrawState TCustomGrid::DrawStateOf(Integer ACol, Integer ARow, const TGridRect& Sel, bool Focus) {
  TGridDrawState s;
  if (ACol < fixedCols_ || ARow < fixedRows_) s += gdFixed;
  else if (ACol >= Sel.Left && ACol <= Sel.Right && ARow >= Sel.Top && ARow <= Sel.Bottom) s += gdSelected;
  if (Focus && ACol == current_.X && ARow == current_.Y) s += gdFocused;
  return s;
}

void TCustomGrid::DefaultFill(const TRect& R, TGridDrawState State, bool Focus) {
  (void)Focus;
  TCanvas* c = Canvas();
  if (State.Contains(gdFixed)) {
    c->Brush()->SetColor(fixedColor_);
    c->Font()->SetColor(Font()->Color());
    c->FillRect(R);
    return;
  }
  const bool highlight = State.Contains(gdSelected) &&
                         (!State.Contains(gdFocused) || options_.Contains(goDrawFocusSelected) ||
                          options_.Contains(goRowSelect));
  c->Brush()->SetColor(highlight ? clHighlight : Color());
  c->Font()->SetColor(highlight ? clHighlightText : Font()->Color());
  c->FillRect(R);
}

void TCustomGrid::PaintCells(const TGridDrawInfo& Info, const TRect& Clip) {
  const TGridRect sel = Selection();
  const bool focus = HandleAllocated() && (Focused() || (inplaceEdit_ && inplaceEdit_->Focused()));
  const bool editorCovers = inplaceEdit_ && editorLoaded_ && inplaceEdit_->Visible();
  const bool focusRect = defaultDrawing_ && focus &&
                         !(options_.Contains(goEditing) && options_.Contains(goAlwaysShowEditor));
  TCanvas* c = Canvas();
  const bool raised = defaultDrawing_ && Ctl3D() && options_.Contains(goFixedVertLine) &&
                      options_.Contains(goFixedHorzLine);
  // The rows (columns) drawn: the fixed ones, then those from the first
  // shown up to the client edge, each with its start.
  auto span = [](const TGridAxisDrawInfo& a, Integer lo, Integer hi, std::vector<std::pair<Integer, Integer>>& out) {
    out.clear();
    Integer pos = 0;
    for (Integer i = 0; i < a.FixedCellCount && pos < a.GridExtent; ++i) {
      const Integer next = pos + a.GetExtent(i) + a.EffectiveLineWidth;
      if (next > lo && pos < hi) out.emplace_back(i, pos);
      pos = next;
    }
    pos = a.FixedBoundary;
    for (Integer i = a.FirstGridCell; i < a.GridCellCount && pos < a.GridExtent && pos < hi; ++i) {
      const Integer next = pos + a.GetExtent(i) + a.EffectiveLineWidth;
      if (next > lo) out.emplace_back(i, pos);
      pos = next;
    }
  };
  std::vector<std::pair<Integer, Integer>> cols, rows;
  span(Info.Horz, Clip.Left, Clip.Right, cols);
  span(Info.Vert, Clip.Top, Clip.Bottom, rows);
  c->Font()->Assign(Font());
  for (const auto& [r, y] : rows) {
    const Integer h = RowHeights(r);
    for (const auto& [col, x] : cols) {
      if (editorCovers && col == inplaceCol_ && r == inplaceRow_) continue;
      const TRect rect{x, y, x + ColWidths(col), y + h};
      if (rect.Right <= Clip.Left || rect.Bottom <= Clip.Top || !RectVisible(c->Handle(), &rect)) continue;
      const TGridDrawState state = DrawStateOf(col, r, sel, focus);
      if (defaultDrawing_) DefaultFill(rect, state, focus);
      DrawCell(col, r, rect, state);
      // The raised edge of fixed cells goes over what DrawCell wrote (a
      // string grid's text fills the whole cell).
      if (raised && state.Contains(gdFixed)) {
        RECT edge = rect;
        DrawEdge(c->Handle(), &edge, BDR_RAISEDINNER, BF_RECT);
      }
      if (focusRect && state.Contains(gdFocused) && !options_.Contains(goRowSelect)) c->DrawFocusRect(rect);
    }
  }
  // In row selection the focus rectangle takes the scrolling part of the row.
  if (focusRect && options_.Contains(goRowSelect)) {
    for (const auto& [r, y] : rows)
      if (r == current_.Y) c->DrawFocusRect(TRect{Info.Horz.FixedBoundary, y, Info.Horz.GridBoundary, y + RowHeights(r)});
  }
}

// The lines fill the gaps between the cells: those of fixed cells in black
// (goFixedVertLine, goFixedHorzLine), the others in silver (goVertLine,
// goHorzLine); a gap whose line is off takes the cell's background.
void TCustomGrid::PaintLines(const TGridDrawInfo& Info, const TRect& Clip) {
  TCanvas* c = Canvas();
  auto fill = [&](const TRect& r, bool fixed, bool vertical) {
    if (r.Right <= Clip.Left || r.Left >= Clip.Right || r.Bottom <= Clip.Top || r.Top >= Clip.Bottom) return;
    const bool on = options_.Contains(fixed ? (vertical ? goFixedVertLine : goFixedHorzLine)
                                            : (vertical ? goVertLine : goHorzLine));
    c->Brush()->SetColor(on ? (fixed ? clBlack : clSilver) : (fixed ? fixedColor_ : Color()));
    c->FillRect(r);
  };
  // Each line across the other axis, split where the fixed cells end.
  auto lines = [&](const TGridAxisDrawInfo& a, const TGridAxisDrawInfo& across, bool vertical) {
    const Integer lw = a.EffectiveLineWidth;
    if (lw <= 0) return;
    auto draw = [&](Integer i, Integer end) {
      const bool fixedCell = i < a.FixedCellCount;
      const Integer cut = across.FixedBoundary, stop = across.GridBoundary;
      if (vertical) {
        fill(TRect{end, 0, end + lw, cut}, true, true);
        fill(TRect{end, cut, end + lw, stop}, fixedCell, true);
      } else {
        fill(TRect{0, end, cut, end + lw}, true, false);
        fill(TRect{cut, end, stop, end + lw}, fixedCell, false);
      }
    };
    Integer pos = 0;
    for (Integer i = 0; i < a.FixedCellCount && pos < a.GridExtent; ++i) {
      pos += a.GetExtent(i);
      draw(i, pos);
      pos += lw;
    }
    pos = a.FixedBoundary;
    for (Integer i = a.FirstGridCell; i < a.GridCellCount && pos < a.GridExtent; ++i) {
      pos += a.GetExtent(i);
      draw(i, pos);
      pos += lw;
    }
  };
  lines(Info.Horz, Info.Vert, true);
  lines(Info.Vert, Info.Horz, false);
  // Past the last cell: the grid's colour.
  c->Brush()->SetColor(Color());
  const Integer w = Info.Horz.GridExtent, h = Info.Vert.GridExtent;
  if (Info.Horz.GridBoundary < w) c->FillRect(TRect{Info.Horz.GridBoundary, 0, w, h});
  if (Info.Vert.GridBoundary < h) c->FillRect(TRect{0, Info.Vert.GridBoundary, Info.Horz.GridBoundary, h});
}

void TCustomGrid::Paint() {
  TCanvas* c = Canvas();
  HDC dc = c->Handle();
  const int saved = SaveDC(dc);
  auto restore = [&] {
    RestoreDC(dc, saved);
    canvasMirrored_ = false;
    c->Refresh();
  };
  try {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    if (UseRightToLeftAlignment()) ChangeGridOrientation(true);
    TRect clip = c->ClipRect();
    if (clip.Left > clip.Right) std::swap(clip.Left, clip.Right);
    PaintLines(info, clip);
    PaintCells(info, clip);
  } catch (...) {
    restore();
    throw;
  }
  restore();
}
