// The grid's check box, push button, date editor and date-time editor, and
// the combo box of the markup form controls; see VynGridEditors.h.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridSettings.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/editors/VynGridEditors.h"
#include "gridlib/editors/VynGridEditorsShared.h"
#include "platform/core/SysUtils.h"

using namespace grideditors;

// ---- TGridCheckBox -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TGridCheckBox)
  MESSAGE_HANDLER(CM_WANTSPECIALKEY, HandleWantSpecialKey)
  MESSAGE_HANDLER(CN_COMMAND, HandleClickCommand)
  MESSAGE_HANDLER(WM_LBUTTONDOWN, HandleLeftButtonDown)
END_MESSAGE_MAP

TGridCheckBox::TGridCheckBox(TComponent* AOwner) : TCheckBox(AOwner), FGrid(As<TVynStringGrid>(AOwner)) {}

void TGridCheckBox::ReCreate() {
  if (HandleAllocated()) RecreateWnd();
}

void TGridCheckBox::DoExit() {
  if (FGrid) FGrid->HideInplaceEdit();
  TCheckBox::DoExit();
}

void TGridCheckBox::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_SPACE) {
    Toggle();
    TCheckBox::KeyDown(Key, Shift);
    return;
  }
  const bool ends = Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END ||
                    (Key >= VK_LEFT && Key <= VK_DOWN);
  if (!ends || !FGrid) {
    TCheckBox::KeyDown(Key, Shift);
    return;
  }
  if (Key == VK_ESCAPE) SetText(FGrid->CurrentCell());
  FGrid->HideInplaceEdit();
  if (FGrid->CanFocus()) FGrid->SetFocus();
  if (Key == VK_RETURN) FGrid->AdvanceEdit(FGrid->Col(), FGrid->Row(), false, true, true, false, true);
  if (Key == VK_UP || Key == VK_DOWN) static_cast<TBaseGrid*>(FGrid)->KeyDown(Key, Shift);
}

// The arrows end the edit and move the grid's current cell: the box claims
// them from the form, which would otherwise move the focus with them.
void TGridCheckBox::HandleWantSpecialKey(TMessage& Message) {
  InheritedMessage(Message);
  if (Message.WParam >= VK_LEFT && Message.WParam <= VK_DOWN) Message.Result = 1;
}

// The press and Space toggle the box themselves; the click its window
// reports after them would toggle it back.
void TGridCheckBox::HandleClickCommand(TWMCommand& Message) {
  if (Message.NotifyCode() == BN_CLICKED) return;
  InheritedMessage(Message);
}

void TGridCheckBox::HandleLeftButtonDown(TWMMouse& Message) {
  Toggle();
  InheritedMessage(Message);
}

// ---- TGridButton -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TGridButton)
  MESSAGE_HANDLER(CM_WANTSPECIALKEY, HandleWantSpecialKey)
  MESSAGE_HANDLER(WM_LBUTTONUP, HandleLeftButtonUp)
END_MESSAGE_MAP

TGridButton::TGridButton(TComponent* AOwner)
    : TButton(AOwner), FGrid(As<TVynStringGrid>(AOwner)), FGridState(FGrid ? &GridStateOf(*FGrid) : nullptr) {}

void TGridButton::ReCreate() {
  if (HandleAllocated()) RecreateWnd();
}

void TGridButton::DoExit() {
  if (FGrid) FGrid->HideInplaceEdit();
  TButton::DoExit();
}

