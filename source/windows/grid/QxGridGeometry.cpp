// TqxCustomDBGrid: where things are (cells, title bands, groups, the
// footer, the client area), hit tests, the alternating-row rule and the
// active row's background, the current cell's embedded control, and the
// public column operations.
#include <algorithm>

#include "platform/core/SysUtils.h"
#include "source/windows/foundation/QxIndexes.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "source/windows/grid/qxbitmap.h"

using QO = TqxDBGridOption;

// ---- Rectangles -------------------------------------------------------------------------------

TRect TqxCustomDBGrid::CellRect(Integer ACol, Integer ARow) {
  TRect r = TCustomGrid::CellRect(ACol, ARow);
  if (r.Left == 0 && r.Top == 0 && r.Right == 0 && r.Bottom == 0) return r;
  r.Right = r.Left + ColWidths(ACol);
  // Only data rows (GridToDataRow not negative) are forced to the default row height; title rows
  // and other fixed rows keep the height the base grid gave them.
  if (GridToDataRow(ARow) >= 0) r.Bottom = r.Top + DefaultRowHeight();
  return r;
}

void TqxCustomDBGrid::CalcDrawInfo(TGridDrawInfo& DrawInfo) { TCustomGrid::CalcDrawInfo(DrawInfo); }

Integer TqxCustomDBGrid::GetDataRowsBottom(const TGridDrawInfo& DrawInfo) {
  // The x column does not matter here: the bottom edge of the last fully visible row, plus one,
  // marks where the data rows end.
  return TCustomGrid::CellRect(LeftCol(), DrawInfo.Vert.LastFullVisibleCell).Bottom + 1;
}

Integer TqxCustomDBGrid::GetTitleLineHeight() {
  // Leaves the paint canvas on the title font, so text measured afterwards uses that font until
  // something reassigns it; the result is the height of "W" plus a 2 px margin.
  FPaintCanvas->Font()->Assign(FTitleFont);
  return FPaintCanvas->TextHeight(u"W") + 2;
}

TRect TqxCustomDBGrid::TitleCellRect(Integer ACol, Integer ARow, bool EntireTitle) {
  TRect r = CellRect(ACol, ARow);
  // With the search row shown, one title line is cut off the bottom, so the rectangle covers only
  // the caption part of the band.
  if (FShowSearchRow) r.Bottom -= GetTitleLineHeight();
  r.Right = r.Left + ColWidths(ACol);
  if (GridToDataColumn(ACol) >= 0 && !EntireTitle) {
    const String name = FieldName(ACol);
    // A grouped column's caption takes the lower half and the group name takes the upper half. Top
    // becomes half the band's height: for a band from 0 to 40 that is 20. EntireTitle keeps the
    // whole band.
    if (!name.empty() && !ColumnByName(name)->GroupName().empty()) r.Top = (r.Bottom - r.Top) / 2;
  }
  return r;
}

TRect TqxCustomDBGrid::SearchCellRect(Integer ACol, Integer ARow) {
  // The search strip runs from the bottom of the full title down to the bottom of the full cell;
  // without a search row the title rectangle is returned unchanged.
  TRect r = TitleCellRect(ACol, ARow, true);
  if (FShowSearchRow) {
    r.Top = r.Bottom;
    r.Bottom = CellRect(ACol, ARow).Bottom;
  }
  return r;
}

