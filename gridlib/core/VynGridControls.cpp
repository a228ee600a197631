// TVynStringGrid: the clickable in-cell controls (check boxes, radio groups,
// radio buttons, buttons) and the tests other parts of the grid ask.
#include <cmath>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"

namespace {

bool IsCheckBoxType(TCellType t) {
  // The four check-box kinds: as CheckState shows, ctCheckBox keeps its state in the record, the
  // data and virtual kinds keep it in the cell text, and ctRowCheckBox keeps it in the row
  // selection.
  return t == TCellType::ctCheckBox || t == TCellType::ctDataCheckBox || t == TCellType::ctVirtCheckBox ||
         t == TCellType::ctRowCheckBox;
}

// The kinds whose state is the cell text.
bool IsTextCheckBox(TCellType t) { return t == TCellType::ctDataCheckBox || t == TCellType::ctVirtCheckBox; }

}  // namespace

// ---- The tests ----------------------------------------------------------------------------------

bool TVynStringGrid::HasCellControl(Integer ACol, Integer ARow) {
  // The type is read at the cell that BaseCell returns, so every cell sharing that base gives the
  // same answer.
  const TPoint b = BaseCell(ACol, ARow);
  switch (GetCellType(b.X, b.Y)) {
    case TCellType::ctCheckBox:
    case TCellType::ctDataCheckBox:
    case TCellType::ctRadio:
    case TCellType::ctButton:
    case TCellType::ctVirtCheckBox:
    case TCellType::ctRowCheckBox:
    case TCellType::ctRadioButton: return true;
    default: return false;
  }
}

bool TVynStringGrid::IsDataControlCell(Integer ACol, Integer ARow) {
  const TPoint b = BaseCell(ACol, ARow);
  const TCellType t = GetCellType(b.X, b.Y);
  // ctDataImage counts as a data control here, while the plain ctCheckBox does not.
  return t == TCellType::ctDataCheckBox || t == TCellType::ctDataImage || t == TCellType::ctVirtCheckBox ||
         t == TCellType::ctRowCheckBox;
}

bool TVynStringGrid::HasCheckBox(Integer ACol, Integer ARow) {
  const TPoint b = BaseCell(ACol, ARow);
  return IsCheckBoxType(GetCellType(b.X, b.Y));
}

bool TVynStringGrid::HasDataCheckBox(Integer ACol, Integer ARow) {
  const TPoint b = BaseCell(ACol, ARow);
  const TCellType t = GetCellType(b.X, b.Y);
  // ctRowCheckBox counts too, although its state is the row selection rather than a text.
  return IsTextCheckBox(t) || t == TCellType::ctRowCheckBox;
}

// ---- Notifications --------------------------------------------------------------------------------

void TVynStringGrid::CheckBoxChange(Integer ACol, Integer ARow, bool State) {
  // This only notifies; callers have already changed the state before calling it.
  if (OnCheckBoxChange) OnCheckBoxChange(this, ACol, ARow, State);
}

bool TVynStringGrid::RatingChange(Integer ACol, Integer ARow, double& NewRate) {
  // Allow starts true, so without a handler every new rate is accepted; the handler can change
  // NewRate through the reference.
  bool allow = true;
  if (OnRatingChange) OnRatingChange(this, ACol, ARow, NewRate, allow);
  return allow;
}

void TVynStringGrid::ColorSelect(TObject*) {
  // The event fires only when the picker implements the interface, and it names the current cell,
  // not the picker's position.
  auto* picker = dynamic_cast<IGridColorDropDown*>(St().EditColorPicker);
  if (picker && OnColorSelect)
    OnColorSelect(this, Col(), Row(), picker->SelectedColor(), picker->GetSelectedColorText());
}

void TVynStringGrid::ImageSelect(TObject*) {
  auto* picker = dynamic_cast<IGridImageDropDown*>(St().EditImagePicker);
  if (picker && OnImageSelect) OnImageSelect(this, Col(), Row(), picker->ItemIndex());
}

// ---- Check boxes ----------------------------------------------------------------------------------