// Escape and the arrows always belong to the button: it hands them on to
// the grid itself.
void TGridButton::HandleWantSpecialKey(TMessage& Message) {
  const WPARAM key = Message.WParam;
  if (key == VK_ESCAPE || (key >= VK_LEFT && key <= VK_DOWN)) {
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

bool TGridButton::ClickThroughGrid() {
  // Checked at every click: the button may have been given another parent.
  auto* grid = DynCast<TVynStringGrid>(Parent());
  if (!grid) return false;
  String caption;
  grid->EllipsClick(Text(), caption);
  SetText(caption);
  grid->SetCurrentCell(caption);
  return true;
}

void TGridButton::HandleLeftButtonUp(TWMMouse& Message) {
  ClickThroughGrid();
  InheritedMessage(Message);
}

void TGridButton::KeyUp(Word& Key, TShiftState) {
  if (Key != VK_SPACE || !ClickThroughGrid()) return;
  if (CanFocus()) SetFocus();
  Repaint();
}

void TGridButton::Retire() {
  Hide();
  SetEnabled(false);
  FGridState->EditMode = false;
  if (FGrid->CanFocus()) FGrid->SetFocus();
}

void TGridButton::KeyDown(Word& Key, TShiftState Shift) {
  if (!FGrid || !FGrid->HandleAllocated() || !(Key == VK_ESCAPE || (Key >= VK_LEFT && Key <= VK_DOWN))) {
    TButton::KeyDown(Key, Shift);
    return;
  }
  const HWND grid = FGrid->Handle();
  if (Key == VK_ESCAPE) {
    // The text kept at edit start is put back before the grid takes the
    // focus: entering the grid keeps the current cell's text anew.
    FGrid->RestoreCellText();
    Retire();
    SendMessageW(grid, WM_KEYDOWN, VK_ESCAPE, 0);
    return;
  }
  SendMessageW(grid, WM_KEYDOWN, Key, 0);
  Retire();
  SendMessageW(grid, WM_KEYUP, Key, 0);
}

// ---- TGridDatePicker ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TGridDatePicker)
  MESSAGE_HANDLER(CM_WANTSPECIALKEY, HandleWantSpecialKey)
  MESSAGE_HANDLER(CN_NOTIFY, HandleNotifyMessage)
  MESSAGE_HANDLER(WM_NCPAINT, HandleFramePaint)
END_MESSAGE_MAP

TGridDatePicker::TGridDatePicker(TComponent* AOwner)
    : TDateTimePicker(AOwner), FGrid(As<TVynStringGrid>(AOwner)), FGridState(FGrid ? &GridStateOf(*FGrid) : nullptr) {}

void TGridDatePicker::ReCreate() {
  if (HandleAllocated()) RecreateWnd();
}

void TGridDatePicker::PrepareCalendar() {
  const HWND cal = CalendarHandle();
  if (!cal) return;
  LONG style = GetWindowLongW(cal, GWL_STYLE);
  if (!FShowToday) style |= MCS_NOTODAY;
  if (!FShowTodayCircle) style |= MCS_NOTODAYCIRCLE;
  if (FWeekNumbers) style |= MCS_WEEKNUMBERS;
  SetWindowLongW(cal, GWL_STYLE, style);
  RECT r{};
  SendMessageW(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&r));
  SetWindowPos(cal, 0, 0, 0, r.Right - r.Left + 2, r.Bottom - r.Top + 2, SWP_NOMOVE | SWP_NOZORDER);
}

void TGridDatePicker::DoExit() {
  if (FGrid) FGrid->HideInplaceEdit();
  TDateTimePicker::DoExit();
}

void TGridDatePicker::HandleWantSpecialKey(TMessage& Message) {
  InheritedMessage(Message);
  if (FGrid) ClaimEditKeys(Message, FGrid->EditorHandlesTab());
}

void TGridDatePicker::HandleNotifyMessage(TWMNotify& Message) {
  Message.Result = 0;
  if (const auto* hdr = Message.LParamAs<NMHDR>()) {
    if (hdr->code == DTN_DROPDOWN) FOldDropped = true;
    if (hdr->code == DTN_CLOSEUP) FOldDropped = false;
  }
  InheritedMessage(Message);
}

void TGridDatePicker::DrawFlatFrame() {
  if (!HandleAllocated()) return;
  HDC dc = GetWindowDC(Handle());
  if (!dc) return;
  RECT r{0, 0, Width(), Height()};
  HBRUSH brush = CreateSolidBrush(ColorToRGB(clWindow));
  FrameRect(dc, &r, brush);
  InflateRect(&r, -1, -1);
  FrameRect(dc, &r, brush);
  DeleteObject(brush);
  ReleaseDC(Handle(), dc);
}

void TGridDatePicker::HandleFramePaint(TMessage& Message) {
  InheritedMessage(Message);
  DrawFlatFrame();
}

void TGridDatePicker::WndProc(TMessage& Message) {
  TDateTimePicker::WndProc(Message);
  if (Message.Msg == WM_NCPAINT) DrawFlatFrame();
}

void TGridDatePicker::KeyPress(Char& Key) {
  if (FGrid && FGrid->OnKeyPress) FGrid->OnKeyPress(FGrid, Key);
  TDateTimePicker::KeyPress(Key);
}

// The picker shows a value, not a text: the cell's text is read as the
// kind reads it.
void TGridDatePicker::ShowCellText(const String& S) {
  TDateTime value = 0;
  if (Kind() == TDateTimeKind::dtkTime) {
    if (TryStrToTime(S, value)) SetTime(value);
  } else if (TryStrToDateTime(S, value)) {
    SetDate(value);
  }
}

void TGridDatePicker::KeyDown(Word& Key, TShiftState Shift) {
  const bool handled =
      Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END;
  if (!handled || !FGrid) {
    TDateTimePicker::KeyDown(Key, Shift);
    return;
  }
  if (Key == VK_ESCAPE) {
    // With the calendar open, Escape only closes it (the picker's own key).
    if (!DroppedDown()) CancelGridEdit(FGrid, Shift);
    return;
  }
  if (Key == VK_RETURN) {
    if (!WriteAndValidate(FGrid, PickerText())) {
      ShowCellText(FGridState->FNewCellText);
      Repaint();
      Key = 0;
      FGridState->FNoAutoAdvance = true;
      return;
    }
    ShowCellText(FGrid->CurrentCell());
  }
  if (Key == VK_TAB && FGrid->EditorHandlesTab()) {
    if (!WriteAndValidate(FGrid, PickerText())) {
      ShowCellText(FGridState->FNewCellText);
      Repaint();
      Key = 0;
      return;
    }
    if (HandTabOn(FGrid)) return;
  }
  if (Key == VK_RETURN && FGrid->Navigation()->AdvanceOnEnter()) {
    EndAndAdvance(FGrid, Key);
  } else if (!DroppedDown()) {
    FGrid->DoneInplaceEdit(Key, Shift);
  }
}

// ---- TGridDateTimePicker -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(TGridDateTimePicker)
  MESSAGE_HANDLER(CM_WANTSPECIALKEY, HandleWantSpecialKey)
END_MESSAGE_MAP

TGridDateTimePicker::TGridDateTimePicker(TComponent* AOwner)
    : TVynDateTimePicker(AOwner), FGrid(As<TVynStringGrid>(AOwner)) {}

void TGridDateTimePicker::SetDateTimeKindNoBorder() {
  SetKind(TVynDateTimeKind::dkDateTime);
  SetBorderStyle(TBorderStyle::bsNone);
  ClaimTimePickerKeys();
}

// An embedded picker still alive (freed after this part of the editor)
// gets its own window procedure back first; one freed before is forgotten
// through its removal notice.
TGridDateTimePicker::~TGridDateTimePicker() {
  if (FClaimed) FClaimed->WindowProc = FTimePickerWndProc;
}

void TGridDateTimePicker::Notification(TComponent* AComponent, TOperation Operation) {
  TVynDateTimePicker::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FClaimed) FClaimed = nullptr;
}