TRect TqxCustomDBGrid::GroupNameCellRect(Integer ACol, Integer, Integer& StartCol, Integer& EndCol,
                                         bool VisibleOnly) {
  TRect r = CellRect(ACol, 0);
  if (FShowSearchRow) r.Bottom -= GetTitleLineHeight();
  // Ungrouped and non-data columns report themselves as a one-column span and get the whole title
  // band, not its upper half.
  StartCol = EndCol = ACol;
  if (GridToDataColumn(ACol) < 0) return r;
  const String group = ColumnByName(FieldName(ACol))->GroupName();
  if (group.empty()) return r;
  Integer first = FIndicatorOffset, last = ColCount() - 1;
  if (VisibleOnly) {
    first = LeftCol();
    // VisibleOnly limits the scan to the shown columns, including the one just past the last full
    // column (LeftCol plus VisibleColCount).
    last = std::min(ColCount() - 1, LeftCol() + VisibleColCount());
  }
  auto groupOf = [this](Integer c) { return ColumnByName(FieldName(c))->GroupName(); };
  // Each scan stops at the first neighbour with a different group name, so only an unbroken run of
  // adjacent columns counts as one group.
  for (Integer c = ACol - 1; c >= first && groupOf(c) == group; --c) StartCol = c;
  for (Integer c = ACol + 1; c <= last && groupOf(c) == group; ++c) EndCol = c;
  // w is the width of a vertical grid line, added after each column so spans include the lines
  // between them.
  const Integer w = FOptions.Contains(QO::dgColLines) ? 1 : 0;
  Integer left = 0, right = 0;
  if (StartCol < LeftCol()) {
    right = left = TCustomGrid::CellRect(LeftCol(), 0).Left;
    for (Integer c = TCustomGrid::FixedCols() - 1; c >= StartCol; --c) left -= ColWidths(c) + w;
    for (Integer c = LeftCol(); c <= EndCol; ++c) right += ColWidths(c) + w;
  } else {
    left = TCustomGrid::CellRect(StartCol, 0).Left;
    right = left - w;
    // right starts one line width short of left, so the last column's trailing line is excluded.
    // For left 100, widths 50 and 60, and w 1, this gives 99 + 51 + 61 = 211.
    for (Integer c = StartCol; c <= EndCol; ++c) right += ColWidths(c) + w;
  }
  // The group name takes the upper half of the title band (minus any search line), spanning
  // StartCol to EndCol.
  return TRect{left, r.Top, right, r.Top + (r.Bottom - r.Top) / 2};
}

TRect TqxCustomDBGrid::DragTitleCellRect(Integer ACol, Integer, Integer Y) {
  if (!FOptions.Contains(QO::dgTitles)) return TRect{};
  TRect r = CellRect(ACol, 0);
  if (GridToDataColumn(ACol) < 0) return r;
  if (FShowSearchRow) r.Bottom -= GetTitleLineHeight();
  const String name = FieldName(ACol);
  if (FDataLink->GetField(GridToDataColumn(ACol)) && !ColumnByName(name)->GroupName().empty()) {
    // For a grouped column, a press in the upper half drags the whole group: its span, stretched
    // down to the title's bottom. A press in the lower half drags only this column's caption half.
    if (Y < r.Top + (r.Bottom - r.Top) / 2) {
      Integer s = 0, e = 0;
      r = GroupNameCellRect(ACol, 0, s, e, false);
      r.Bottom = CellRect(ACol, 0).Bottom;
      if (FShowSearchRow) r.Bottom -= FPaintCanvas->TextHeight(u"W");
    } else {
      r.Top = (r.Bottom - r.Top) / 2;
    }
  }
  return r;
}

// ---- Footer and client area ---------------------------------------------------------------------

TRect TqxCustomDBGrid::ClientRect() {
  TRect r = TCustomGrid::ClientRect();
  // With the footer hidden, or before a paint canvas exists, the base client area is used as is.
  if (!FOptions.Contains(QO::dgShowFooter) || !FPaintCanvas) return r;
  if (FFooterHeight != 0) {
    r.Bottom -= FFooterHeight;
  } else {
    TFont* f = FPaintCanvas->Font();
    const Integer saved = f->Size();
    // Measures with the grid's own font size and then puts the canvas size back, so later title or
    // cell painting is not affected.
    f->SetSize(Font()->Size());
    r.Bottom -= FPaintCanvas->TextHeight(u"W") + 6;
    f->SetSize(saved);
  }
  if (FOptions.Contains(QO::dgFooter3DCells)) r.Bottom -= 2;
  return r;
}

TRect TqxCustomDBGrid::GetFooterRect() {
  TRect r;
  r.Left = 0;
  r.Right = ClientWidth();
  // With the footer off, the rectangle is placed just below the client height, out of view.
  r.Top = FOptions.Contains(QO::dgShowFooter) ? ClientRect().Bottom : ClientHeight() + 3;
  r.Bottom = FFooterHeight != 0 ? r.Top + FFooterHeight - 1 : r.Top + FPaintCanvas->TextHeight(u"W") + 6;
  if (FOptions.Contains(QO::dgFooter3DCells)) r.Bottom += 2;
  return r;
}