TCellVAlign TVynStringGrid::CheckBoxPlacement() const {
  switch (St().FVAlignment) {
    case vtaCenter: return vaCenter;
    case vtaBottom: return vaBottom;
    // vtaTop and any other value give vaTop.
    default: return vaTop;
  }
}

void TVynStringGrid::AddCheckBox(Integer ACol, Integer ARow, bool State, bool Data) {
  // The limit includes hidden columns and rows, so a cell in a hidden row can get a box; past the
  // limit Exception is thrown before any record is created.
  if (ACol >= ColCount() + NumHiddenColumns() || ARow >= RowCount() + NumHiddenRows()) throw Exception(u"Invalid cell");
  CreateCellGraphic(ACol, ARow)->SetCheckBox(State, Data, true, haBeforeText, CheckBoxPlacement());
  // Only a data box ties its state to the cell text.
  if (!Data) return;
  const String text = GetCellsDirect(ACol, ARow);
  // A cell that already holds one of the two keeps it.
  if (text != CheckTrue() && text != CheckFalse()) SetCell(ACol, ARow, State ? CheckTrue() : CheckFalse());
}

void TVynStringGrid::RemoveCheckBox(Integer ACol, Integer ARow) {
  TCellGraphic* g = SlotGraphic(ACol, ARow);
  // Only plain and data boxes are removed; virtual and row boxes and any other type are left as
  // they are.
  if (!g || (g->CellType() != TCellType::ctCheckBox && g->CellType() != TCellType::ctDataCheckBox)) return;
  RemoveCellGraphic(ACol, ARow);
  // ACol is a real column, but the repaint needs the displayed one.
  RepaintCell(RealToDisplayCol(ACol), ARow);
}

void TVynStringGrid::AddCheckBoxColumn(Integer ACol, bool DefaultState, bool DataCheckBox) {
  // With CheckAllCheck the fixed rows get boxes too, starting at row 0.
  const Integer first = St().FMouseActions->CheckAllCheck() ? 0 : FixedRows();
  for (Integer r = first; r < RowCount(); ++r) AddCheckBox(ACol, r, DefaultState, DataCheckBox);
}

void TVynStringGrid::RemoveCheckBoxColumn(Integer ACol) {
  const Integer first = St().FMouseActions->CheckAllCheck() ? 0 : FixedRows();
  // HasCheckBox is true for all four kinds, but RemoveCheckBox acts only on the plain and data
  // ones.
  for (Integer r = first; r < RowCount(); ++r)
    if (HasCheckBox(ACol, r)) RemoveCheckBox(ACol, r);
}

// The record of the cell in real row ARealRow, hidden rows included.
TCellGraphic* TVynStringGrid::RealRowGraphic(Integer ACol, Integer ARealRow) {
  // Negative indexes give no record.
  if (ACol < 0 || ARealRow < 0) return nullptr;
  if (NumHiddenRows() > 0) {
    // The registry is asked before the object is touched.
    if (TObject* o = GetAllObject(ACol, ARealRow); o && IsGridRecord(o))
      return DynCast<TCellGraphic>(static_cast<TCellProperties*>(o)->GraphicObject());
    // A hidden row whose object is not a grid record has no record to return.
    if (IsHiddenRow(ARealRow)) return nullptr;
    // A visible row is read at its displayed index, converted from the real one.
    return GetCellGraphic(ACol, RealToDisplayRow(ARealRow));
  }
  return GetCellGraphic(ACol, ARealRow);
}

bool TVynStringGrid::CheckState(TCellGraphic* G, Integer ACol, Integer ARealRow, bool& State) {
  if (!G) return false;
  const TCellType t = G->CellType();
  if (t == TCellType::ctCheckBox) {
    State = G->CellBoolean();
    return true;
  }
  if (IsTextCheckBox(t)) {
    String yes;
    // The check text may differ from cell to cell; only an exact match reads as checked, so any
    // other text, empty included, reads as unchecked.
    GetCheckTrue(ACol, ARealRow, yes);
    // With hidden rows the text is read by real row through GetAllCell.
    const String text = NumHiddenRows() > 0 ? GetAllCell(ACol, ARealRow) : GetCell(ACol, ARealRow);
    State = text == yes;
    return true;
  }
  // A row check box has a state only in column 0; in any other column it falls through to false.
  if (t == TCellType::ctRowCheckBox && ACol == 0) {
    State = GetRowSelect(ARealRow);
    return true;
  }
  // Any other type returns false and leaves State untouched.
  return false;
}

