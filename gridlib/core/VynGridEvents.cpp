// TVynStringGrid: the event-dispatch virtuals (the grid's default answer,
// then the event, with the argument order of each event type).
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/SysUtils.h"

void TVynStringGrid::GetCellPrintColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush,
                                       TFont* AFont) {
  // OnGetCellPrintColor takes the row before the column, the reverse of this method's order. The
  // grid sets nothing itself, so the brush and font reach the handler as the caller prepared them.
  if (OnGetCellPrintColor) OnGetCellPrintColor(this, ARow, ACol, AState, ABrush, AFont);
}

// The grid adds no print border of its own. The handler gets the row before the column and may
// change the pen and the border set in place.
void TVynStringGrid::GetCellPrintBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders) {
  if (OnGetCellPrintBorder) OnGetCellPrintBorder(this, ARow, ACol, APen, Borders);
}

// The sort style, prefix and suffix keep the caller's values unless the handler writes them.
void TVynStringGrid::GetFormat(Integer ACol, TSortStyle& AStyle, String& aPrefix, String& aSuffix) {
  if (OnGetFormat) OnGetFormat(this, ACol, AStyle, aPrefix, aSuffix);
}

// This asks the same OnGetEditorType event as GetCellEditor, with the column before the row.
// HasSpinEdit reaches the editor type through this method, and HasComboBox through GetCellEditor.
void TVynStringGrid::GetCellEditorForSpin(Integer ACol, Integer ARow, TEditorType& AEditor) {
  if (OnGetEditorType) OnGetEditorType(this, ACol, ARow, AEditor);
}

void TVynStringGrid::GetCellEditor(Integer ACol, Integer ARow, TEditorType& AEditor) {
  if (OnGetEditorType) OnGetEditorType(this, ACol, ARow, AEditor);
}

void TVynStringGrid::SearchFooterAction(const String& Value, Integer ACol, Integer ARow, TSearchAction SearchAction) {
  if (OnSearchFooterAction) OnSearchFooterAction(this, Value, ACol, ARow, SearchAction);
}

// CanClickCell ends here with the base cell of a merged area. So a handler can still allow or
// forbid a click, whatever the cell's read-only setting decided.
void TVynStringGrid::CanEditCell(Integer ACol, Integer ARow, bool& CanEdit) {
  if (OnCanEditCell) OnCanEditCell(this, ARow, ACol, CanEdit);
}

void TVynStringGrid::IsPasswordCell(Integer ACol, Integer ARow, bool& IsPassword) {
  if (OnIsPasswordCell) OnIsPasswordCell(this, ARow, ACol, IsPassword);
}

// Unlike the colour and edit-permission events, word wrap is asked with the column before the row.
void TVynStringGrid::GetCellWordWrap(Integer ACol, Integer ARow, bool& AWordWrap) {
  if (OnGetWordWrap) OnGetWordWrap(this, ACol, ARow, AWordWrap);
}

void TVynStringGrid::FilterDone() {
  if (OnFilterDone) OnFilterDone(this);
}

// These notification and spare hooks do nothing in this class.
void TVynStringGrid::ExportNotification(TGridExportState, Integer) {}
void TVynStringGrid::ImportNotification(TGridImportState, Integer) {}
void TVynStringGrid::EditorTextPosChanged(const String&, Integer) {}
void TVynStringGrid::SpareHookA(TObject*) {}
void TVynStringGrid::SpareHookB(TObject*) {}

// Both hint events can run. The plain one fills Hint first, and then a non-empty wide hint
// replaces it in encoded form. An empty wide hint leaves the plain text.
void TVynStringGrid::GridHint(Integer ACol, Integer ARow, String& Hint, WideString& WideHint) {
  if (OnGridHint) OnGridHint(this, ARow, ACol, Hint);
  if (OnGridWideHint) {
    OnGridWideHint(this, ARow, ACol, WideHint);
    if (!WideHint.empty()) Hint = EncodeUnicodeText(WideHint);
  }
}