Integer TqxCustomDBGrid::GetEffectiveFooterHeight() {
  if (!FOptions.Contains(QO::dgShowFooter)) return 0;
  // The space the footer takes below the data: either the fixed height plus one, or "W" plus 8 px,
  // with 2 more for 3D cells.
  Integer h = FFooterHeight != 0 ? FFooterHeight + 1 : FPaintCanvas->TextHeight(u"W") + 8;
  if (FOptions.Contains(QO::dgFooter3DCells)) h += 2;
  return h;
}

// ---- Hit tests ---------------------------------------------------------------------------------------

Integer TqxCustomDBGrid::XIndicatorOffset() const { return FOptions.Contains(QO::dgIndicator) ? 1 : 0; }

bool TqxCustomDBGrid::HaveAnyRowLines() const {
  return FOptions.Contains(QO::dgRowLines) || !FOptions.Contains(QO::dgRowLinesDisableFixed);
}

TGridCoord TqxCustomDBGrid::MouseCoord(Integer X, Integer Y) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  auto find = [](const TGridAxisDrawInfo& axis, Integer n) -> Integer {
    Integer cell = 0, pos = 0;
    // Positions past the fixed boundary are counted from the first scrollable cell, starting at
    // the boundary. Fixed cells are skipped in that case, so scrolled-away cells never match.
    if (n >= axis.FixedBoundary) {
      cell = axis.FirstGridCell;
      pos = axis.FixedBoundary;
    }
    for (; cell < axis.GridCellCount; ++cell) {
      if (cell < axis.FixedCellCount && n >= axis.FixedBoundary) continue;
      pos += axis.GetExtent(cell) + axis.EffectiveLineWidth;
      if (pos > n) return cell;
      if (pos > axis.GridExtent + axis.EffectiveLineWidth) break;
    }
    return -1;
  };
  TGridCoord c;
  // Right-to-left layouts measure X from the right edge.
  c.X = find(info.Horz, UseRightToLeftAlignment() ? ClientWidth() - X : X);
  c.Y = find(info.Vert, Y);
  // A miss on either axis makes the whole coordinate (-1, -1).
  if (c.X == -1) c.Y = -1;
  else if (c.Y == -1) c.X = -1;
  return c;
}

void TqxCustomDBGrid::ComputeSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                                         Integer& SizingOfs, TGridDrawInfo& FixedInfo) {
  State = gsNormal;
  // Probes 5 px back from the pointer, toward the column whose right border could be dragged.
  const TGridCoord p = MouseCoord(UseRightToLeftAlignment() ? X + 5 : X - 5, Y);
  if (FOptions.Contains(QO::dgTitles) && p.Y == 0 && p.X >= FIndicatorOffset) {
    Integer s = 0, e = 0;
    GroupNameCellRect(p.X, 0, s, e, false);
    // Inside a group's name band, borders between its columns are not sizing handles. Only the
    // group's last column (p.X equal to e) falls through, and State stays gsNormal.
    if (!ColumnByName(FieldName(p.X))->GroupName().empty() && s <= p.X && p.X < e &&
        Y < TitleCellRect(p.X, p.Y, false).Top)
      return;
  }
  // Under proportional resizing, the last column and the space beyond the columns cannot be sized
  // from the title rows.
  if (IsProportionalColResize() && p.Y < FTitleOffset && (p.X == ColCount() - 1 || p.X < 0)) return;
  TCustomGrid::ComputeSizingState(X, Y, State, Index, SizingPos, SizingOfs, FixedInfo);
}

void TqxCustomDBGrid::TopLeftMoved() {
  FreeHintWindow();
  CollapseChildGrid();
  TCustomGrid::TopLeftMoved();
  // The event fires before the handle check, so listeners hear of every scroll, even without a
  // window.
  if (OnLeftColChanged) OnLeftColChanged(this, LeftCol());
  if (!HandleAllocated()) return;
  const RECT titles{0, 0, Width(), RowHeights(0)};
  ::InvalidateRect(Handle(), &titles, FALSE);
  if (FOptions.Contains(QO::dgShowFooter)) {
    TRect footer = GetFooterRect();
    // One pixel is added so the footer's last line is repainted as well.
    footer.Bottom += 1;
    ::InvalidateRect(Handle(), &footer, FALSE);
  }
  TGridDrawInfo info;
  CalcDrawInfo(info);
  const Integer x = info.Horz.FullVisBoundary;
  // A one-pixel strip at the right edge of the fully visible columns is repainted.
  const RECT edge{x - 1, 0, x, Height()};
  ::InvalidateRect(Handle(), &edge, FALSE);
}