bool TVynStringGrid::GetCheckBoxState(Integer ACol, Integer ARow, bool& State) {
  // ARow is taken as a real row throughout, both for the record and for the text.
  return CheckState(RealRowGraphic(ACol, ARow), ACol, ARow, State);
}

bool TVynStringGrid::IsChecked(Integer ACol, Integer ARow) {
  bool state = false;
  // No box and an unchecked box both give false.
  return GetCheckBoxState(ACol, ARow, state) && state;
}

bool TVynStringGrid::SetCheckBoxState(Integer ACol, Integer ARow, bool State) {
  TCellGraphic* g = RealRowGraphic(ACol, ARow);
  if (!g) return false;
  const TCellType t = g->CellType();
  if (t == TCellType::ctCheckBox) {
    g->SetCellBoolean(State);
    // For a hidden row the state is stored but nothing is repainted; a visible row is repainted at
    // its displayed index.
    if (!IsHiddenRow(ARow)) RepaintCell(RealToDisplayCol(ACol), DisplRowIndex(ARow));
    return true;
  }
  if (IsTextCheckBox(t)) {
    String text;
    if (State) GetCheckTrue(ACol, ARow, text);
    else GetCheckFalse(ACol, ARow, text);
    // A hidden row's text goes into its item; a column past the item's line count stores nothing,
    // yet the call still returns true.
    if (TStrings* hidden = GetHiddenRowStrings(ARow)) {
      // A hidden row's text lives in its item, line by column.
      if (ACol < hidden->Count()) hidden->SetStrings(ACol, text);
    } else {
      // A visible row is written at its displayed index.
      SetCell(ACol, DisplRowIndex(ARow), text);
    }
    return true;
  }
  if (t == TCellType::ctRowCheckBox && ACol == 0) {
    SetRowSelect(ARow, State);
    return true;
  }
  return false;
}

bool TVynStringGrid::SetCheckBoxValue(Integer ACol, Integer ARow, bool Value) {
  // Unlike SetCheckBoxState, ARow is used directly with the record, and CheckBoxChange fires only
  // when the value actually changes.
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  if (!g) return false;
  const TCellType t = g->CellType();
  if (t == TCellType::ctCheckBox) {
    // An unchanged value brings no event and no repaint, but still returns true.
    if (g->CellBoolean() != Value) {
      g->SetCellBoolean(Value);
      CheckBoxChange(ACol, ARow, Value);
      RepaintCell(RealToDisplayCol(ACol), ARow);
    }
    return true;
  }
  if (IsTextCheckBox(t)) {
    String yes, no;
    GetCheckTrue(ACol, ARow, yes);
    GetCheckFalse(ACol, ARow, no);
    // Any text other than the check text reads as unchecked; for example, text "" set to false
    // gives was false, so the text becomes the false text and no event fires.
    const bool was = GetCell(ACol, ARow) == yes;
    // The text is always written, so a text that matched neither value is replaced by the proper
    // one.
    SetCell(ACol, ARow, Value ? yes : no);
    if (was != Value) CheckBoxChange(ACol, ARow, Value);
    return true;
  }
  if (t == TCellType::ctRowCheckBox && ACol == 0) {
    if (GetRowSelect(ARow) != Value) {
      SetRowSelect(ARow, Value);
      CheckBoxChange(ACol, ARow, Value);
    }
    return true;
  }
  return false;
}

void TVynStringGrid::CheckAll(Integer ACol) {
  // Fixed rows are skipped even when CheckAllCheck gave them boxes.
  for (Integer r = FixedRows(); r < RowCount(); ++r) SetCheckBoxValue(ACol, r, true);
  // With hidden columns the whole column is repainted at its displayed index.
  if (St().FNumHidden > 0) RepaintCol(DisplColIndex(ACol));
}

