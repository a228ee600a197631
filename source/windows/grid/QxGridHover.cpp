// TqxCustomDBGrid: what the mouse moving over the grid does.
// - Over a "URL-Link" cell the hand cursor shows (the previous cursor is
//   kept and comes back when the mouse leaves such cells); the cell under
//   the mouse and the one it left are repainted.
// - With themes active and the button up, the title under the mouse is
//   tracked for the hot look (group header part and column part apart);
//   entering the search part of a title ends the tracking.
// - With dgShowCellHint, a cell whose text does not fit shows it whole in
//   a hint window just over the cell. The hint is worked out once when a
//   cell is entered, never per move inside it; OnCreateHintWindow may
//   change the text, the size limits and the wrap, or cancel the hint
//   (DoDefault False: the window stays hidden until freed). The record
//   under the cell is read by moving the link's active record there and
//   back, also when an exception passes.
// - The hint timer ticks every 250 ms while a hint exists. The hint goes
//   when the mouse leaves the cell (widened by a pixel) or the client area,
//   and on the tick that brings the count to max(HintHidePause div 250,
//   16): at a pause of 2500 ms the hint is gone on the 16th tick (4
//   seconds) and still shown on the 15th.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/core/SysUtils.h"
#include "platform/core/VirtualTables.h"
#include "platform/graphics/GdiText.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/grid/Qxdbgrid.h"

using QO = TqxDBGridOption;

namespace {

constexpr Cardinal kHintTick = 250;

fw::vtables::TOwnTable gOwnTable;

bool IsMemoType(TFieldType T) {
  return T == TFieldType::ftMemo || T == TFieldType::ftWideMemo || T == TFieldType::ftFmtMemo ||
         T == TFieldType::ftOraClob;
}

// The size Text takes in Canvas's font within Limit (DT_CALCRECT).
TRect MeasureText(TCanvas* Canvas, const String& Text, TRect Limit, UINT Format) {
  RECT r = Limit;
  DrawTextW(Canvas->Handle(), reinterpret_cast<const WCHAR*>(Text.c_str()), static_cast<int>(Text.size()), &r,
            Format | DT_CALCRECT);
  return r;
}

}  // namespace

void TqxCustomDBGrid::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomGrid::MouseMove(Shift, X, Y);
  const TGridCoord cell = MouseCoord(X, Y);
  HoverURL(cell.X, cell.Y);
  if (!TrackHotTitle(Shift, cell.X, cell.Y, Y)) return;
  if (FOptions.Contains(QO::dgShowCellHint) && FDataLink->Active() && (cell.X != lastMouseX || cell.Y != lastMouseY)) {
    // A point inside the client area lies in a cell that starts on screen.
    const Integer x = UseRightToLeftAlignment() ? ClientWidth() - X : X;
    ShowCellHint(cell.X, cell.Y, x >= 0 && x < ClientWidth() && Y >= 0 && Y < ClientHeight());
  }
}

void TqxCustomDBGrid::HoverURL(Integer ACol, Integer ARow) {
  TqxCacheColInfoItem* item = ACol >= 0 && ARow >= FTitleOffset ? CacheItem(ACol) : nullptr;
  if (item && item->ControlType == u"URL-Link") {
    if (ACol == URLLinkActiveCol && ARow == URLLinkActiveRow) return;
    if (Cursor() != crHandPoint) FSavedCursor = Cursor();
    SetCursor(crHandPoint);
    URLLinkActive = true;
    if (URLLinkActiveRow >= 0) InvalidateCell(URLLinkActiveCol, URLLinkActiveRow);
    URLLinkActiveCol = ACol;
    URLLinkActiveRow = ARow;
    InvalidateCell(ACol, ARow);
  } else if (Cursor() == crHandPoint && URLLinkActive) {
    SetCursor(FSavedCursor);
    URLLinkActive = false;
    if (URLLinkActiveRow >= 0) InvalidateCell(URLLinkActiveCol, URLLinkActiveRow);
    URLLinkActiveCol = -1;
    URLLinkActiveRow = -1;
  }
}