void TqxCustomDBGrid::CMMouseLeave(TMessage& Message) {
  ClearURLPaint();
  // Only a hovered title cell (row 0) needs its hot look removed; the whole title row is also
  // repainted when a group title was hovered.
  if (titleLastMouseX >= 0 && titleLastMouseY == 0 && HandleAllocated()) {
    InvalidateCell(titleLastMouseX, titleLastMouseY);
    if (MouseOverGroupTitle) InvalidateTitles();
  }
  // Resetting to -1 makes the next mouse move count as a fresh entry.
  titleLastMouseX = -1;
  titleLastMouseY = -1;
  InheritedMessage(Message);
}

// ---- Rows and colours ------------------------------------------------------------------------------

bool TqxCustomDBGrid::IsAlternatingRow(Integer DbRow) const { return ((DbRow % 2) != 0) != AlternatingEven; }

bool TqxCustomDBGrid::IsActiveRowAlternatingColor() {
  const Integer r = GridToDataRow(Row());
  // The title row and other non-data rows never count as alternating.
  return r >= 0 && IsAlternatingRow(r);
}

void TqxCustomDBGrid::SetRowOffset(Integer Value) {
  // The flag flips only when the offset's parity changes: 2 to 5 flips it, while 2 to 4 leaves it.
  if ((Value % 2 != 0) != (FRowOffset % 2 != 0)) AlternatingEven = !AlternatingEven;
  FRowOffset = Value;
}

TColor TqxCustomDBGrid::GetHighlightColor() const {
  const TColor c = FPaintOptions->ActiveRecordColor();
  return c != clNone ? c : clHighlight;
}

void TqxCustomDBGrid::PaintActiveRowBackground(TCanvas* ACanvas, const TRect& ARect) {
  // The source rectangle is the current cell's place, sized like ARect, so copied bitmap patterns
  // line up with the cell's position in the grid.
  TRect s = CellRect(Col(), Row());
  s.Right = s.Left + ARect.Width();
  s.Bottom = s.Top + ARect.Height();
  const TqxAlternatingRowRegions regions = FPaintOptions->AlternatingRowRegions();
  const bool fixedColumn = Col() < TCustomGrid::FixedCols();
  // The alternating colour applies only if it is set, the active row is an alternating row, and
  // the region option covers the kind of column (fixed or data) holding the current cell.
  const bool alternating =
      FPaintOptions->AlternatingRowColor() != clNone && IsActiveRowAlternatingColor() &&
      ((fixedColumn && regions.Contains(TqxAlternatingRowRegion::arrFixedColumns)) ||
       (!fixedColumn && regions.Contains(TqxAlternatingRowRegion::arrDataColumns)));
  if (alternating) {
    if (FPaintOptions->AlternatingColorBitmap) {
      ACanvas->CopyRect(ARect, FPaintOptions->AlternatingColorBitmap->Canvas(), s);
    } else {
      ACanvas->Brush()->SetColor(FPaintOptions->AlternatingRowColor());
      ACanvas->FillRect(ARect);
    }
    return;
  }
  if (FPaintOptions->HaveBackgroundForDataCells()) {
    ACanvas->CopyRect(ARect, FPaintOptions->OrigBitmap->Canvas(), s);
    return;
  }
  // The last fallback is the active-record colour, or else the grid colour.
  const TColor active = FPaintOptions->ActiveRecordColor();
  ACanvas->Brush()->SetColor(active != clNone ? active : Color());
  ACanvas->FillRect(ARect);
}

// ---- The current cell's embedded control ---------------------------------------------------------------

bool TqxCustomDBGrid::ShouldShowCustomControls() {
  if (FEditControlOptions.Contains(TqxEditControlOption::ecoDisableCustomControls)) return false;
  // In a grid that cannot be edited, controls show only when AlwaysShowControls is set or the
  // current column's cache item always paints.
  if (!CanEditGrid() && !AlwaysShowControls) {
    TqxCacheColInfoItem* item = CacheItem(Col());
    if (!item || !item->AlwaysPaints) return false;
  }
  return !ComponentState().Contains(TComponentStateItem::csDesigning) && !FOptions.Contains(QO::dgRowSelect);
}

