// TqxCustomDBGrid: one paint from the paint message down to the cell loop:
// the two buffering modes, the background, the four cell passes, the pad
// column, the focus frame and the footer; the per-column control-type
// cache, the look-up of embedded controls by name, and the update pairs.
#include <algorithm>

#include "platform/core/SysUtils.h"
#include "platform/dbctrls/DBGrids.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/grid/QxGridRecords.h"
#include "source/windows/grid/Qxdbgrid.h"

using QO = TqxDBGridOption;

namespace qxgrid {
namespace {

// A cell pass of the paint: where it starts and the coordinates it stops at.
struct TCellPass {
  bool FromFixedCols;  // the fixed columns (else from LeftCol)
  bool FromFixedRows;  // the fixed rows (else from TopRow)
  // When set, the pass is skipped while the data link is inactive.
  bool NeedsLink;
  // When set, every cell of the pass gets gdFixed.
  bool Fixed;
};
// The order is the fixed corner, the titles over scrolled columns, the fixed columns of data rows,
// then the data cells. Only the last two need an active link, and only the last is not fixed.
constexpr TCellPass kPasses[] = {
    {true, true, false, true},
    {false, true, false, true},
    {true, false, true, true},
    {false, false, true, false},
};

// True when the rectangles overlap with positive area; the comparisons are strict, so rects that
// merely touch at an edge do not meet.
bool Meets(const TRect& A, const TRect& B) {
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

}  // namespace
}  // namespace qxgrid

using namespace qxgrid;

// Routes these window and control messages to the grid's handlers.
BEGIN_MESSAGE_MAP(TqxCustomDBGrid)
  MESSAGE_HANDLER(WM_PAINT, WMPaint)
  MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
  MESSAGE_HANDLER(WM_SETCURSOR, WMSetCursor)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
  MESSAGE_HANDLER(WM_VSCROLL, WMVScroll)
  MESSAGE_HANDLER(WM_HSCROLL, WMHScroll)
  MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown)
  MESSAGE_HANDLER(WM_RBUTTONDOWN, WMRButtonDown)
  MESSAGE_HANDLER(CM_DESIGNHITTEST, CMDesignHitTest)
  MESSAGE_HANDLER(CM_SHOWINGCHANGED, CMShowingChanged)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
  MESSAGE_HANDLER(CM_ENTER, CMEnter)
  MESSAGE_HANDLER(CM_EXIT, CMExit)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
  MESSAGE_HANDLER(CM_PARENTFONTCHANGED, CMParentFontChanged)
END_MESSAGE_MAP

// ---- The paint message ------------------------------------------------------------------------------

void TqxCustomDBGrid::WMEraseBkgnd(TWMEraseBkgnd& Message) { Message.Result = 1; }

// Records the area to repaint in UpdateRect before painting, because Paint, PaintCells and
// BufferedPaint all work from it.
void TqxCustomDBGrid::WMPaint(TWMPaint& Message) {
  const TRect client = TCustomGrid::ClientRect();
  RECT update{};
  if (HandleAllocated()) GetUpdateRect(Handle(), &update, FALSE);
  // Grows the area one pixel upward when row lines exist, so the line above the first dirty row is
  // redrawn too.
  if (HaveAnyRowLines()) update.Top -= 1;
  update.Bottom = std::min(update.Bottom, client.Bottom);
  update.Right = std::min(update.Right, client.Right);
  // An empty or inverted area, including the zero rect left when there is no handle, means the
  // whole client is painted.
  if (update.Right <= update.Left || update.Bottom <= update.Top) update = client;
  UpdateRect = update;
  // whole decides whether a successful paint may reset the failure flag below.
  const bool whole = update.Left <= client.Left && update.Top <= client.Top && update.Right >= client.Right &&
                     update.Bottom >= client.Bottom;
  // Reporting a draw event's error moves the focus to the error box and
  // back, and uncovers the grid when the box goes: both repaint, and a
  // handler that keeps failing would bring the box back for ever. So a
  // failing paint reports once; later failures pass silently (the region
  // is validated all the same) until a paint of the whole client succeeds.
  try {
    // Buffering applies only to a paint message without its own DC; a message that carries a DC
    // goes to the inherited handler.
    if (UseAlternatePaintBuffering() && !Message.DC()) BufferedPaint(Message);
    else InheritedMessage(Message);
  } catch (...) {
    if (FPaintFailureReported) return;
    FPaintFailureReported = true;
    throw;
  }
  // Only a successful paint of the whole client re-arms the single error report.
  if (whole) FPaintFailureReported = false;
}

