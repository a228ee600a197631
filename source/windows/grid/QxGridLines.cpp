// TqxCustomDBGrid: the grid lines drawn after the cells, in this order:
// the vertical lines between data columns, the line under the current
// cell, the raised look of the fixed columns, the title row (its raised
// frame, the group headers, the title buttons' shadow), the right edge,
// the pressed title, and the frame and fill of the area below the last
// record. The row lines of the data cells are drawn per cell with the cell.
// - Colours come from LineColors. glsSingle draws single DataColor lines,
//   gls3D shadow and highlight pairs, glsDynamic single lines on a white
//   background and pairs on a coloured one. "White" is the grid's Color
//   (or a background picture for data cells) for the column lines, the
//   right edge and the area below; the current column's cached flag for the
//   line under the current cell and for themed fixed columns.
// - HideAllLines drops all of these but the pressed title and the fill of
//   the area below; without an active link only the title row is drawn.
// - Every line is one two-point polyline, its end point excluded; the pen
//   keeps the colour of the last line drawn.
#include <algorithm>

#include "platform/core/SysUtils.h"
#include "source/windows/grid/Qxdbigrd.h"

using QO = TqxDBGridOption;

namespace {

bool IsWhiteColor(TColor C) { return (ColorToRGB(C) & 0xFFFFFF) == 0xFFFFFF; }

// One line on the canvas in a colour.
class TLinePen {
 public:
  explicit TLinePen(TCanvas* Canvas) : c_(Canvas) { c_->Pen()->SetWidth(1); }
  void operator()(TColor Color, Integer X1, Integer Y1, Integer X2, Integer Y2) const {
    c_->Pen()->SetColor(Color);
    c_->Polyline({TPoint{X1, Y1}, TPoint{X2, Y2}});
  }

 private:
  TCanvas* c_;
};

}  // namespace