void TqxCustomDBGrid::UpdateCustomEdit() {
  TWinControl* control = nullptr;
  if (!IsCustomEditCell(Col(), Row(), control) || !control || !ShouldShowCustomControls()) return;
  // The control is recorded as current even when it is not then positioned (at design time or when
  // parented elsewhere).
  CurrentCustomEdit = control;
  if (ComponentState().Contains(TComponentStateItem::csDesigning) || control->Parent() != this) return;
  TRect r = CellRect(Col(), Row());
  const Integer bottom = r.Bottom;
  // Nothing is done when the control already sits on the cell's top, left and right edges.
  if (control->Top() == r.Top && control->Left() == r.Left && control->Left() + control->Width() == r.Right) return;
  // Columns with sizing disabled let the control keep its own size, enlarging the rectangle. When
  // that would run past the parent's client height, the rectangle is moved up so its bottom meets
  // the cell's bottom.
  if (Columns(SelectedIndex())->DisableSizing()) {
    if (control->Width() > r.Width()) r.Right = r.Left + control->Width();
    if (control->Height() > r.Height()) r.Bottom = r.Top + control->Height();
    if (Parent() && r.Top + control->Height() > Parent()->ClientHeight()) {
      r.Top = bottom - control->Height();
      r.Bottom = bottom;
    }
  }
  if (FPaintCanvas->CanvasOrientation() == TCanvasOrientation::coRightToLeft) {
    const Integer left = r.Left;
    // On a right-to-left canvas the horizontal bounds are mirrored against the client width.
    r.Right = ClientWidth() - left;
    r.Left = left + 1;
  }
  control->SetBoundsRect(r);
}

void TqxCustomDBGrid::ShowEditorUnlessReadOnly() {
  // With this option set, read-only columns never open the editor.
  if (FEditControlOptions.Contains(TqxEditControlOption::ecoDisableEditorIfReadOnly) &&
      Columns(Col() - FIndicatorOffset)->ReadOnly())
    return;
  ShowEditor();
}

bool TqxCustomDBGrid::CanEditGrid() { return FOptions.Contains(QO::dgEditing) && !FReadOnly; }

bool TqxCustomDBGrid::InsetsCustomControl(TWinControl*) const { return false; }

bool TqxCustomDBGrid::IsSelectionCheckBoxColumn(Integer ACol) {
  String on, off;
  if (!IsCheckBox(ACol, 1, on, off)) return false;
  TField* f = FDataLink->GetField(GridToDataColumn(ACol));
  // A selection checkbox column is a checkbox column bound to a calculated field named "selected",
  // in any letter case.
  return f && LowerCase(f->FieldName()) == u"selected" && f->FieldKind() == TFieldKind::fkCalculated;
}

// ---- Columns and data ---------------------------------------------------------------------------------

String TqxCustomDBGrid::FieldName(Integer ACol) const {
  const Integer d = GridToDataColumn(ACol);
  // Names come from the live fields when the link is active; otherwise from FSelected lines of the
  // form name, tab, width, tab, label.
  if (FDataLink->Active()) {
    TField* f = FDataLink->GetField(d);
    return f ? f->FieldName() : String();
  }
  // Appending a tab makes a line without any tab yield the whole line; indexes out of range yield
  // an empty name.
  if (d >= 0 && d < FSelected->Count()) return qxStrBeforeChar(FSelected->Strings(d) + u"\t", u'\t');
  return String();
}

void TqxCustomDBGrid::AddField(const String& AFieldName, Integer Position, bool Redraw) {
  TDataSet* ds = FDataLink->DataSet();
  if (FUseTFields) {
    // In TFields mode adding a field only makes it visible; Position and Redraw are not used.
    if (TField* f = ds ? ds->FindField(AFieldName) : nullptr) f->SetVisible(true);
    return;
  }
  for (Integer i = 0; i < FSelected->Count(); ++i)
    if (qxStrSameText(qxStrBeforeChar(FSelected->Strings(i) + u"\t", u'\t'), AFieldName)) return;
  TField* f = ds ? ds->FindField(AFieldName) : nullptr;
  const String line = f ? AFieldName + u"\t" + IntToStr(f->DisplayWidth()) + u"\t" + f->DisplayLabel()
                        : AFieldName + u"\t10\t" + AFieldName;
  if (Position < 0) FSelected->Add(line);
  else FSelected->Insert(std::min(Position, FSelected->Count()), line);
  if (Redraw) ApplySelected();
}

