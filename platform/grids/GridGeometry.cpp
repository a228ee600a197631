// TCustomGrid: where the cells are, the view (LeftCol, TopRow) and the
// window scroll bars. Every walk starts at the fixed cells or at the first
// cell shown and stops at the client edge, so its cost follows the cells
// on screen, never the counts.
#include <algorithm>

#include "platform/grids/Grids.h"

void TCustomGrid::CalcAxis(TGridAxisDrawInfo& Axis, bool Columns, Integer Extent) {
  Axis.EffectiveLineWidth = options_.Contains(Columns ? goVertLine : goHorzLine) ? gridLineWidth_ : 0;
  Axis.FixedCellCount = Columns ? fixedCols_ : fixedRows_;
  Axis.FirstGridCell = Columns ? topLeft_.X : topLeft_.Y;
  Axis.GridCellCount = Columns ? colCount_ : rowCount_;
  Axis.GridExtent = Extent;
  Axis.GetExtent = [this, Columns](Integer i) { return Columns ? ColWidths(i) : RowHeights(i); };
  const Integer lw = Axis.EffectiveLineWidth;
  Integer fixed = 0;
  for (Integer i = 0; i < Axis.FixedCellCount; ++i) fixed += Axis.GetExtent(i) + lw;
  Axis.FixedBoundary = fixed;
  Integer pos = fixed, lastFull = -1, fullVis = fixed;
  for (Integer i = Axis.FirstGridCell; i < Axis.GridCellCount && pos < Extent; ++i) {
    const Integer end = pos + Axis.GetExtent(i);
    if (end <= Extent) {
      lastFull = i;
      fullVis = end + lw;
    }
    pos = end + lw;
  }
  Axis.GridBoundary = std::min(pos, Extent);
  // Even when the first scrolling cell does not fit, it counts as the last wholly shown one, so
  // visible counts and pages stay at least 1. With 40 pixels, fixed 21 and a cell of 30,
  // FullVisBoundary becomes 52.
  if (lastFull < Axis.FirstGridCell) {
    lastFull = Axis.FirstGridCell;
    fullVis = fixed + (Axis.FirstGridCell < Axis.GridCellCount ? Axis.GetExtent(Axis.FirstGridCell) : 0) + lw;
  }
  Axis.LastFullVisibleCell = lastFull;
  Axis.FullVisBoundary = fullVis;
}

void TCustomGrid::CalcDrawInfo(TGridDrawInfo& DrawInfo) {
  TRect client = ClientRect();
  CalcAxis(DrawInfo.Horz, true, client.Width());
  CalcAxis(DrawInfo.Vert, false, client.Height());
}

Integer TCustomGrid::VisibleColCount() {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  return std::max(1, info.Horz.LastFullVisibleCell - info.Horz.FirstGridCell + 1);
}

Integer TCustomGrid::VisibleRowCount() {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  return std::max(1, info.Vert.LastFullVisibleCell - info.Vert.FirstGridCell + 1);
}

// The highest first cell from which the cells down to the last one are all
// wholly shown.
Integer TCustomGrid::MaxTopLeft(const TGridAxisDrawInfo& Axis) {
  const Integer avail = Axis.GridExtent - Axis.FixedBoundary, lw = Axis.EffectiveLineWidth;
  Integer total = -lw, i = Axis.GridCellCount - 1;
  for (; i >= Axis.FixedCellCount; --i) {
    total += Axis.GetExtent(i) + lw;
    if (total > avail) break;
  }
  // If all cells fit, the result is the first scrolling cell; a last cell too big on its own is
  // pulled back from the count to itself.
  return std::max(Axis.FixedCellCount, std::min(i + 1, Axis.GridCellCount - 1));
}

// The start of a cell on the axis, or -1 when it is not on screen.
Integer TCustomGrid::CellStart(const TGridAxisDrawInfo& Axis, Integer Index) {
  // Fixed cells are measured from 0, scrolling ones from FixedBoundary starting at FirstGridCell.
  // In the CalcAxis example cell 3 starts at 83, and cell 4 at 114, past 100, gives -1.
  if (Index < 0 || Index >= Axis.GridCellCount) return -1;
  const Integer lw = Axis.EffectiveLineWidth;
  Integer pos = 0, from = 0;
  if (Index >= Axis.FixedCellCount) {
    if (Index < Axis.FirstGridCell) return -1;
    pos = Axis.FixedBoundary;
    from = Axis.FirstGridCell;
  }
  for (Integer i = from; i < Index; ++i) {
    if (pos >= Axis.GridExtent) return -1;
    pos += Axis.GetExtent(i) + lw;
  }
  return pos < Axis.GridExtent ? pos : -1;
}