void TGridDateTimePicker::ClaimTimePickerKeys() {
  TCustomDateTimePicker* time = TimePicker();
  if (!time || time == FClaimed) return;
  FClaimed = time;
  time->FreeNotification(this);
  FTimePickerWndProc = time->WindowProc;
  time->WindowProc = TWndMethod(this, &TGridDateTimePicker::TimePickerWndProc);
}

void TGridDateTimePicker::TimePickerWndProc(TMessage& Message) {
  FTimePickerWndProc(Message);
  if (Message.Msg == CM_WANTSPECIALKEY && FGrid) ClaimEditKeys(Message, FGrid->EditorHandlesTab());
}

// Its three keys would otherwise be the form's dialog keys and never reach
// the editor.
void TGridDateTimePicker::HandleWantSpecialKey(TMessage& Message) {
  InheritedMessage(Message);
  if (FGrid) ClaimEditKeys(Message, FGrid->EditorHandlesTab());
}

void TGridDateTimePicker::DoExit() {
  if (FGrid) FGrid->HideInplaceEdit();
  TVynDateTimePicker::DoExit();
}

void TGridDateTimePicker::KeyDown(Word& Key, TShiftState Shift) {
  const bool tab = Key == VK_TAB && FGrid && FGrid->EditorHandlesTab();
  if (!FGrid || !(Key == VK_ESCAPE || Key == VK_RETURN || tab)) {
    TVynDateTimePicker::KeyDown(Key, Shift);
    return;
  }
  if (Key == VK_ESCAPE) {
    CancelGridEdit(FGrid, Shift);
    return;
  }
  if (Key == VK_RETURN) {
    // No validation: the read-back writes the date and the time.
    if (FGrid->Navigation()->AdvanceOnEnter()) {
      EndAndAdvance(FGrid, Key);
    } else {
      FGrid->HideInplaceEdit();
      if (FGrid->CanFocus()) FGrid->SetFocus();
    }
    return;
  }
  // Tab: the read-back has written the date and the time; the picker's own
  // text is the date alone and is not written over them.
  EndAndTab(FGrid);
}

// ---- TControlCombo -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TControlCombo)
  MESSAGE_HANDLER(CM_WANTSPECIALKEY, HandleWantSpecialKey)
END_MESSAGE_MAP

TControlCombo::TControlCombo(TComponent* AOwner) : TQYRComboBox(AOwner), FGrid(DynCast<TVynStringGrid>(AOwner)) {
  SetVisible(false);
  if (FGrid) SetParent(FGrid);
}

void TControlCombo::HandleWantSpecialKey(TMessage& Message) {
  LRESULT result = 0;
  if (FGrid && FGrid->ControlEditorWantsKey(static_cast<Word>(Message.WParam), false, result)) {
    Message.Result = result;
    return;
  }
  InheritedMessage(Message);
}

void TControlCombo::KeyPress(Char& Key) {
  if (FGrid) FGrid->ControlEditorKeyPress(Key);
  if (Key != 0) TQYRComboBox::KeyPress(Key);
}