void TVynStringGrid::UnCheckAll(Integer ACol) {
  for (Integer r = FixedRows(); r < RowCount(); ++r) SetCheckBoxValue(ACol, r, false);
}

bool TVynStringGrid::ToggleCheckBoxCell(Integer ACol, Integer ARow, bool CheckClick) {
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  if (!g || !IsCheckBoxType(g->CellType())) return false;
  // CheckAlwaysActive skips the application's veto.
  if (CheckClick && !St().FControlLook->CheckAlwaysActive()) {
    bool allow = true;
    // Allow starts true; the application refuses the click by setting it to false.
    CanClickCell(ACol, ARow, allow);
    if (!allow) return false;
  }
  const TCellType t = g->CellType();
  String yes, no;
  GetCheckTrue(ACol, ARow, yes);
  GetCheckFalse(ACol, ARow, no);
  bool state;
  if (t == TCellType::ctCheckBox) {
    g->SetCellBoolean(!g->CellBoolean());
    state = g->CellBoolean();
  } else if (t == TCellType::ctRowCheckBox) {
    // Its state is the row's selection, which the click flips itself: no
    // text goes into column 0, and the state reported is the one the row
    // will have.
    state = !GetRowSelect(ARow);
  } else {
    // Any text other than the check text counts as unchecked, so a toggle makes it checked; for
    // example, "" becomes the true text.
    state = GetCell(ACol, ARow) != yes;
    SetCell(ACol, ARow, state ? yes : no);
  }
  RepaintCell(RealToDisplayCol(ACol), ARow);
  // The event fires after the repaint and carries the new state.
  CheckBoxChange(ACol, ARow, state);
  // Only a text is undone: the box of ctCheckBox keeps its state in the
  // record, and an undo of texts would overwrite its caption.
  if (FUndoRedo && IsTextCheckBox(t)) {
    // When the box became checked the false text is passed before the true one, and when it became
    // unchecked the order is reversed, matching the change just made.
    if (state) FUndoRedo->RegisterChange(ACol, ARow, no, yes);
    else FUndoRedo->RegisterChange(ACol, ARow, yes, no);
  }
  return true;
}

bool TVynStringGrid::IsInCheckBox(Integer ACol, Integer ARow, Integer XPos, Integer YPos) {
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  if (!g || !(IsCheckBoxType(g->CellType()) || g->CellType() == TCellType::ctRadioButton)) return false;
  // Without PreciseCheckBoxCheck any point in the cell counts as a hit.
  if (!St().FMouseActions->PreciseCheckBoxCheck()) return true;
  // The box square is rebuilt here: its vertical place comes from the record's alignment and its
  // horizontal place from the cell's alignment.
  const TRect R = CellRect(DisplColIndex(ACol), ARow);
  const Integer s = St().FControlLook->CheckSize();
  Integer top;
  switch (g->CellVAlign()) {
    // Above the text reads as the top, under it as the bottom, the whole
    // cell as its middle.
    case vaBottom:
    // With cell Top 0, Bottom 20 and size 15: the bottom places give top 3, the centre places give
    // 2, and the default gives 2.
    case vaUnderText: top = R.Bottom - s - 2; break;
    case vaCenter:
    case vaFull: top = R.Top + (R.Bottom - R.Top - s) / 2; break;
    default: top = R.Top + 2; break;
  }
  // Only the low byte of the alignment is used as the horizontal alignment.
  const auto ha = static_cast<TAlignment>(GetCellAlignment(ACol, ARow) & 0xFF);
  Integer left;
  if (ha == TAlignment::taRightJustify) {
    left = R.Right - s - 2;
    // A right-aligned box sits to the left of the text; for example, with Right 100, size 15 and a
    // text width of 40, left is 43.
    if (!GetCell(ACol, ARow).empty()) left -= GetCellTextSize(ACol, ARow, false, false).cx;
  } else if (ha == TAlignment::taCenter) {
    left = R.Left + (R.Right - R.Left - s) / 2;
  } else {
    left = R.Left + 2;
  }
  // The ranges are half-open, so the left and top edges count as inside and the right and bottom
  // edges do not.
  return XPos >= left && XPos < left + s && YPos >= top && YPos < top + s;
}