// The cell whose slot (cell and line) holds Pos, or -1.
Integer TCustomGrid::CellAt(const TGridAxisDrawInfo& Axis, Integer Pos) {
  if (Pos < 0 || Pos >= Axis.GridExtent) return -1;
  const Integer lw = Axis.EffectiveLineWidth;
  Integer pos = 0, first = 0, last = Axis.FixedCellCount;
  if (Pos >= Axis.FixedBoundary) {
    pos = Axis.FixedBoundary;
    first = Axis.FirstGridCell;
    last = Axis.GridCellCount;
  }
  for (Integer i = first; i < last && pos < Axis.GridExtent; ++i) {
    pos += Axis.GetExtent(i) + lw;
    if (Pos < pos) return i;
  }
  return -1;
}

// A partly shown cell is clipped, so cell 3 at 83 with width 30 ends at 100.
TRect TCustomGrid::CellRect(Integer ACol, Integer ARow) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  const Integer x = CellStart(info.Horz, ACol), y = CellStart(info.Vert, ARow);
  if (x < 0 || y < 0) return TRect{0, 0, 0, 0};
  return TRect{x, y, std::min(x + ColWidths(ACol), info.Horz.GridExtent),
               std::min(y + RowHeights(ARow), info.Vert.GridExtent)};
}

// The cell's whole rectangle (not clipped at the client edge), or an
// empty one off screen.
TRect TCustomGrid::FullCellRect(const TGridDrawInfo& Info, Integer ACol, Integer ARow) {
  const Integer x = CellStart(Info.Horz, ACol), y = CellStart(Info.Vert, ARow);
  if (x < 0 || y < 0) return TRect{0, 0, 0, 0};
  return TRect{x, y, x + ColWidths(ACol), y + RowHeights(ARow)};
}

// In right-to-left layout X becomes a distance from the right edge, so all geometry stays
// left-to-right: width 200 and X 150 give 50.
Integer TCustomGrid::MirrorX(Integer X) { return UseRightToLeftAlignment() ? ClientWidth() - X : X; }

TGridCoord TCustomGrid::MouseCoord(Integer X, Integer Y) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  TGridCoord c{CellAt(info.Horz, MirrorX(X)), CellAt(info.Vert, Y)};
  if (c.X < 0) c.Y = -1;
  else if (c.Y < 0) c.X = -1;
  return c;
}

void TCustomGrid::MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow) {
  TGridCoord c = MouseCoord(X, Y);
  ACol = c.X;
  ARow = c.Y;
}

// ---- Repainting ----------------------------------------------------------------------------

void TCustomGrid::InvalidateRect(const TGridRect& Cells) {
  if (!HandleAllocated()) return;
  TGridDrawInfo info;
  CalcDrawInfo(info);
  // The shown part of the rectangle: its cells among the fixed ones and
  // among those on screen.
  auto span = [](const TGridAxisDrawInfo& a, Integer lo, Integer hi, Integer& from, Integer& to) {
    from = to = -1;
    const Integer lw = a.EffectiveLineWidth;
    // Cells before lo are skipped, but their sizes still advance pos, and cells past the last one
    // are ignored. For cell 2 in the CalcAxis example, cell 1 moves pos to 52 and cell 2 gives 52
    // to 83, its line included.
    hi = std::min(hi, a.GridCellCount - 1);
    auto take = [&](Integer i, Integer pos, Integer next) {
      if (i < lo) return;
      if (from < 0) from = pos;
      to = next;
    };
    Integer pos = 0;
    for (Integer i = 0; i < a.FixedCellCount && i <= hi; ++i) {
      const Integer next = pos + a.GetExtent(i) + lw;
      take(i, pos, next);
      pos = next;
    }
    pos = a.FixedBoundary;
    for (Integer i = a.FirstGridCell; i <= hi && pos < a.GridExtent; ++i) {
      const Integer next = pos + a.GetExtent(i) + lw;
      take(i, pos, next);
      pos = next;
    }
  };
  Integer l, r, t, b;
  span(info.Horz, Cells.Left, Cells.Right, l, r);
  span(info.Vert, Cells.Top, Cells.Bottom, t, b);
  // No shown cell on either axis leaves nothing to repaint, and in right-to-left layout the span
  // is mirrored about the client width. Passing FALSE spares the background erase.
  if (l < 0 || t < 0) return;
  RECT rc{l, t, r, b};
  if (UseRightToLeftAlignment()) rc = RECT{ClientWidth() - r, t, ClientWidth() - l, b};
  ::InvalidateRect(Handle(), &rc, FALSE);
}

void TCustomGrid::InvalidateCell(Integer ACol, Integer ARow) { InvalidateRect(TGridRect{ACol, ARow, ACol, ARow}); }

void TCustomGrid::InvalidateRow(Integer ARow) { InvalidateRect(TGridRect{0, ARow, colCount_ - 1, ARow}); }

void TCustomGrid::InvalidateCol(Integer ACol) { InvalidateRect(TGridRect{ACol, 0, ACol, rowCount_ - 1}); }