bool TqxCustomDBGrid::TrackHotTitle(TShiftState Shift, Integer ACol, Integer ARow, Integer Y) {
  const bool titleRow = ARow >= 0 && ARow < FTitleOffset;
  const bool dataColumn = ACol >= 0 && GridToDataColumn(ACol) >= 0;
  const String group = dataColumn && !FieldName(ACol).empty() ? ColumnByName(FieldName(ACol))->GroupName() : String();
  bool inGroupHeader = false;
  bool changed = false;
  if (!group.empty()) {
    Integer s = 0, e = 0;
    inGroupHeader = Y <= GroupNameCellRect(ACol, ARow, s, e, true).Bottom;
    changed = inGroupHeader != MouseOverGroupTitle;
  }
  if (titleRow && FShowSearchRow) {
    if (Y >= TitleCellRect(ACol, ARow).Bottom) {
      // The search part ends the tracking; the rest waits for the next move
      // above it, so moves inside the search part repaint nothing.
      if (titleLastMouseX >= 0 && titleLastMouseY >= 0) InvalidateCell(titleLastMouseX, titleLastMouseY);
      titleLastMouseX = -1;
      titleLastMouseY = -1;
      return false;
    }
    changed = !MouseOverGroupChild;
  }
  if ((ACol == titleLastMouseX && ARow == titleLastMouseY && !changed) || !qxThemesActive(this) ||
      Shift.Contains(TShiftStateItem::ssLeft))
    return true;
  if (titleRow) InvalidateCell(ACol, ARow);
  if (titleLastMouseX >= 0 && titleLastMouseY >= 0 && titleLastMouseY < FTitleOffset)
    InvalidateCell(titleLastMouseX, titleLastMouseY);
  MouseOverGroupTitle = false;
  MouseOverGroupChild = false;
  if (titleRow && dataColumn) {
    if (!group.empty()) MouseOverGroupTitle = inGroupHeader;
    else MouseOverGroupChild = Y <= TitleCellRect(ACol, ARow).Bottom;
  }
  InvalidateTitles();
  titleLastMouseX = ACol;
  titleLastMouseY = ARow;
  return true;
}

void TqxCustomDBGrid::ShowCellHint(Integer ACol, Integer ARow, bool OnScreen) {
  lastMouseX = ACol;
  lastMouseY = ARow;
  FreeHintWindow();
  delete HintTimer;
  HintTimer = nullptr;
  if (ARow < FTitleOffset || ACol < FIndicatorOffset) return;
  if (ACol == Col() && ARow == Row()) {
    if (InplaceEditor() && InplaceEditor()->Visible()) return;
    if (CurrentCustomEdit && CurrentCustomEdit->Visible()) return;
  }
  const Integer dataCol = GridToDataColumn(ACol), dataRow = GridToDataRow(ARow);
  TField* field = FDataLink->GetField(dataCol);
  if (!field || dataRow < 0 || dataRow >= FDataLink->RecordCount()) return;
  String text;
  const Integer saved = FDataLink->ActiveRecord();
  try {
    FDataLink->SetActiveRecord(dataRow);
    if (!IsBlobType(field->DataType())) text = GetFieldValue(dataCol);
    else if (IsMemoType(field->DataType())) text = field->AsString();
  } catch (...) {
    if (FDataLink->Active()) FDataLink->SetActiveRecord(saved);
    throw;
  }
  FDataLink->SetActiveRecord(saved);
  if (text.empty()) return;

  // A data cell on screen is as wide as its column and as high as a data
  // row (what the grid's own CellRect gives, with the grid's own
  // CalcDrawInfo placing the mouse's cell); the rectangle itself, which
  // walks the cells before it, is taken only when a hint shows.
  OnScreen = OnScreen && CellRectIsOwn();
  TRect cellRect;
  if (!OnScreen) cellRect = CellRect(ACol, ARow);
  const Integer cellWidth = OnScreen ? ColWidths(ACol) : cellRect.Right - cellRect.Left;
  const Integer cellHeight = OnScreen ? DefaultRowHeight() : cellRect.Bottom - cellRect.Top;
  TCanvas* c = Canvas();
  c->Font()->Assign(ACol < TCustomGrid::FixedCols() ? FTitleFont : Font());
  DoCalcCellColorsDetect(field, TGridDrawState{}, false, c->Font(), c->Brush());
  UINT format = DT_NOPREFIX;
  if (FOptions.Contains(QO::dgWordWrap)) format |= DT_WORDBREAK | DT_EDITCONTROL;
  if (text.find(u'\t') != String::npos) format |= DT_EXPANDTABS;
  const TRect fit = HintFitSize(c, text, std::max(0, cellWidth - 4), format);
  if (fit.Bottom - fit.Top <= cellHeight && fit.Right - fit.Left < cellWidth - 1) return;

  if (OnScreen) cellRect = CellRect(ACol, ARow);
  CreateHintWindow(field);
  HintWindow->Canvas()->Font()->Assign(c->Font());
  HintTimer = new TTimer(this);
  HintTimer->SetInterval(kHintTick);
  HintTimer->SetOnTimer(TNotifyEvent(this, &TqxCustomDBGrid::HintTimerTick));
  HintTimer->SetEnabled(true);

  HintWindow->Alignment = FieldMappedText ? TAlignment::taLeftJustify : field->Alignment();
  bool wordWrap = true, doDefault = true;
  Integer maxHeight = cellHeight - 2, maxWidth = Screen->Width();
  const Integer defaultMaxHeight = maxHeight;
  HintWindow->SetCaption(text);
  DoCreateHintWindow(HintWindow, field, cellRect, wordWrap, maxWidth, maxHeight, doDefault);
  if (!HintWindow) return;  // a handler freed it
  text = HintWindow->Caption();
  HintWindow->WordWrap = wordWrap;
  maxWidth = std::max(cellWidth - 4, maxWidth);
  if (!doDefault) return;

  TRect r = cellRect;
  r.Bottom -= 2;
  const TRect measured =
      MeasureText(HintWindow->Canvas(), text, TRect{0, 0, maxWidth, maxHeight}, wordWrap ? DT_WORDBREAK : 0);
  const Integer unclampedWidth = measured.Right - measured.Left;
  const Integer width = std::min(measured.Right, maxWidth) - measured.Left;
  const Integer height = std::min(measured.Bottom, maxHeight) - measured.Top;
  if (maxHeight != defaultMaxHeight) r.Bottom = std::max(r.Bottom, r.Top + height);
  if (HintWindow->Alignment != TAlignment::taLeftJustify) {
    r.Left = r.Right - width - 8;
  } else if (maxWidth >= r.Left + width + 8) {
    r.Right = r.Left + width + 8;
  } else if (maxWidth != 0) {
    if (Screen->Width() < r.Left + width + 8) r.Left = r.Right - width - 8;
    else r.Right = r.Left + unclampedWidth + 8;
  }
  const TPoint topLeft = ClientToScreen(TPoint{r.Left, r.Top - 1});
  const TPoint bottomRight = ClientToScreen(TPoint{r.Right, r.Bottom - 1});
  HintWindow->ActivateHint(TRect{topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y}, text);
}