// Paints into a bitmap of the client's size and copies the update area to
// the window in one go; the live control of the current cell keeps its own
// pixels.
void TqxCustomDBGrid::BufferedPaint(TWMPaint& Message) {
  const TRect client = TCustomGrid::ClientRect();
  HDC screen = GetDC(0);
  // The bitmap is at least 1x1, so a collapsed client still gets a valid bitmap.
  HBITMAP bmp = CreateCompatibleBitmap(screen, std::max(1, client.Right), std::max(1, client.Bottom));
  ReleaseDC(0, screen);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, bmp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(), &ps);
  // release undoes BeginPaint, the DC selection, the memory DC and the bitmap. It runs on success
  // and on exception alike.
  auto release = [&] {
    EndPaint(Handle(), &ps);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
  };
  try {
    // The memory DC is handed to PaintHandler through WParam so the painting lands in the bitmap.
    // WParam is reset to 0 on both paths.
    Message.WParam = reinterpret_cast<WPARAM>(mem);
    PaintHandler(Message);
    Message.WParam = 0;
    HWND window = 0;
    HDC own = GetDeviceContext(window);
    // The pixels of the current cell's live control are copied from the window into the bitmap
    // before the blit, so the blit does not paint over the control.
    CopyLiveControlCell(mem, own);
    ReleaseDC(window, own);
    // Only UpdateRect is copied, taken from the same coordinates in the bitmap.
    BitBlt(dc, UpdateRect.Left, UpdateRect.Top, UpdateRect.Width(), UpdateRect.Height(), mem, UpdateRect.Left,
           UpdateRect.Top, SRCCOPY);
  } catch (...) {
    Message.WParam = 0;
    release();
    throw;
  }
  release();
}

void TqxCustomDBGrid::CopyLiveControlCell(HDC Target, HDC Source) {
  TWinControl* control = nullptr;
  // Needs focus, a custom edit control for the current cell and custom controls being shown;
  // otherwise the target is left untouched.
  if (!FFocused || !IsCustomEditCell(Col(), Row(), control) || !control || !ShouldShowCustomControls()) return;
  const TRect r = CellRect(Col(), Row());
  // Cell rectangles are left to right; a right-to-left grid shows the cell
  // (and its control) at the mirrored place.
  const Integer left = UseRightToLeftAlignment() ? ClientWidth() - r.Right : r.Left;
  // The cell's first pixel column is skipped; e.g. a 100-pixel cell at left 20 copies 99 pixels
  // starting at x 21.
  BitBlt(Target, left + 1, r.Top, r.Width() - 1, r.Height(), Source, left + 1, r.Top, SRCCOPY);
}

void TqxCustomDBGrid::CMShowingChanged(TMessage& Message) {
  InheritedMessage(Message);
  // Only when the grid is a TqxDBGrid that is shown and aligned but has zero width or height does
  // it ask its parent to realign.
  if (DynCast<TqxDBGrid>(this) && Showing() && Align() != TAlign::alNone && (Width() == 0 || Height() == 0) &&
      Parent())
    Parent()->Realign();
}

// ---- Paint ----------------------------------------------------------------------------------------------