void TCustomGrid::InvalidateGrid() {
  if (HandleAllocated()) Invalidate();
}

// ---- The view -------------------------------------------------------------------------------

void TCustomGrid::SetLeftCol(Integer Value) { MoveTopLeft(Value, topLeft_.Y); }

void TCustomGrid::SetTopRow(Integer Value) { MoveTopLeft(topLeft_.X, Value); }

void TCustomGrid::ClampTopLeft() { MoveTopLeft(topLeft_.X, topLeft_.Y); }

// Clamps each coordinate between the fixed count and MaxTopLeft, which never returns less than it.
// The layout is taken before topLeft_ changes so that ScrollPixels measures with the old cell
// positions. A view that clamps to itself notifies nobody.
void TCustomGrid::MoveTopLeft(Integer ALeft, Integer ATop) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  ALeft = std::clamp(ALeft, fixedCols_, MaxTopLeft(info.Horz));
  ATop = std::clamp(ATop, fixedRows_, MaxTopLeft(info.Vert));
  if (ALeft == topLeft_.X && ATop == topLeft_.Y) return;
  const TGridCoord old = topLeft_;
  topLeft_ = {ALeft, ATop};
  ScrollPixels(info, old);
  UpdateScrollPos();
  PlaceEditor();
  TopLeftMoved();
}

// Moves the pixels of the scrolling area by the distance the view moved
// and leaves only the uncovered part to be painted.
void TCustomGrid::ScrollPixels(const TGridDrawInfo& Old, TGridCoord OldTopLeft) {
  if (!HandleAllocated()) return;
  const Integer width = ClientWidth(), height = ClientHeight();
  const bool rtl = UseRightToLeftAlignment();
  auto distance = [](const TGridAxisDrawInfo& a, Integer from, Integer to, Integer& d) {
    const Integer visible = a.LastFullVisibleCell - a.FirstGridCell + 1;
    if (std::abs(to - from) >= visible) return false;
    d = 0;
    for (Integer i = std::min(from, to); i < std::max(from, to); ++i) d += a.GetExtent(i) + a.EffectiveLineWidth;
    if (to > from) d = -d;
    return true;
  };
  Integer d = 0;
  if (topLeft_.Y != OldTopLeft.Y) {
    RECT area{0, Old.Vert.FixedBoundary, width, height};
    if (distance(Old.Vert, OldTopLeft.Y, topLeft_.Y, d))
      ScrollWindowEx(Handle(), 0, d, &area, &area, nullptr, nullptr, SW_INVALIDATE);
    else
      ::InvalidateRect(Handle(), &area, FALSE);
  }
  if (topLeft_.X != OldTopLeft.X) {
    RECT area{Old.Horz.FixedBoundary, 0, width, height};
    // In right-to-left layout the fixed columns sit at the right, so the moving area is on the
    // left and the distance changes sign.
    if (rtl) area = RECT{0, 0, width - Old.Horz.FixedBoundary, height};
    if (distance(Old.Horz, OldTopLeft.X, topLeft_.X, d))
      ScrollWindowEx(Handle(), rtl ? -d : d, 0, &area, &area, nullptr, nullptr, SW_INVALIDATE);
    else
      ::InvalidateRect(Handle(), &area, FALSE);
  }
}

// Scrolls as little as possible to show the cell wholly (fixed cells are
// always shown).
void TCustomGrid::ClampInView(TGridCoord Cell) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  auto first = [](const TGridAxisDrawInfo& a, Integer cell) {
    if (cell < a.FixedCellCount) return a.FirstGridCell;
    if (cell < a.FirstGridCell) return cell;
    if (cell <= a.LastFullVisibleCell) return a.FirstGridCell;
    // The first cell from which `cell` is still wholly shown.
    const Integer avail = a.GridExtent - a.FixedBoundary;
    Integer k = cell, used = a.GetExtent(cell);
    while (k - 1 >= a.FixedCellCount && used + a.EffectiveLineWidth + a.GetExtent(k - 1) <= avail) {
      --k;
      used += a.EffectiveLineWidth + a.GetExtent(k);
    }
    return k;
  };
  MoveTopLeft(first(info.Horz, Cell.X), first(info.Vert, Cell.Y));
}

// ---- Scroll bars ----------------------------------------------------------------------------

namespace {
bool HasBar(TScrollStyle s, int bar) {
  return s == TScrollStyle::ssBoth || (bar == SB_HORZ ? s == TScrollStyle::ssHorizontal : s == TScrollStyle::ssVertical);
}

// The thumb position (0..127) of a view's first cell; a grid that fits has 0.
Integer ThumbOf(Integer First, Integer Fixed, Integer Max) {
  // MulDiv rounds to nearest, so first 3, fixed 1 and maximum 5 give 2 * 127 / 4 = 63.5, which
  // becomes 64.
  return Max > Fixed ? MulDiv(First - Fixed, 127, Max - Fixed) : 0;
}
}  // namespace

