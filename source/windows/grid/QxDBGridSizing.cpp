// TqxDBGrid: fixed columns sized by their title borders, and the
// published grid's steps after a column move or a width change.
//
// With dgColumnResize and dgFixedResizable a point in the title rows no
// more than 3 pixels right of the fixed columns is tested against the
// borders of the fixed columns (the indicator has none); a hit starts a
// column sizing with the published grid's own FSizingIndex, FSizingPos
// and FSizingOfs. Below the titles without dgRowResize nothing sizes
// there; everything else is the custom grid's test.
//
// The platform grid draws and moves its own dotted XOR line for every
// sizing. At the release of a fixed column the published grid erases that
// line with its own line at FSizingPos (the same place), sets the width
// when it is above 1 pixel, and the width change puts the grid state back
// to normal, so the platform does not draw the line a third time. A width
// of 1 pixel or less leaves the column as it was and the platform erases
// its line itself.
#include <algorithm>

#include "source/windows/grid/Qxdbgrid.h"

using QO = TqxDBGridOption;

void TqxDBGrid::ComputeSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                                   Integer& SizingOfs, TGridDrawInfo& FixedInfo) {
  State = gsNormal;
  Index = -1;
  if (FOptions.Contains(QO::dgColumnResize) && FOptions.Contains(QO::dgFixedResizable)) {
    FixedInfo.Horz.GridExtent = ClientWidth();
    FixedInfo.Vert.GridExtent = ClientHeight();
    const TGridAxisDrawInfo& h = FixedInfo.Horz;
    const Integer x = UseRightToLeftAlignment() ? ClientWidth() - X : X;
    if (x <= h.FixedBoundary + 3) {
      if (Y < FixedInfo.Vert.FixedBoundary) {
        const Integer lw = h.EffectiveLineWidth, d = lw <= 6 ? (7 - lw) / 2 : 0, reach = std::max<Integer>(lw, 7);
        auto hit = [&](Integer Column, Integer Border) {
          State = gsColSizing;
          Index = Column;
          SizingPos = Border;
          SizingOfs = Border - x;
        };
        Integer border = 0;
        for (Integer i = 0; i < ColCount(); ++i) {
          if (i >= h.FixedCellCount && i < h.FirstGridCell) continue;
          border += ColWidths(i);
          if (border > h.GridBoundary) break;
          if (i >= FIndicatorOffset && border - d <= x && x <= border + reach - d) {
            hit(i, border);
            return;
          }
          border += lw;
        }
        if (h.GridExtent == h.GridBoundary && h.GridExtent - d <= x && x <= h.GridExtent) {
          Integer index = h.LastFullVisibleCell - 1;
          if (x >= h.FixedBoundary) {
            index = h.LastFullVisibleCell + (h.FixedBoundary != h.FullVisBoundary ? 1 : 0);
          } else {
            Integer upToFirstData = 0;
            for (Integer i = 0; i <= std::min<Integer>(FIndicatorOffset, ColCount() - 1); ++i) upToFirstData += ColWidths(i);
            if (h.GridBoundary < upToFirstData) index = 1;
          }
          hit(index, h.GridExtent);
          return;
        }
      } else if (!FOptions.Contains(QO::dgRowResize)) {
        return;
      }
    }
  }
  TqxCustomDBGrid::ComputeSizingState(X, Y, State, Index, SizingPos, SizingOfs, FixedInfo);
}

// Only a fixed data column's border counts: anything at or right of the
// platform grid's fixed columns is the custom grid's sizing.
void TqxDBGrid::ComputeFixedSizing(Integer X, Integer Y) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  TGridState state = gsNormal;
  ComputeSizingState(X, Y, state, FSizingIndex, FSizingPos, FSizingOfs, info);
  if (state != gsColSizing || FSizingIndex >= TCustomGrid::FixedCols()) FSizingIndex = -1;
}

void TqxDBGrid::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (FOptions.Contains(QO::dgFixedResizable) && GridState() == gsColSizing && FSizingIndex != -1)
    FSizingPos = (UseRightToLeftAlignment() ? ClientWidth() - X : X) + FSizingOfs;
  TqxCustomDBGrid::MouseMove(Shift, X, Y);
}

void TqxDBGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (FOptions.Contains(QO::dgFixedResizable) && GridState() == gsColSizing && FSizingIndex >= 0 &&
      FSizingIndex < ColCount()) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    Integer left = 0;
    for (Integer i = 0; i < FSizingIndex; ++i) left += ColWidths(i) + info.Horz.EffectiveLineWidth;
    const Integer width = FSizingPos - left;
    if (width > 1) {
      if (HandleAllocated()) {
        FDrawingFixedLine = true;
        try {
          DrawSizingLine(info);
        } catch (...) {
          FDrawingFixedLine = false;
          throw;
        }
        FDrawingFixedLine = false;
      }
      SetColWidths(FSizingIndex, width);
    }
  }
  FSizingIndex = -1;
  TqxCustomDBGrid::MouseUp(Button, Shift, X, Y);
}

void TqxDBGrid::DrawSizingLine(const TGridDrawInfo& DrawInfo) {
  if (!FDrawingFixedLine) {
    TqxCustomDBGrid::DrawSizingLine(DrawInfo);
    return;
  }
  // The platform's own line at the published grid's place, so that it
  // takes the platform's line away.
  DrawSizingLineAt(DrawInfo, GridState(), FSizingPos);
}

void TqxDBGrid::ColumnWidthsUpdated() {
  if (FOptions.Contains(QO::dgFixedResizable) && GridState() == gsColSizing && FSizingIndex >= 0)
    SetGridState(gsNormal);
  TqxCustomDBGrid::ColumnWidthsUpdated();
}

void TqxDBGrid::ColumnWasMoved(Integer FromIndex, Integer ToIndex) {
  HideControls();
  TqxCustomDBGrid::ColumnWasMoved(FromIndex, ToIndex);
}