void TqxCustomDBGrid::DrawGridLines() {
  const TLinePen line(Canvas());
  TGridDrawInfo info;
  CalcDrawInfo(info);
  const Integer rtl = UseRightToLeftAlignment() ? 1 : 0;
  const bool active = FDataLink->Active();
  const bool hide = FHideAllLines;
  const bool titles = FOptions.Contains(QO::dgTitles);
  const bool colLines = FOptions.Contains(QO::dgColLines);
  const bool rowLines = FOptions.Contains(QO::dgRowLines);
  const bool picture = FPaintOptions->HaveBackgroundForDataCells();
  const bool white = IsWhiteColor(Color()) || picture;
  const bool themed = IsThemedTitle();
  const Integer fixedCols = TCustomGrid::FixedCols();
  const Integer visCols = VisibleColCount(), visRows = VisibleRowCount();
  const Integer lastCol = ColCount() - 1;
  const Integer lastScanCol = std::min(lastCol, LeftCol() + visCols);
  const TColor dataColor = FLineColors->DataColor(), highlight = FLineColors->HighlightColor();
  const TColor shadow = FLineColors->ShadowColor(), fixedColor = FLineColors->FixedColor();
  const auto cell = [this](Integer ACol, Integer ARow) { return TCustomGrid::CellRect(ACol, ARow); };
  const auto empty = [](const TRect& R) { return R.Right <= R.Left; };

  Integer titleBottom = TitleCellRect(0, 0).Bottom;
  if (titleBottom == 0) titleBottom = info.Vert.FixedBoundary - 1;
  Integer rightEdge = ClientWidth();
  if (FPadColumnStyle != TqxPadColumnStyle::pcsPadHeader && lastCol == info.Horz.LastFullVisibleCell)
    rightEdge = cell(lastCol, 0).Right;
  Integer lastRowBottom = cell(0, std::max(0, visRows + FTitleOffset - 1)).Bottom;
  if (lastRowBottom == 0) lastRowBottom = info.Vert.GridBoundary;
  const Integer titleRowBottom = titles ? cell(0, 0).Bottom : 0;

  // The line flags a cell's drawing left (bit 0: no bottom line).
  const auto flagsOf = [this](Integer ACol, Integer ARow) -> Byte {
    const Integer dc = GridToDataColumn(ACol), dr = GridToDataRow(ARow);
    if (dc < 0 || dc >= static_cast<Integer>(ColItems.size()) || dr < 0 || dr > 255) return 0;
    const auto& flags = ColItems[static_cast<std::size_t>(dc)]->ColumnFlags;
    return flags ? (*flags)[static_cast<std::size_t>(dr)] : Byte(0);
  };
  bool anyFlags = false;
  for (Integer c = FIndicatorOffset; c <= lastScanCol && !anyFlags; ++c) {
    if (c >= fixedCols && c < LeftCol()) continue;
    for (Integer r = FTitleOffset; r < FTitleOffset + visRows && !anyFlags; ++r) anyFlags = flagsOf(c, r) != 0;
  }
  const auto groupOf = [this](Integer ACol) -> String {
    if (GridToDataColumn(ACol) < 0) return String();
    const String name = FieldName(ACol);
    return name.empty() ? String() : ColumnByName(name)->GroupName();
  };
  const bool currentWhite = [&] {
    TqxCacheColInfoItem* item = CacheItem(Col());
    return item ? item->IsWhiteBackground : true;
  }();
  const bool singleOnCurrent = FLineStyle == TqxGridLineStyle::glsSingle ||
                               (FLineStyle == TqxGridLineStyle::glsDynamic && currentWhite);

  // Vertical lines between data columns.
  if (!hide && colLines && active) {
    const bool single = FLineStyle == TqxGridLineStyle::glsSingle ||
                        (FLineStyle == TqxGridLineStyle::glsDynamic && white);
    for (Integer c = LeftCol(); c <= lastScanCol; ++c) {
      const TRect r = cell(c, 0);
      if (empty(r)) continue;
      const Integer x = r.Right;
      if (single) {
        line(dataColor, x, titleRowBottom, x, lastRowBottom + 1);
      } else {
        line(shadow, x + rtl, titleRowBottom, x + rtl, lastRowBottom + 1);
        line(highlight, x - rtl + 1, titleRowBottom, x - rtl + 1, lastRowBottom + 1);
      }
      if (x >= ClientWidth()) break;
    }
  }

  // The line under the current cell.
  if (!hide && active && rowLines && !FOptions.Contains(QO::dgRowSelect) && FGroupFieldName.empty() &&
      (!anyFlags || FFocused || (flagsOf(Col(), Row()) & 1) == 0)) {
    const TRect r = cell(Col(), Row());
    if (!empty(r)) line(singleOnCurrent ? dataColor : shadow, r.Left, r.Bottom, r.Right, r.Bottom);
  }

  // The fixed columns.
  if (!hide && active && fixedCols > 0) {
    const bool disableFixedRows = FOptions.Contains(QO::dgRowLinesDisableFixed);
    if (!themed && (!disableFixedRows || titles)) {
      const Integer rightEnd = disableFixedRows ? rightEdge : cell(fixedCols - 1, 0).Right + 1;
      const bool hideBottom = FOptions.Contains(QO::dgHideBottomDataLine);
      const bool padAll = FPadColumnStyle == TqxPadColumnStyle::pcsPadHeaderAndData;
      const auto pair = [&](Integer r, Integer y, Integer x1, Integer x2) {
        const bool last = r == visRows;
        if (r >= FTitleOffset && !hideBottom && (FTitleOffset == 1 || !last)) line(fixedColor, x1, y, x2, y);
        if (!last || padAll) line(highlight, x1, y + 1, x2, y + 1);
      };
      for (Integer r = disableFixedRows ? visRows : 0; r <= visRows; ++r) {
        const TRect first = cell(0, r);
        if (first.Bottom <= first.Top) continue;
        const Integer y = first.Bottom;
        if (!anyFlags) {
          pair(r, y, 0, rightEnd);
          continue;
        }
        if (r == visRows && FIndicatorOffset && FTitleOffset) line(fixedColor, 0, y, rightEnd, y);
        for (Integer c = 0; c < fixedCols; ++c) {
          if (flagsOf(c, r) & 1) continue;
          const TRect fr = cell(c, r);
          pair(r, y, c < FIndicatorOffset ? 0 : fr.Left, fr.Right);
        }
      }
    }
    if (!FOptions.Contains(QO::dgColLinesDisableFixed)) {
      const Integer bottom = GetDataRowsBottom(info) - (rowLines ? 1 : 0);
      const TColor dark = themed ? (singleOnCurrent ? dataColor : shadow) : fixedColor;
      for (Integer c = 0; c < fixedCols; ++c) {
        const Integer x = cell(c, 0).Right - (colLines ? 0 : 1);
        line(dark, x + rtl, titleRowBottom, x + rtl, bottom);
        line(highlight, x - rtl + 1, titleRowBottom, x - rtl + 1, bottom);
      }
      if (FIndicatorOffset) {
        const Integer x = cell(0, 0).Left - rtl;
        line(highlight, x, 0, x, bottom);
      }
    }
  }

  // The title row.
  if (titles && !hide && !themed) {
    const Integer yB = titleBottom - (HaveAnyRowLines() ? 0 : 1);
    const bool padHeader = FPadColumnStyle == TqxPadColumnStyle::pcsPadHeader;
    for (Integer c = 0; c <= lastScanCol; ++c) {
      if (c >= fixedCols && c < LeftCol()) continue;
      const TRect r = cell(c, 0);
      if (empty(r) || (r.Left == 0 && c > LeftCol())) continue;
      const Integer L = r.Left, R = r.Right, x1 = R - (colLines ? 0 : 1);
      const TRect tr = TitleCellRect(c, 0);
      const String group = groupOf(c);
      const bool joinsLeft = !group.empty() && c > 0 && groupOf(c - 1) == group && tr.Top > 0 &&
                             TitleCellRect(c - 1, 0).Top > 0;
      const bool nextInGroup = !group.empty() && c < lastCol && groupOf(c + 1) == group;
      const Integer y0 = joinsLeft ? tr.Top : 0;
      line(highlight, L + rtl, 0, R, 0);
      line(highlight, L - rtl, y0, L - rtl, yB);
      if (!group.empty()) {
        const Integer y1 = tr.Top, e = nextInGroup ? 1 : 0;
        line(highlight, L, 0, R + e, 0);
        line(highlight, L, y1, R + e, y1);
        line(fixedColor, L, y1 - 1, R + e, y1 - 1);
      }
      const bool joinsRight = nextInGroup && tr.Top > 0 && TitleCellRect(c + 1, 0).Top > 0;
      line(fixedColor, x1, joinsRight ? tr.Top : 0, x1, yB);
      if (c == lastCol) {
        if (padHeader || FPadColumnStyle == TqxPadColumnStyle::pcsPadHeaderAndData || picture)
          line(highlight, x1 + rtl, 0, ClientWidth(), 0);
        if (padHeader) line(fixedColor, x1, yB, ClientWidth(), yB);
      }
      line(fixedColor, L - 1, yB, R, yB);
      if (FShowSearchRow && c < fixedCols) {
        line(fixedColor, L - 1, r.Bottom, R, r.Bottom);
        line(fixedColor, R, tr.Bottom, R, r.Bottom);
      }
      if (FTitleButtons) {
        if (c <= info.Horz.LastFullVisibleCell &&
            (TitleClickColumn < 0 || (SkipTitleButtonClick && c != TitleClickColumn)))
          line(shadow, x1 + rtl - 1, y0, x1 + rtl - 1, yB);
        line(shadow, L - 1, yB - 1, R, yB - 1);
      }
    }
  }

  // The right edge, when every column is fully visible.
  if (active && !hide && info.Horz.LastFullVisibleCell >= lastCol && (!rowLines || !colLines)) {
    line(fixedColor, rightEdge, 0, rightEdge, titleBottom);
    if (FPadColumnStyle != TqxPadColumnStyle::pcsPlain) {
      const TColor edge = FPadColumnStyle == TqxPadColumnStyle::pcsPadHeaderAndData ? fixedColor
                          : white                                                    ? dataColor
                                                                                     : shadow;
      line(edge, rightEdge, titleBottom + (HaveAnyRowLines() ? 1 : 0), rightEdge, lastRowBottom);
      line(highlight, rightEdge + 1, 0, rightEdge + 1, lastRowBottom);
    }
  }

  // The pressed title.
  DrawPressedTitleButton(TitleClickColumn, TitleClickRow);

  // The area below the last record.
  const bool padAll = FPadColumnStyle == TqxPadColumnStyle::pcsPadHeaderAndData;
  if (active && (padAll || picture)) {
    Integer top = GetDataRowsBottom(info);
    const Integer records = FDataLink->RecordCount();
    if (records < visRows) top = cell(0, records + FTitleOffset).Top;
    TRect area{0, top, ClientWidth(), ClientHeight()};
    if (!hide) {
      const Integer leftX = cell(LeftCol(), 0).Left;
      if (!themed) line(fixedColor, 0, top - 1, leftX, top - 1);
      line(white ? dataColor : shadow, leftX, top - 1, rightEdge, top - 1);
      line(highlight, 0, top, 0, ClientHeight() - 1);
      line(highlight, 0, top, rightEdge, top);
      area.Left += 1;
      area.Top += 1;
    }
    if (padAll && area.Right > area.Left && area.Bottom > area.Top) FillWithFixedBitmap(area, -1, FTitleColor);
  }
}

void TqxCustomDBGrid::DrawPressedTitleButton(Integer ACol, Integer ARow) {
  if (TitleClickColumn < 0 || !FTitleButtons || !FOptions.Contains(QO::dgTitles) || UseDragCanvas) return;
  TRect r;
  if (TitleClickGroupTitle) {
    Integer s = 0, e = 0;
    r = GroupNameCellRect(ACol, ARow, s, e, true);
    r.Bottom -= 1;
  } else {
    r = TitleCellRect(ACol, ARow);
  }
  if (IsThemedTitle()) return;
  const Integer b = r.Bottom - (HaveAnyRowLines() ? 0 : 2);
  const TLinePen line(Canvas());
  line(clBlack, r.Left, r.Top, r.Left, b);
  line(clBlack, r.Left, r.Top, r.Right, r.Top);
  line(TColor(0x808080), r.Left + 1, r.Top + 1, r.Left + 1, b - 1);
  if (!TitleClickGroupTitle) line(TColor(0x808080), r.Left + 1, b - 1, r.Right, b - 1);
}