void TCustomGrid::UpdateScrollRange() {
  // updatingScroll_ makes a call that arrives while the bars are being set, such as through WMSize
  // when a bar appears, return at once.
  if (!HandleAllocated() || updatingScroll_) return;
  updatingScroll_ = true;
  try {
    // Showing or hiding a bar changes the client area and with it what
    // fits: repeat until the client area stays as it is.
    for (int pass = 0; pass < 3; ++pass) {
      const TRect before = ClientRect();
      TGridDrawInfo info;
      CalcDrawInfo(info);
      for (int bar : {SB_HORZ, SB_VERT}) {
        if (!HasBar(scrollBars_, bar)) continue;
        const TGridAxisDrawInfo& a = bar == SB_HORZ ? info.Horz : info.Vert;
        const Integer max = MaxTopLeft(a);
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        // A range of 0..0 with no page lets Windows hide the bar when everything fits; otherwise
        // the thumb runs over 0..127 whatever the cell count.
        si.nMax = max > a.FixedCellCount ? 127 : 0;
        si.nPage = 0;
        // After a resize the view can lie past the new maximum until ClampTopLeft runs, so the
        // thumb is then taken at the maximum.
        si.nPos = ThumbOf(std::min(a.FirstGridCell, max), a.FixedCellCount, max);
        SetScrollInfo(Handle(), bar, &si, TRUE);
      }
      if (ClientRect() == before) break;
    }
  } catch (...) {
    updatingScroll_ = false;
    throw;
  }
  updatingScroll_ = false;
}

void TCustomGrid::UpdateScrollPos() {
  if (!HandleAllocated()) return;
  TGridDrawInfo info;
  CalcDrawInfo(info);
  for (int bar : {SB_HORZ, SB_VERT}) {
    if (!HasBar(scrollBars_, bar)) continue;
    const TGridAxisDrawInfo& a = bar == SB_HORZ ? info.Horz : info.Vert;
    const Integer max = MaxTopLeft(a);
    if (max <= a.FixedCellCount) continue;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_POS;
    si.nPos = ThumbOf(a.FirstGridCell, a.FixedCellCount, max);
    SetScrollInfo(Handle(), bar, &si, TRUE);
  }
}

void TCustomGrid::ScrollCode(bool Vertical, Integer Code, Integer Pos) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  const TGridAxisDrawInfo& a = Vertical ? info.Vert : info.Horz;
  const Integer max = MaxTopLeft(a), fixed = a.FixedCellCount, cur = a.FirstGridCell;
  if (max <= fixed) return;  // everything fits
  // Targets are not clamped here; MoveTopLeft holds them between the fixed count and MaxTopLeft.
  const Integer page = std::max(1, a.LastFullVisibleCell - a.FirstGridCell + 1);
  Integer n = cur;
  switch (Code) {
    case SB_LINEUP: n = cur - 1; break;
    case SB_LINEDOWN: n = cur + 1; break;
    case SB_PAGEUP: n = cur - page; break;
    case SB_PAGEDOWN: n = cur + page; break;
    case SB_TOP: n = fixed; break;
    case SB_BOTTOM: n = max; break;
    case SB_THUMBTRACK:
      if (!options_.Contains(goThumbTracking)) return;
      [[fallthrough]];
    // Maps the thumb back as the inverse of ThumbOf: 64 with fixed 1 and maximum 5 gives 64 * 4 /
    // 127 = 2.02, rounded to 2, plus 1, so 3.
    case SB_THUMBPOSITION: n = MulDiv(Pos, max - fixed, 127) + fixed; break;
    default: return;
  }
  if (Vertical) MoveTopLeft(topLeft_.X, n);
  else MoveTopLeft(n, topLeft_.Y);
}

void TCustomGrid::WMHScroll(TWMScroll& Message) {
  // Messages from scroll bar controls go to the inherited handling; only the window's own bars
  // scroll the grid.
  if (Message.ScrollBar()) {
    InheritedMessage(Message);
    return;
  }
  ScrollCode(false, Message.ScrollCode(), static_cast<Word>(Message.ScrollPos()));
}

void TCustomGrid::WMVScroll(TWMScroll& Message) {
  if (Message.ScrollBar()) {
    InheritedMessage(Message);
    return;
  }
  ScrollCode(true, Message.ScrollCode(), static_cast<Word>(Message.ScrollPos()));
}

void TCustomGrid::WMSize(TWMSize& Message) {
  InheritedMessage(Message);
  // The range comes first because showing or hiding a bar changes the client area; the view is
  // then clamped to what fits.
  UpdateScrollRange();
  ClampTopLeft();
  PlaceEditor();
}