void TqxCustomDBGrid::Paint() {
  const bool buffered = UseAlternatePaintBuffering();
  const TRect client = TCustomGrid::ClientRect();
  if (!buffered) {
    const bool footer = FOptions.Contains(QO::dgShowFooter);
    // Records whether the bitmap was empty before sizing; the end of Paint uses this after a
    // csPaintCopy paint.
    FPaintBitmapWasEmpty = FPaintBitmap->Empty();
    // With a footer the bitmap spans the whole control (Width by Height); without one it spans
    // only the client area.
    FPaintBitmap->SetSize(footer ? Width() : client.Right, footer ? Height() : client.Bottom);
  }
  TCanvas* c = Canvas();
  HDC dc = c->Handle();
  // The DC state is saved, and restore switches the orientation back, restores the DC and
  // refreshes the canvas on both exit paths.
  const int saved = SaveDC(dc);
  auto restore = [&] {
    ChangeGridOrientation(false);
    RestoreDC(dc, saved);
    c->Refresh();
  };
  try {
    // A pending blend-bitmap initialisation is carried out by the first paint that has a picture.
    if (FPaintOptions->InitBlendBitmapsFlag && FPaintOptions->HasPicture()) FPaintOptions->InitBlendBitmaps(false);
    if (FPaintOptions->HaveBackgroundForDataCells()) {
      FillWithBlendBitmap(UpdateRect, -1, clNone);
    } else {
      c->Brush()->SetColor(Color());
      c->FillRect(UpdateRect);
    }
    // Without an active link, the whole client gets the title colour, then the grid colour from
    // the first data row down. The min keeps that row inside RowCount.
    if (!FDataLink->Active()) {
      FillWithFixedBitmap(ClientRect(), -1, FTitleColor);
      const TRect first = CellRect(LeftCol(), std::min<Integer>(FTitleOffset, RowCount() - 1));
      FillWithBlendBitmap(TRect{first.Left, first.Top, ClientWidth(), ClientHeight()}, -1, Color());
    }
    if (OnBeforePaint) OnBeforePaint(this);
    TGridDrawInfo info;
    CalcDrawInfo(info);
    PaintCells(info);
    // The current cell is stored in data coordinates, and then the draw info is computed again for
    // the later steps.
    FCalcCellRow = GridToDataRow(Row());
    FCalcCellCol = GridToDataColumn(Col());
    CalcDrawInfo(info);
    // Under right-to-left, the pad column, lines, focus frame and footer are drawn with the
    // mirrored orientation; restore switches it back.
    if (UseRightToLeftAlignment()) ChangeGridOrientation(true);
    PaintPadColumn(info, ColCount() - 1);
    DrawGridLines();
    PaintFocusFrame(info);
    const Integer last = LastVisibleColumn();
    if (FOptions.Contains(QO::dgShowFooter)) PaintFooter(info, last);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  // Unbuffered, the off-screen canvas is finished: the live control's cell is copied in from the
  // window, then UpdateRect is copied to the window canvas.
  if (!buffered) {
    TCanvas* window = TCustomControl::Canvas();
    HWND wnd = 0;
    HDC own = HandleAllocated() ? GetDeviceContext(wnd) : nullptr;
    if (own) {
      CopyLiveControlCell(FPaintCanvas->Handle(), own);
      ReleaseDC(wnd, own);
    }
    window->CopyRect(UpdateRect, FPaintCanvas, UpdateRect);
    // After a csPaintCopy paint that started from an empty bitmap, the bitmap is replaced by a new
    // empty one and FPaintCanvas is pointed at it.
    if (ControlState().Contains(TControlStateItem::csPaintCopy) && FPaintBitmapWasEmpty) {
      delete FPaintBitmap;
      FPaintBitmap = new TBitmap;
      FPaintCanvas = FPaintBitmap->Canvas();
    }
  }
}

// The four passes over the visible cells: the fixed corner, the titles
// over the scrolled columns, the fixed columns of the data rows and the
// data cells.
void TqxCustomDBGrid::PaintCells(const TGridDrawInfo& Info) {
  TCanvas* c = Canvas();
  const bool rtl = UseRightToLeftAlignment();
  const bool buffered = UseAlternatePaintBuffering();
  // In right-to-left mode the update area is mirrored into left-to-right cell coordinates; e.g.
  // client width 500 and update 400..450 becomes 50..100.
  TRect update = UpdateRect;
  if (rtl) {
    const Integer w = ClientWidth();
    update = TRect{w - UpdateRect.Right, UpdateRect.Top, w - UpdateRect.Left, UpdateRect.Bottom};
    ChangeGridOrientation(true);
  }
  const TGridRect sel = Selection();
  // Editing counts only when both option layers allow it, the editor is open, and the grid is not
  // in design mode.
  const bool editing = Options().Contains(TqxDBGridOption::dgEditing) && EditorMode() &&
                       TCustomGrid::Options().Contains(goEditing) &&
                       !ComponentState().Contains(TComponentStateItem::csDesigning);
  try {
    for (const TCellPass& pass : kPasses) {
      if (pass.NeedsLink && !FDataLink->Active()) continue;
      // Each pass takes its first column and row, and the pixel where it stops, from the fixed
      // part or the scrolled part of the draw info.
      const Integer firstCol = pass.FromFixedCols ? 0 : Info.Horz.FirstGridCell;
      const Integer stopX = pass.FromFixedCols ? Info.Horz.FixedBoundary : Info.Horz.GridBoundary;
      const Integer firstRow = pass.FromFixedRows ? 0 : Info.Vert.FirstGridCell;
      const Integer stopY = pass.FromFixedRows ? Info.Vert.FixedBoundary : Info.Vert.GridBoundary;
      // Pixel positions start at 0 for fixed passes and at the fixed boundary for scrolled ones.
      // They advance by the size plus the effective line width.
      Integer y = pass.FromFixedRows ? 0 : Info.Vert.FixedBoundary;
      for (Integer row = firstRow; row < RowCount() && y < stopY; ++row) {
        const Integer h = RowHeights(row);
        Integer x = pass.FromFixedCols ? 0 : Info.Horz.FixedBoundary;
        for (Integer col = firstCol; col < ColCount() && x < stopX; ++col) {
          const Integer w = ColWidths(col);
          TRect where{x, y, x + w, y + h};
          x += w + Info.Horz.EffectiveLineWidth;
          // Zero-sized cells are skipped, but x has already been advanced past them.
          if (where.Right <= where.Left || where.Bottom <= where.Top) continue;
          if (!RectVisible(c->Handle(), &where)) continue;
          // Cells outside the DC's clip are skipped; buffered paints also skip cells that do not
          // meet the update area.
          if (buffered && !Meets(where, update)) continue;
          TGridDrawState state;
          if (pass.Fixed) state += gdFixed;
          const bool current = col == Col() && row == Row();
          if (FFocused && current) state += gdFocused;
          if (col >= sel.Left && col <= sel.Right && row >= sel.Top && row <= sel.Bottom) state += gdSelected;
          // The current cell under an open editor is not drawn unless it is a check-box cell.
          if (current && FFocused && editing) {
            String on, off;
            if (!IsCheckBox(col, row, on, off)) continue;
          }
          // Title row: the group-name band, if the column has a group, is drawn first, then the
          // title part. With a search row, the space under the title rect is drawn as a search
          // cell with PaintingSearchCell set.
          if (row == 0 && FOptions.Contains(QO::dgTitles)) {
            const TRect full = where;
            if (FShowSearchRow) c->Font()->Assign(FTitleFont);
            where = TitleCellRect(col, row);
            if (GridToDataColumn(col) >= 0 && !ColumnByName(FieldName(col))->GroupName().empty()) {
              Integer s = 0, e = 0;
              DrawCell(col, row, GroupNameCellRect(col, row, s, e, true), state);
            }
            DrawCell(col, row, where, state);
            if (FShowSearchRow) {
              const TRect search{full.Left, where.Bottom + 1, full.Right, full.Bottom};
              PaintingSearchCell = true;
              // PaintingSearchCell is cleared on both the normal and the exception path.
              try {
                DrawCell(col, row, search, state);
              } catch (...) {
                PaintingSearchCell = false;
                throw;
              }
              PaintingSearchCell = false;
            }
            continue;
          }
          DrawCell(col, row, where, state);
        }
        y += h + Info.Vert.EffectiveLineWidth;
      }
    }
  } catch (...) {
    if (rtl) ChangeGridOrientation(false);
    throw;
  }
  if (rtl) ChangeGridOrientation(false);
}

void TqxCustomDBGrid::PaintPadColumn(const TGridDrawInfo& Info, Integer LastCol) {
  // Nothing is padded while the last column is a scrolled column that is not fully visible.
  if (LastCol >= TCustomGrid::FixedCols() && Info.Horz.LastFullVisibleCell < LastCol) return;
  const TRect last = TCustomGrid::CellRect(LastCol, 0);
  if (last.Right <= last.Left) return;
  const bool picture = FPaintOptions->HaveBackgroundForDataCells();
  const TqxPadColumnStyle style = FPadColumnStyle;
  const Integer titleBottom = last.Bottom;
  TRect p{last.Right + 1, 0, ClientWidth(), titleBottom};
  // pcsPadHeaderAndData, or any background picture, pads down to the client bottom; otherwise the
  // pad is only as tall as the title row.
  if (style == TqxPadColumnStyle::pcsPadHeaderAndData || picture) p.Bottom = ClientHeight();
  if (style == TqxPadColumnStyle::pcsPadHeader) {
    if (!FOptions.Contains(QO::dgTitles)) return;
    // For header padding, the rect grows by one pixel to cover the row line under the title.
    if (!picture && HaveAnyRowLines()) p.Bottom += 1;
  }
  // The plain style pads only when a background picture must show through.
  if (style == TqxPadColumnStyle::pcsPlain && !picture) return;
  // Without column lines the pad starts one pixel further left, where the line would otherwise be.
  if (!FOptions.Contains(QO::dgColLines)) p.Left -= 1;
  if (p.Left >= p.Right) return;
  // pcsPadHeaderAndData fills everything with the title colour; pcsPadHeader fills the title part
  // that way and the rest with the grid colour; the remaining style fills all with the grid
  // colour.
  if (style == TqxPadColumnStyle::pcsPadHeaderAndData) {
    TRect r = p;
    if (FHideAllLines) r.Left -= 1;
    FillWithFixedBitmap(r, -1, FTitleColor);
  } else if (style == TqxPadColumnStyle::pcsPadHeader) {
    TRect title{p.Left, p.Top, p.Right, titleBottom + 1};
    if (FHideAllLines) {
      title.Bottom = titleBottom;
      title.Left -= 1;
    }
    FillWithFixedBitmap(title, -1, FTitleColor);
    const TRect rest{p.Left, titleBottom + 1, p.Right, p.Bottom};
    if (rest.Bottom > rest.Top) FillWithBlendBitmap(rest, -1, Color());
  } else {
    FillWithBlendBitmap(p, -1, Color());
  }
  TCanvas* c = Canvas();
  c->Pen()->SetWidth(1);
  c->Pen()->SetColor(FLineColors->HighlightColor());
  // Header-and-data padding draws its left line over the full pad height; the other styles draw it
  // only with column lines.
  if (style == TqxPadColumnStyle::pcsPadHeaderAndData) {
    if (!FHideAllLines) {
      c->MoveTo(p.Left, p.Top);
      c->LineTo(p.Left, p.Bottom);
    }
  } else if (FOptions.Contains(QO::dgColLines) && !FHideAllLines) {
    c->MoveTo(p.Left, p.Top);
    // The left line stops one pixel below the data rows' bottom.
    c->LineTo(p.Left, GetDataRowsBottom(Info) + 1);
  }
}

void TqxCustomDBGrid::PaintFocusFrame(const TGridDrawInfo& Info) {
  // No frame in design mode, without an active link, without focus, or unless the grid is its
  // form's active control.
  if (ComponentState().Contains(TComponentStateItem::csDesigning) || !FDataLink->Active() || !FFocused) return;
  TCustomForm* form = GetParentForm(this);
  if (!form || form->ActiveControl() != this) return;
  if (CurrentCustomEdit && CurrentCustomEdit->Visible()) return;
  if (FOptions.Contains(QO::dgAlwaysShowEditor) || FOptions.Contains(QO::dgRowSelect)) return;
  // The frame is drawn for a scrolled column that is fully visible, or for a fixed column at or
  // past the indicator when dgFixedEditable is set.
  const bool scrolled = Col() >= LeftCol() && Col() <= Info.Horz.LastFullVisibleCell;
  const bool fixedData = FOptions.Contains(QO::dgFixedEditable) && Col() < LeftCol() && Col() >= FIndicatorOffset;
  if (scrolled || fixedData) qxDrawFocusFrame(Canvas(), CellRect(Col(), Row()));
}

Integer TqxCustomDBGrid::LastVisibleColumn() {
  // Walks from LeftCol until a column whose cell rect in the last row is empty; returns LeftCol
  // even when nothing is visible.
  Integer last = LeftCol();
  for (Integer c = LeftCol(); c < ColCount(); ++c) {
    const TRect r = TCustomGrid::CellRect(c, RowCount() - 1);
    if (r.Right <= r.Left) break;
    last = c;
  }
  return last;
}

// ---- The footer -------------------------------------------------------------------------------------------

void TqxCustomDBGrid::PaintFooter(const TGridDrawInfo&, Integer LastCol) {
  TCanvas* c = Canvas();
  const TRect footer = GetFooterRect();
  // With the plain pad style the footer frame stops at the last column's right edge; otherwise it
  // runs to the client width.
  const Integer x = FPadColumnStyle == TqxPadColumnStyle::pcsPlain ? TCustomGrid::CellRect(LastCol, 0).Right
                                                                     : ClientWidth();
  FillWithFixedBitmap(footer, -1, FFooterColor);
  const Integer l = footer.Left, t = footer.Top, b = footer.Bottom;
  auto line = [c](TColor Color, std::initializer_list<TPoint> Points) {
    c->Pen()->SetColor(Color);
    auto it = Points.begin();
    c->MoveTo(it->X, it->Y);
    for (++it; it != Points.end(); ++it) c->LineTo(it->X, it->Y);
  };
  c->Pen()->SetWidth(1);
  // The left highlight line and the black bottom line are always drawn. The raised frame is added
  // for the plain style, or for header padding when Ctl3D is on.
  line(FLineColors->HighlightColor(), {{l, t - 1}, {l, b}});
  if (FPadColumnStyle == TqxPadColumnStyle::pcsPlain || (FPadColumnStyle == TqxPadColumnStyle::pcsPadHeader && Ctl3D())) {
    line(clBlack, {{l, t - 1}, {x, t - 1}, {x, b + 1}});
    line(FLineColors->HighlightColor(), {{l, t}, {x, t}});
    line(FLineColors->HighlightColor(), {{l, t}, {l, b}});
    line(clBlack, {{l, b - 1}, {x, b - 1}});
  }
  line(clBlack, {{l, b}, {x, b}});
  if (!FDataLink->Active()) return;
  // Footer cells are painted for the fixed columns after the indicator, then for the scrolled
  // columns up to LastCol; none are painted without an active link.
  for (Integer i = FIndicatorOffset; i < TCustomGrid::FixedCols(); ++i) PaintFooterCell(i, footer, LastCol);
  for (Integer i = LeftCol(); i <= LastCol; ++i) PaintFooterCell(i, footer, LastCol);
}

void TqxCustomDBGrid::PaintFooterCell(Integer ACol, const TRect& Footer, Integer LastCol) {
  TCanvas* c = Canvas();
  const TRect cell = TCustomGrid::CellRect(ACol, 0);
  if (cell.Right <= cell.Left) return;
  // A scrolled column that has slid under the fixed columns is skipped.
  if (TCustomGrid::FixedCols() > 0 && ACol != 0 && cell.Left < TCustomGrid::CellRect(0, 0).Right) return;
  const Integer dataCol = GridToDataColumn(ACol);
  const String text = Columns(dataCol)->FooterValue();
  TField* field = FDataLink->GetField(dataCol);
  bool defaultDrawing = true;
  c->Brush()->SetColor(FFooterCellColor);
  c->Font()->Assign(Font());
  // The cell rect is inset 2 pixels at top and bottom. The handler may change it, or take over the
  // drawing by clearing defaultDrawing.
  TRect r{cell.Left, Footer.Top + 2, cell.Left + ColWidths(ACol), Footer.Bottom - 2};
  if (OnDrawFooterCell) OnDrawFooterCell(this, c, r, field, text, defaultDrawing);
  // Empty footer text draws nothing, not even the fill.
  if (!defaultDrawing || text.empty()) return;
  c->FillRect(r);
  r.Top = Footer.Top + 1;
  r.Bottom = Footer.Bottom - 1;
  r.Left -= 1;
  // The last column is widened by a pixel so it meets the padding.
  if (ACol == LastCol && FPadColumnStyle != TqxPadColumnStyle::pcsPlain && r.Right < ClientWidth()) r.Right += 1;
  const Integer L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
  auto line = [c](TColor Color, std::initializer_list<TPoint> Points) {
    c->Pen()->SetColor(Color);
    auto it = Points.begin();
    c->MoveTo(it->X, it->Y);
    for (++it; it != Points.end(); ++it) c->LineTo(it->X, it->Y);
  };
  // Sunken cell: shadow at the top and left, highlight at the bottom and right. dgFooter3DCells
  // adds an inner black ring and a button-face ring.
  line(FLineColors->ShadowColor(), {{L + 1, B - 2}, {L + 1, T + 1}, {R - 1, T + 1}});
  if (!FOptions.Contains(QO::dgFooter3DCells)) {
    line(FLineColors->HighlightColor(), {{L + 2, B - 2}, {R - 1, B - 2}, {R - 1, T + 1}});
  } else {
    line(clBlack, {{L + 2, B - 2}, {L + 2, T + 2}, {R - 1, T + 2}});
    line(FLineColors->HighlightColor(), {{L + 2, B - 2}, {R - 1, B - 2}, {R - 1, T + 1}});
    line(clBtnFace, {{L + 3, B - 3}, {R - 2, B - 3}, {R - 2, T + 1}});
  }
  const TAlignment alignment = field ? field->Alignment() : TAlignment::taLeftJustify;
  UINT format = DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK |
                (alignment == TAlignment::taRightJustify ? DT_RIGHT
                 : alignment == TAlignment::taCenter     ? DT_CENTER
                                                         : DT_LEFT);
  // Text starts 5 pixels in, is 7 pixels narrower than the column, and is centred on one line's
  // height; e.g. a rect from 0 to 24 with text height 14 gives top 5.
  RECT tr{L + 5, T + (B - T - c->TextHeight(u"A")) / 2, L + 5 + ColWidths(ACol) - 7, B};
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  // TextExtent makes the canvas apply its font to the handle before DrawText is called on it
  // directly.
  c->TextExtent(String());
  HDC dc = c->Handle();
  SetBkMode(dc, TRANSPARENT);
  // With right-to-left orientation, right-aligned text is drawn left-aligned with the rect ends
  // swapped. Other text gets a rect from L to the text width plus 2, capped at R, with Left and
  // Right reversed.
  if (UseRightToLeftAlignment()) {
    if (alignment == TAlignment::taRightJustify) {
      format = (format & ~DT_RIGHT) | DT_LEFT;
      std::swap(tr.Left, tr.Right);
    } else {
      const Integer width = c->TextWidth(text);
      tr.Left = qxMin(R, L + width + 2);
      tr.Right = L;
    }
  }
  DrawText(dc, text.c_str(), -1, &tr, format);
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
}

// ---- Control types and embedded controls --------------------------------------------------------------

void TqxCustomDBGrid::BuildColInfoCache() {
  // The cache has one default entry per grid column, including the indicator and fixed columns;
  // columns without a field keep the default.
  FCacheColInfo.assign(static_cast<std::size_t>(std::max<Integer>(ColCount(), 0)), TqxCacheColInfoItem{});
  for (Integer c = 0; c < ColCount(); ++c) {
    TField* f = FDataLink->GetField(GridToDataColumn(c));
    if (!f) continue;
    TqxCacheColInfoItem& item = FCacheColInfo[static_cast<std::size_t>(c)];
    GetControlInfo(f->FieldName(), item.ControlType, item.ControlData);
    if (!qxIsEditControlType(item.ControlType)) continue;
    const std::vector<String> data = qx::SplitItems(item.ControlData, u";");
    // A second control-data item of "T" marks a control that always paints.
    item.AlwaysPaints = qx::Item(data, 1) == u"T";
    TWinControl* control = nullptr;
    // Row 1 serves only as a probe cell, so just the column matters; the date-time picker is never
    // cached as a custom control.
    if (IsCustomEditCell(c, 1, control) && control && control != FDateTimePickerControl) {
      item.CustomControl = control;
    } else {
      item.AlwaysPaints = false;
      // Without a usable control the entry loses its type, except RichEdit, which keeps it.
      if (item.ControlType != u"RichEdit") item.ControlType.clear();
    }
  }
}

void TqxCustomDBGrid::GetControlInfo(const String& AFieldName, String& AControlType, String& AParameters) {
  qxGetControlInfo(qxControlInfoSource(this, FDataLink->DataSet()), AFieldName, AControlType, AParameters);
}

bool TqxCustomDBGrid::IsCustomEditCell(Integer ACol, Integer ARow, TWinControl*& CustomEdit) {
  CustomEdit = nullptr;
  // Custom controls can be switched off altogether; non-data cells never have one.
  if (FEditControlOptions.Contains(TqxEditControlOption::ecoDisableCustomControls) || !IsDataCell(ACol, ARow))
    return false;
  TField* f = FDataLink->GetField(GridToDataColumn(ACol));
  if (!f) return false;
  TDataSet* ds = FDataLink->DataSet();
  TObject* source = qxControlInfoSource(this, ds);
  TStrings* list = qxGetControlTypeProp(source);
  // Entries read field;type;component name. The first entry for this field with an edit-control
  // type decides: its component is the control if it is found and its form is not a
  // TqxRecordViewForm.
  for (Integer i = 0; list && i < list->Count(); ++i) {
    const std::vector<String> items = qx::SplitItems(list->Strings(i), u";");
    if (qx::Item(items, 0) != f->FieldName() || !qxIsEditControlType(qx::Item(items, 1))) continue;
    CustomEdit = GetComponent(qx::Item(items, 2));
    if (!CustomEdit) return false;
    if (TCustomForm* form = GetParentForm(CustomEdit); form && qxIsKindOfNamed(form, u"TqxRecordViewForm")) {
      CustomEdit = nullptr;
      return false;
    }
    return true;
  }
  // If no entry is listed, date-time fields fall back to the shared picker unless
  // ecoDisableDateTimePicker is set.
  if (FDateTimePickerControl && !FEditControlOptions.Contains(TqxEditControlOption::ecoDisableDateTimePicker) &&
      qxgrid::IsDateTimeField(f)) {
    CustomEdit = FDateTimePickerControl;
    return true;
  }
  return false;
}

TWinControl* TqxCustomDBGrid::GetComponent(const String& Name) {
  // Names are resolved from the owner form or frame when ecoSearchOwnerForm is set, otherwise from
  // the parent form.
  TComponent* root = FEditControlOptions.Contains(TqxEditControlOption::ecoSearchOwnerForm)
                         ? static_cast<TComponent*>(qxOwnerFormOrFrame(this))
                         : static_cast<TComponent*>(GetParentForm(this));
  if (!root || Name.empty()) return nullptr;
  const String first = qxStrBeforeChar(Name, u'.');
  // A name with no dot is looked up directly on the root.
  if (first.empty() && Name.find(u'.') == String::npos) return DynCast<TWinControl>(root->FindComponent(Name));
  const String second = qxStrAfterChar(Name, u'.');
  // For "Part.Name", Part must exist on the root. Name is then resolved inside Part when Part is a
  // frame, otherwise in the dataset's owner.
  TComponent* part = root->FindComponent(first);
  if (!part) return nullptr;
  if (qxIsKindOfNamed(part, u"TCustomFrame")) return DynCast<TWinControl>(part->FindComponent(second));
  TDataSet* ds = FDataLink->DataSet();
  TComponent* owner = ds ? ds->Owner() : nullptr;
  return owner ? DynCast<TWinControl>(owner->FindComponent(second)) : nullptr;
}

// ---- Repainting ------------------------------------------------------------------------------------------

void TqxCustomDBGrid::BeginUpdate() {
  if (!HandleAllocated() || !Showing()) return;
  // Calls nest: only the first BeginUpdate turns redraw off. Both calls do nothing without a
  // handle or while the grid is hidden.
  if (FUpdateCount == 0) SendMessage(Handle(), WM_SETREDRAW, 0, 0);
  ++FUpdateCount;
}

void TqxCustomDBGrid::EndUpdate(bool Repaint) {
  if (!HandleAllocated() || !Showing()) return;
  if (FUpdateCount > 0) --FUpdateCount;
  if (FUpdateCount > 0) return;
  // Only the EndUpdate that brings the count to zero turns redraw back on. With Repaint false,
  // drawing is re-enabled without invalidating.
  SendMessage(Handle(), WM_SETREDRAW, 1, 0);
  if (Repaint) Invalidate();
}

TqxCustomDBGrid::TRowRepaintHold::TRowRepaintHold(TqxCustomDBGrid* Grid) : FGrid(Grid) {
  // The first hold clears any pending repaint flag; nested holds leave it as it is.
  if (FGrid->FRowRepaintsHeld++ == 0) FGrid->FRowRepaintDue = false;
}

TqxCustomDBGrid::TRowRepaintHold::~TRowRepaintHold() {
  // Only the outermost release acts, and only if a row repaint was requested meanwhile; it then
  // invalidates the whole grid instead of one row.
  if (--FGrid->FRowRepaintsHeld > 0 || !FGrid->FRowRepaintDue) return;
  FGrid->FRowRepaintDue = false;
  FGrid->Invalidate();
}

void TqxCustomDBGrid::InvalidateCurrentRow() {
  // While held, the request is only recorded; otherwise the current row is invalidated if a handle
  // exists.
  if (FRowRepaintsHeld > 0) FRowRepaintDue = true;
  else if (HandleAllocated()) InvalidateRow(Row());
}