void TqxCustomDBGrid::RemoveField(const String& AFieldName, bool Redraw) {
  if (FUseTFields) {
    TDataSet* ds = FDataLink->DataSet();
    if (TField* f = ds ? ds->FindField(AFieldName) : nullptr) f->SetVisible(false);
    return;
  }
  for (Integer i = 0; i < FSelected->Count(); ++i)
    if (qxStrSameText(qxStrBeforeChar(FSelected->Strings(i) + u"\t", u'\t'), AFieldName)) {
      // Only the first matching line is removed; an unknown name leaves the list as it is.
      FSelected->Delete(i);
      break;
    }
  if (Redraw) ApplySelected();
}

void TqxCustomDBGrid::AutoSizeColumn(Integer ACol) {
  TDataSet* ds = FDataLink->DataSet();
  if (!ds || !FDataLink->Active()) return;
  TqxColumn* column = Columns(ACol - FIndicatorOffset);
  Integer widest = 0;
  const Integer saved = FDataLink->ActiveRecord();
  try {
    // Only buffered records up to the visible row count are measured. The active record is
    // restored afterwards, on the exception path too.
    for (Integer i = 0; i < VisibleRowCount() && i < FDataLink->RecordCount(); ++i) {
      FDataLink->SetActiveRecord(i);
      widest = std::max(widest, FPaintCanvas->TextWidth(ds->FieldByName(column->FieldName())->DisplayText()));
    }
  } catch (...) {
    FDataLink->SetActiveRecord(saved);
    throw;
  }
  FDataLink->SetActiveRecord(saved);
  widest += 4;
  // The width of "0" turns pixels into display characters; the minimum of 1 prevents a division by
  // zero. For example, 130 + 4 = 134 px at 7 px per "0" gives 19.
  const Integer zero = std::max(1, FPaintCanvas->TextWidth(u"0"));
  if (widest > ColWidths(ACol)) {
    // Growing is allowed only while both the current and the new width stay within half the grid's
    // width; shrinking always applies.
    if (ColWidths(ACol) <= Width() / 2 && widest <= Width() / 2) column->SetDisplayWidth(widest / zero);
  } else {
    column->SetDisplayWidth(widest / zero);
  }
}

void TqxCustomDBGrid::SizeLastColumn() {
  if (ComponentState().Contains(TComponentStateItem::csLoading) || !HandleAllocated()) return;
  // FUpdatingColWidths is raised around internal width changes and lowered on every path,
  // exceptions included.
  ++FUpdatingColWidths;
  try {
    SetColumnAttributes();
  } catch (...) {
    --FUpdatingColWidths;
    throw;
  }
  --FUpdatingColWidths;
  // t adds up the used width: room for the vertical scroll bar, the indicator, and the columns
  // from LeftCol up to the one before last.
  Integer t = FShowVertScrollBar ? GetSystemMetrics(SM_CXHTHUMB) + 5 : 0;
  if (FOptions.Contains(QO::dgIndicator)) t += ColWidths(0) + GridLineWidth();
  for (Integer c = LeftCol(); c <= ColCount() - 2; ++c) t += ColWidths(c) + GridLineWidth();
  if (t > Width()) return;
  t += ColWidths(ColCount() - 1) + GridLineWidth();
  // The last column absorbs the leftover width. With Width 600 and t 520, it grows by 80.
  if (Width() - t > 0) {
    ++FUpdatingColWidths;
    try {
      SetColWidths(ColCount() - 1, ColWidths(ColCount() - 1) + Width() - t);
    } catch (...) {
      --FUpdatingColWidths;
      throw;
    }
    --FUpdatingColWidths;
  }
}

void TqxCustomDBGrid::Sort(const String& AFieldName, bool Descending) {
  if (OnBeforeSort) {
    // doDefault starts false, so a handler must set it true for the built-in sort to run.
    bool doDefault = false;
    OnBeforeSort(this, AFieldName, Descending, doDefault);
    if (!doDefault) return;
  }
  TDataSet* ds = FDataLink->DataSet();
  if (!FDataLink->DataSource() || !ds) return;
  qxSortByField(ds, AFieldName, Descending,
                FTitleMenuAttributes->Options().Contains(TqxSortFilterOption::sfoCreateIndexes));
  if (OnAfterSort) OnAfterSort(this, AFieldName, Descending);
}