// ---- Radio groups ---------------------------------------------------------------------------------

void TVynStringGrid::AddRadio(Integer ACol, Integer ARow, Integer DirRadio, Integer IdxRadio, TStrings* sl) {
  // The record's generic fields hold the group: angle is the option count, boolean is whether
  // DirRadio is non-zero, index is the chosen option, and the bitmap slot holds the option list.
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  g->SetCellType(TCellType::ctRadio);
  g->SetCellAngle(sl ? sl->Count() : 0);
  g->SetCellBoolean(DirRadio != 0);
  g->SetCellIndex(IdxRadio);
  g->SetCellBitmap(sl);
}

TStrings* TVynStringGrid::CreateRadio(Integer ACol, Integer ARow, Integer DirRadio, Integer IdxRadio) {
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  g->SetCellType(TCellType::ctRadio);
  // The option count starts at 0 because the new list is empty, and nothing here updates it when
  // the caller fills the list.
  g->SetCellAngle(0);
  g->SetCellBoolean(DirRadio != 0);
  g->SetCellIndex(IdxRadio);
  auto* list = new TStringList;
  g->SetCellBitmap(list);
  // Unlike AddRadio, the record is flagged with SetCellCreated(true) for the list made here.
  g->SetCellCreated(true);
  return list;
}

bool TVynStringGrid::GetRadioIdx(Integer ACol, Integer ARow, Integer& IdxRadio) {
  // Returns false when the cell is not a ctRadio.
  return ReadGraphicOfType(ACol, ARow, TCellType::ctRadio, &TCellGraphic::CellIndex, IdxRadio);
}

bool TVynStringGrid::SetRadioIdx(Integer ACol, Integer ARow, Integer IdxRadio) {
  return WriteGraphicOfType(ACol, ARow, TCellType::ctRadio, &TCellGraphic::SetCellIndex, IdxRadio);
}

TStrings* TVynStringGrid::GetRadioStrings(Integer ACol, Integer ARow) {
  const TPoint b = BaseCell(ACol, ARow);
  // GetRadioStrings goes through BaseCell, while GetRadioIdx and SetRadioIdx read the given cell
  // directly.
  return GraphicObjectOfType<TStrings>(b.X, b.Y, TCellType::ctRadio);
}

bool TVynStringGrid::IsRadio(Integer ACol, Integer ARow) {
  const TPoint b = BaseCell(ACol, ARow);
  return GetCellType(b.X, b.Y) == TCellType::ctRadio;
}

void TVynStringGrid::RemoveRadio(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, TCellType::ctRadio);
}

void TVynStringGrid::AdvanceRadioCell(Integer ACol, Integer ARow, bool CheckClick) {
  TCellGraphic* g = GraphicOfType(ACol, ARow, TCellType::ctRadio);
  // A cell without a radio group is left as it is.
  if (!g) return;
  if (CheckClick && !St().FControlLook->RadioAlwaysActive()) {
    bool allow = true;
    CanClickCell(ACol, ARow, allow);
    if (!allow) return;
  }
  auto* options = DynCast<TStrings>(g->CellBitmap());
  // A group without options has nothing to advance to.
  if (!options || options->Count() == 0) return;
  // A non-negative index steps on by one; otherwise the next option is found from the current
  // text, and a text not in the list gives IndexOf -1, so option 0 is chosen; for example, with 3
  // options, index 2 goes to 3 and then wraps to 0.
  Integer next = g->CellIndex() >= 0 ? g->CellIndex() + 1 : options->IndexOf(GetCell(ACol, ARow)) + 1;
  if (next >= options->Count()) next = 0;
  // A negative index stays negative, so such a group keeps its choice only in CellVar and the cell
  // text.
  if (g->CellIndex() >= 0) g->SetCellIndex(next);
  g->CellVar = Variant(next);
  // The cell text becomes the text of the chosen option.
  SetCell(ACol, ARow, options->Strings(next));
}

// ---- Radio buttons -------------------------------------------------------------------------------