void TVynStringGrid::GetCellColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont) {
  // With ActiveCellShow, the header cells of the current cell take the active font and colour.
  // These are the cell in the last fixed column of the current row and the cell in the last fixed
  // row above the current column. The column test uses the displayed index d. Example: with
  // FixedCols 1 and Row 5, the cell at d 0, row 5 is highlighted.
  if (ActiveCellShow()) {
    const Integer d = DisplColIndex(ACol);
    if ((ARow == Row() && d == FixedCols() - 1 && FixedCols() > 0) ||
        (d == Col() && ARow == FixedRows() - 1 && FixedRows() > 0)) {
      AFont->Assign(St().FActiveCellFont);
      ABrush->SetColor(ActiveCellColor());
    }
  }
  // Only cells with a property record get per-cell styling. The brush colour applies only to the
  // listed plain cell types. Font colour, style, size and name apply to any type, each only when
  // set (clNone, empty style, size 0 or empty name mean unset).
  if (TCellProperties* p = CellRecord(ACol, ARow)) {
    const TCellType t = GetCellType(ACol, ARow);
    const bool plain = t == TCellType::ctIcon || t == TCellType::ctNone || t == TCellType::ctImageList ||
                       t == TCellType::ctEmpty || t == TCellType::ctImages || t == TCellType::ctComment;
    if (plain && p->BrushColor() != clNone) ABrush->SetColor(p->BrushColor());
    if (p->FontColor() != clNone) AFont->SetColor(p->FontColor());
    if (!p->FontStyle().Empty()) AFont->SetStyle(p->FontStyle());
    if (p->FontSize() != 0) AFont->SetSize(p->FontSize());
    if (!p->FontName().empty()) AFont->SetName(p->FontName());
  }
  // The event runs last, so its settings override both the active-cell and the per-cell styling.
  if (OnGetCellColor) OnGetCellColor(this, ARow, ACol, AState, ABrush, AFont);
}

void TVynStringGrid::GetCellBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders) {
  // Group header rows get a bottom line and summary rows a top line, column 0 excepted. For a row
  // that is both, the summary settings come second and replace the header's.
  if (St().FGrouping->HeaderUnderline() && IsNode(ARow) && ACol > 0) {
    Borders = TCellBorders{TCellBorder::cbBottom};
    APen->SetColor(St().FGrouping->HeaderLineColor());
    APen->SetWidth(St().FGrouping->HeaderLineWidth());
  }
  if (St().FGrouping->SummaryLine() && IsSummary(ARow) && ACol > 0) {
    Borders = TCellBorders{TCellBorder::cbTop};
    APen->SetColor(St().FGrouping->SummaryLineColor());
    APen->SetWidth(St().FGrouping->SummaryLineWidth());
  }
  if (OnGetCellBorder) OnGetCellBorder(this, ARow, ACol, APen, Borders);
}

void TVynStringGrid::GetCellAlignmentEvent(Integer ACol, Integer ARow, TAlignment& HAlign, TVAlignment& VAlign) {
  // With HotmailRowSelect, column 0 is centred before the event, which may still change it.
  if (ACol == 0 && St().FMouseActions->HotmailRowSelect()) HAlign = TAlignment::taCenter;
  if (OnGetAlignment) OnGetAlignment(this, ARow, ACol, HAlign, VAlign);
}

void TVynStringGrid::IsFixedCellEvent(Integer ACol, Integer ARow, bool& IsFixedCell) {
  // A cell the caller already marked fixed stays fixed, and the event is not asked.
  if (IsFixedCell) return;
  // Example: with FixedRowAlways, FFixedRowsMin 1 and RowCount 1, rows 0 and 1 count as fixed,
  // because the row test uses <= while the column test uses <.
  IsFixedCell = (FixedRowAlways() && ARow <= St().FFixedRowsMin && RowCount() == St().FFixedRowsMin) ||
                (FixedColAlways() && ACol < St().FFixedColsMin && ColCount() == St().FFixedColsMin) ||
                ACol < FixedCols() || ARow < FixedRows();
  // The event can only turn a non-fixed cell into a fixed one.
  if (!IsFixedCell && OnIsFixedCell) OnIsFixedCell(this, ARow, ACol, IsFixedCell);
}

void TVynStringGrid::CanClickCell(Integer ACol, Integer ARow, bool& Allow) {
  // Read-only and editing rules come from the merged area's base cell, not the clicked cell.
  const TPoint b = BaseCell(ACol, ARow);
  // A caller's false is kept. Otherwise a read-only cell forbids the click, and so does a grid
  // with neither goEditing nor RangeSelectAndEdit. Without a cell record, Allow passes to
  // CanEditCell unchanged.
  if (TCellProperties* p = CellRecord(b.X, b.Y); p && Allow) {
    Allow = !p->ReadOnly();
    if (!Options().Contains(goEditing) && !St().FMouseActions->RangeSelectAndEdit()) Allow = false;
  }
  CanEditCell(b.X, b.Y, Allow);
}