void TqxCustomDBGrid::NoteOwnVirtuals() { gOwnTable.Note(this); }

bool TqxCustomDBGrid::CellRectIsOwn() const {
  return gOwnTable.OverridesNone(
      this, {fw::vtables::Slot(&TqxCustomDBGrid::CellRect), fw::vtables::Slot(&TqxCustomDBGrid::CalcDrawInfo)});
}

TRect TqxCustomDBGrid::HintFitSize(TCanvas* Canvas, const String& Text, Integer Width, UINT Format) {
  constexpr std::size_t kMaxSizes = 4096;
  THintFitSizes& cache = FHintFitSizes;
  const LOGFONTW f = Canvas->Font()->LogFont();
  // Each number as two UTF-16 units, then the face name.
  String& style = cache.Style;
  style.clear();
  for (const LONG v :
       {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight, LONG{f.lfItalic}, LONG{f.lfUnderline},
        LONG{f.lfStrikeOut}, LONG{f.lfCharSet}, LONG{f.lfOutPrecision}, LONG{f.lfClipPrecision}, LONG{f.lfQuality},
        LONG{f.lfPitchAndFamily}, LONG{Width}, static_cast<LONG>(Format)}) {
    const auto bits = static_cast<std::uint32_t>(v);
    style += static_cast<Char>(bits & 0xFFFF);
    style += static_cast<Char>(bits >> 16);
  }
  for (std::size_t i = 0; i < LF_FACESIZE && f.lfFaceName[i]; ++i) style += static_cast<Char>(f.lfFaceName[i]);
  const auto sizesOfStyle = [&cache, &style] {
    if (!cache.Last || cache.LastStyle != style) {
      cache.Last = &cache.ByStyle[style];
      cache.LastStyle = style;
    }
    return cache.Last;
  };
  auto* sizes = sizesOfStyle();
  if (const auto found = sizes->find(Text); found != sizes->end()) return found->second;
  if (cache.Count >= kMaxSizes) {
    cache.clear();
    sizes = sizesOfStyle();
  }
  const TRect size = MeasureText(Canvas, Text, TRect{0, 0, Width, 0}, Format);
  sizes->emplace(Text, size);
  ++cache.Count;
  return size;
}

void TqxCustomDBGrid::HintTimerTick(TObject*) {
  if (!HintWindow) return;
  POINT screen{};
  GetCursorPos(&screen);
  const TPoint p = ScreenToClient(screen);
  TRect r = CellRect(lastMouseX, lastMouseY);
  r = TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1};
  const TRect client{0, 0, ClientWidth(), ClientHeight()};
  const auto inside = [&p](const TRect& R) { return p.X >= R.Left && p.X < R.Right && p.Y >= R.Top && p.Y < R.Bottom; };
  if (inside(r) && inside(client)) {
    ++HintTimerCount;
    if (HintTimerCount >= std::max<Integer>(Application->HintHidePause() / static_cast<Integer>(kHintTick), 16))
      FreeHintWindow();
    return;
  }
  FreeHintWindow();
  lastMouseX = 0;
  lastMouseY = 0;
}