void TVynStringGrid::AddRadioButton(Integer ACol, Integer ARow, bool State) {
  // The same limit as AddCheckBox applies: hidden columns and rows count.
  if (ACol >= ColCount() + NumHiddenColumns() || ARow >= RowCount() + NumHiddenRows()) throw Exception(u"Invalid cell");
  CreateCellGraphic(ACol, ARow)->SetRadioButton(State, true, haBeforeText, CheckBoxPlacement());
}

void TVynStringGrid::RemoveRadioButton(Integer ACol, Integer ARow) {
  if (RemoveCellGraphicOfType(ACol, ARow, TCellType::ctRadioButton)) RepaintCell(RealToDisplayCol(ACol), ARow);
}

void TVynStringGrid::AddRadioButtonColumn(Integer ACol) {
  // Every new radio button in the column starts unchecked.
  for (Integer r = FixedRows(); r < RowCount(); ++r) AddRadioButton(ACol, r, false);
}

void TVynStringGrid::RemoveRadioButtonColumn(Integer ACol) {
  for (Integer r = FixedRows(); r < RowCount(); ++r) RemoveRadioButton(ACol, r);
}

bool TVynStringGrid::HasRadioButton(Integer ACol, Integer ARow) {
  const TPoint b = BaseCell(ACol, ARow);
  return GetCellType(b.X, b.Y) == TCellType::ctRadioButton;
}

bool TVynStringGrid::IsRadioButtonChecked(Integer ACol, Integer ARow) {
  const TPoint b = BaseCell(ACol, ARow);
  TCellGraphic* g = GraphicOfType(b.X, b.Y, TCellType::ctRadioButton);
  return g && g->CellBoolean();
}

bool TVynStringGrid::SetRadioButtonState(Integer ACol, Integer ARow, bool State) {
  const TPoint b = BaseCell(ACol, ARow);
  TCellGraphic* g = GraphicOfType(b.X, b.Y, TCellType::ctRadioButton);
  if (!g) return false;
  if (g->CellBoolean() != State) {
    g->SetCellBoolean(State);
    RepaintCell(RealToDisplayCol(ACol), ARow);
  }
  return true;
}

void TVynStringGrid::SetRadioButtonColumnIndex(Integer ACol, Integer Index) {
  // Index is a row number; a value outside the non-fixed rows leaves every button unchecked.
  for (Integer r = FixedRows(); r < RowCount(); ++r) SetRadioButtonState(ACol, r, r == Index);
}

Integer TVynStringGrid::GetRadioButtonColumnIndex(Integer ACol) {
  for (Integer r = FixedRows(); r < RowCount(); ++r)
    if (IsRadioButtonChecked(ACol, r)) return r;
  return -1;
}

bool TVynStringGrid::SelectRadioButtonCell(Integer ACol, Integer ARow, bool CheckClick) {
  TCellGraphic* g = GraphicOfType(ACol, ARow, TCellType::ctRadioButton);
  if (!g) return false;
  // The click veto here is skipped by the check-box setting CheckAlwaysActive, not by
  // RadioAlwaysActive.
  if (CheckClick && !St().FControlLook->CheckAlwaysActive()) {
    bool allow = true;
    CanClickCell(ACol, ARow, allow);
    if (!allow) return false;
  }
  // A button that is already checked needs neither a repaint nor any change to the others.
  if (g->CellBoolean()) return true;
  g->SetCellBoolean(true);
  RepaintCell(RealToDisplayCol(ACol), ARow);
  // Checking one button clears every other radio button in the column, fixed rows included, so at
  // most one stays checked.
  for (Integer r = 0; r < RowCount(); ++r) {
    if (r == ARow) continue;
    TCellGraphic* other = GraphicOfType(ACol, r, TCellType::ctRadioButton);
    if (other && other->CellBoolean()) {
      other->SetCellBoolean(false);
      RepaintCell(RealToDisplayCol(ACol), r);
    }
  }
  return true;
}

// ---- Buttons -------------------------------------------------------------------------------------