bool TVynStringGrid::HasComboBox(Integer ACol, Integer ARow) {
  bool result = false;
  // An assigned OnHasComboBox decides alone, starting from false, and DropDownAlwaysVisible is not
  // consulted.
  if (OnHasComboBox) {
    OnHasComboBox(this, ACol, ARow, result);
    return result;
  }
  // Otherwise the drop-down button shows only when DropDownAlwaysVisible is set and the cell's
  // editor is one of the four combo kinds. The editor starts from DefaultEditor and passes through
  // GetCellEditor.
  if (St().FControlLook->DropDownAlwaysVisible()) {
    TEditorType e = DefaultEditor();
    GetCellEditor(ACol, ARow, e);
    result = e == TEditorType::edComboEdit || e == TEditorType::edComboList || e == TEditorType::edUniComboEdit ||
             e == TEditorType::edUniComboList;
  }
  return result;
}

bool TVynStringGrid::HasSpinEdit(Integer ACol, Integer ARow) {
  // Fixed cells never show spin buttons, not even through the event.
  if (ACol < FixedCols() || ARow < FixedRows()) return false;
  bool result = false;
  if (OnHasSpinEdit) {
    OnHasSpinEdit(this, ACol, ARow, result);
    return result;
  }
  // The rule matches HasComboBox: the event decides alone if assigned, else the four spin kinds
  // count when SpinButtonsAlwaysVisible is set.
  if (St().FControlLook->SpinButtonsAlwaysVisible()) {
    TEditorType e = DefaultEditor();
    GetCellEditorForSpin(ACol, ARow, e);
    result = e == TEditorType::edSpinEdit || e == TEditorType::edFloatSpinEdit || e == TEditorType::edTimeSpinEdit ||
             e == TEditorType::edDateSpinEdit;
  }
  return result;
}

void TVynStringGrid::GetCheckTrue(Integer ACol, Integer ARow, String& Value) {
  // The grid-wide text is a default that the handler may replace per cell; GetCheckFalse does the
  // same for the unchecked text.
  Value = CheckTrue();
  if (OnGetCheckTrue) OnGetCheckTrue(this, ACol, ARow, Value);
}

void TVynStringGrid::GetCheckFalse(Integer ACol, Integer ARow, String& Value) {
  Value = CheckFalse();
  if (OnGetCheckFalse) OnGetCheckFalse(this, ACol, ARow, Value);
}

bool TVynStringGrid::GetColumnFilterList(Integer Column) {
  // The shared list is cleared on every call, so the handler sees either the automatic values or
  // an empty list.
  St().FFilterList->Clear();
  if (FilterDropDownAuto() && Column >= FixedCols()) {
    // Filling while sorted keeps the values in order. Sorting is switched off before the clear
    // entry is inserted, so that entry stays at index 0.
    St().FFilterList->SetSorted(true);
    for (Integer r = FixedRows(); r < AllRowCount(); ++r) {
      const String s = Trim(GetAllCell(Column, r));
      // Every row from FixedRows up to AllRowCount is read, empty cells included. A value
      // containing a space goes in as a name=value pair with a quoted value, e.g. New York becomes
      // New York="New York".
      if (s.find(u' ') != String::npos) St().FFilterList->Add(s + u"=\"" + s + u"\"");
      else St().FFilterList->Add(s);
    }
    St().FFilterList->SetSorted(false);
    if (!FilterDropDownClear().empty()) St().FFilterList->Insert(0, FilterDropDownClear());
  }
  if (OnGetColumnFilter) OnGetColumnFilter(this, Column, St().FFilterList);
  // This is true when the list has any entry, even if the only entry is the clear entry.
  return St().FFilterList->Count() > 0;
}

void TVynStringGrid::SelectionChanged(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom) {
  // In these three looks, each cell of Selection() is repainted. The passed bounds go only to the
  // event.
  if (Look() == TGridLook::glVista || Look() == TGridLook::glWin7 || Look() == TGridLook::glOffice2007) {
    const TGridRect s = Selection();
    for (Integer r = s.Top; r <= s.Bottom; ++r)
      for (Integer c = s.Left; c <= s.Right; ++c) RepaintCell(c, r);
  }
  if (OnSelectionChanged) OnSelectionChanged(this, ALeft, ATop, ARight, ABottom);
}