void TqxCustomDBGrid::GetURLLink(const String& Value, String& URLDisplayString, String& URLLinkAddress) {
  const std::vector<String> parts = qx::SplitItems(Value, u"#");
  URLDisplayString = qx::Item(parts, 0);
  URLLinkAddress = qx::Item(parts, 1);
  // Text without an address part uses the display text as the address: "a#b" gives a and b, while
  // "a" gives a twice.
  if (URLLinkAddress.empty()) URLLinkAddress = URLDisplayString;
}

namespace qxgrid {
namespace {
// A field's text in the buffered record Step rows away from the active one.
bool NeighbourText(TqxGridDataLink* Link, Integer Step, const String& AFieldName, String& AText) {
  AText.clear();
  const Integer active = Link->ActiveRecord();
  // Moving back needs a record before the active one, and moving forward needs one after it. The
  // check covers one step only, and a buffer edge returns false.
  const bool inside = Step < 0 ? active > 0 : active >= 0 && active < Link->RecordCount() - 1;
  TDataSet* ds = Link->DataSet();
  if (!inside || !Link->DataSource() || !ds || !ds->Active()) return false;
  // The active buffer record is moved only for the read and is restored afterwards, including when
  // the read throws.
  Link->SetActiveRecord(active + Step);
  bool found = false;
  try {
    if (TField* f = ds->FindField(AFieldName)) {
      AText = f->AsString();
      found = true;
    }
  } catch (...) {
    Link->SetActiveRecord(active);
    throw;
  }
  Link->SetActiveRecord(active);
  return found;
}
}  // namespace
}  // namespace qxgrid

bool TqxCustomDBGrid::GetPriorRecordText(const String& AFieldName, String& AText) {
  return qxgrid::NeighbourText(FDataLink, -1, AFieldName, AText);
}

bool TqxCustomDBGrid::GetNextRecordText(const String& AFieldName, String& AText) {
  return qxgrid::NeighbourText(FDataLink, 1, AFieldName, AText);
}

// ---- Small setters and hooks -----------------------------------------------------------------------------

void TqxCustomDBGrid::SetTitleButtons(bool Value) {
  if (Value == FTitleButtons) return;
  FTitleButtons = Value;
  Invalidate();
}

void TqxCustomDBGrid::SetShowSearchRow(bool Value) {
  // Sets the value and relays the grid out without checking whether it changed.
  FShowSearchRow = Value;
  LayoutModified();
}

void TqxCustomDBGrid::SetGroupFieldName(const String& Value) {
  if (Value == FGroupFieldName) return;
  FGroupFieldName = Value;
  Invalidate();
}

void TqxCustomDBGrid::SetUseTFields(bool Value) {
  if (Value == FUseTFields) return;
  FUseTFields = Value;
  // Proportional widths are reset before the relayout because IsProportionalColResize depends on
  // FUseTFields.
  ResetProportionalWidths();
  LayoutModified();
}

void TqxCustomDBGrid::SetIndicatorColor(TIndicatorColorType Value) {
  // Any value other than icYellow gives black.
  SetIndicatorIconColor(Value == TIndicatorColorType::icYellow ? clYellow : clBlack);
}

void TqxCustomDBGrid::RestoreRowHeights() {
  // Row heights return to the minimum percentage.
  FRowHeightPercent = MinRowHeightPercent;
  LayoutModified();
}

bool TqxCustomDBGrid::IsProportionalColResize() {
  return FOptions.Contains(QO::dgProportionalColResize) && !FUseTFields;
}

void TqxCustomDBGrid::ResetTitleClick() {
  TitleClickGroupTitle = false;
  // A value of -1 marks that no title cell holds a click.
  TitleClickColumn = -1;
  TitleClickRow = -1;
}

void TqxCustomDBGrid::SelectRecord() {}
void TqxCustomDBGrid::UnselectRecord() {}
void TqxCustomDBGrid::UnselectAll() {}
void TqxCustomDBGrid::ApplySelected() {}

void TqxCustomDBGrid::GetChildren(TGetChildProc Proc, TComponent* Root) {
  // The indicator button is the only child reported, and only when it exists; Root is not used.
  if (FIndicatorButton) Proc(FIndicatorButton);
  (void)Root;
}