void TVynStringGrid::AddButton(Integer ACol, Integer ARow, Integer bw, Integer bh, const String& Caption,
                               TCellHAlign hal, TCellVAlign val) {
  CreateCellGraphic(ACol, ARow)->SetButton(bw, bh, Caption, hal, val);
}

void TVynStringGrid::AddBitButton(Integer ACol, Integer ARow, Integer bw, Integer bh, const String& Caption,
                                  TBitmap* Glyph, TCellHAlign hal, TCellVAlign val) {
  CreateCellGraphic(ACol, ARow)->SetBitButton(bw, bh, Caption, Glyph, hal, val);
}

TBitmap* TVynStringGrid::CreateBitButton(Integer ACol, Integer ARow, Integer bw, Integer bh, const String& Caption,
                                         TCellHAlign hal, TCellVAlign val) {
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  // The glyph is created here and handed back for the caller to draw on, and the record is flagged
  // with SetCellCreated(true).
  auto* glyph = new TBitmap;
  g->SetBitButton(bw, bh, Caption, glyph, hal, val);
  g->SetCellCreated(true);
  return glyph;
}

void TVynStringGrid::SetButtonText(Integer ACol, Integer ARow, const String& Caption) {
  // ACol is a displayed column here: the record is read at the real column and the repaint uses
  // the displayed one.
  TCellGraphic* g = GetCellGraphic(DisplayToRealCol(ACol), ARow);
  if (!g) return;
  g->SetCellText(Caption);
  RepaintCell(ACol, ARow);
}

String TVynStringGrid::GetButtonText(Integer ACol, Integer ARow) {
  TCellGraphic* g = GetCellGraphic(DisplayToRealCol(ACol), ARow);
  return g ? g->CellText() : String();
}

void TVynStringGrid::PushButton(Integer ACol, Integer ARow, bool Push) {
  TCellGraphic* g = GetCellGraphic(DisplayToRealCol(ACol), ARow);
  // Node cells keep their boolean; pushing does not touch them.
  if (!g || g->CellType() == TCellType::ctNode) return;
  g->SetCellBoolean(Push);
  RepaintCell(ACol, ARow);
}

bool TVynStringGrid::HasButton(Integer ACol, Integer ARow) {
  const TPoint b = BaseCell(ACol, ARow);
  const TCellType t = GetCellType(b.X, b.Y);
  return t == TCellType::ctButton || t == TCellType::ctBitButton;
}

void TVynStringGrid::RemoveButton(Integer ACol, Integer ARow) {
  // Both the plain and the bitmap button kinds are removed.
  RemoveCellGraphicOfType(ACol, ARow, TCellType::ctButton);
  RemoveCellGraphicOfType(ACol, ARow, TCellType::ctBitButton);
}

TRect TVynStringGrid::GetCellControlRect(Integer ACol, Integer ARow) {
  TCellGraphic* g = GetCellGraphic(DisplayToRealCol(ACol), ARow);
  // Without a record the result is an empty rectangle.
  if (!g) return TRect{};
  // CellValue packs the offset within the cell, x in the low 16 bits and y in the high 16 bits,
  // and CellIndex packs the width and height the same way; for example, a value of 327683
  // (5*65536+3) gives offsets x 3 and y 5.
  const auto p = static_cast<std::uint32_t>(static_cast<Integer>(std::lround(g->CellValue())));
  const auto size = static_cast<std::uint32_t>(g->CellIndex());
  const TRect R = CellRect(ACol, ARow);
  TRect c;
  c.Left = R.Left + static_cast<Integer>(p & 0xFFFF);
  c.Top = R.Top + static_cast<Integer>(p >> 16 & 0xFFFF);
  c.Right = c.Left + static_cast<Integer>(size & 0xFFFF);
  c.Bottom = c.Top + static_cast<Integer>(size >> 16 & 0xFFFF);
  // vaFull makes the button fill the cell's whole height, and haFull its whole width.
  if (g->CellVAlign() == vaFull) {
    c.Top = R.Top;
    c.Bottom = R.Bottom;
  }
  if (g->CellHAlign() == haFull) {
    c.Left = R.Left;
    c.Right = R.Right;
  }
  return c;
}
