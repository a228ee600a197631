// Plain bodies of the lookup combo's operations whose own source file is
// not written yet. Each moves to its file (named in qxdblook.h) when that
// file is written; a body here does the least the drop-down needs.
#include "platform/core/FlagScope.h"
#include "platform/db/DB.h"
#include "platform/db/DataLinks.h"
#include "platform/db/Fields.h"
#include "platform/ui/Forms.h"
#include "source/windows/edits/qxdblook.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/qxdbedit.h"

// ---- Keys, clipboard, focus and mouse (qxdblookkeys.cpp) -------------------------------

bool TqxDBCustomLookupCombo::AllowsTextEdit() {
  return GetDroppedDown() || FStyle == TqxDBLookupComboStyle::csDropDown;
}
bool TqxDBCustomLookupCombo::IsSearchKey(Word Code) {
  // Checks Windows virtual-key codes: 8 is Backspace, 32 Space, 46 Delete, 48..111 spans the digit
  // and letter keys and the numeric keypad, and codes above 145 (past Scroll Lock) take the
  // punctuation keys. Function keys, Num Lock, Scroll Lock and the navigation keys below 48 are
  // not search keys.
  return Code == 8 || Code == 32 || Code == 46 || (Code >= 48 && Code <= 111) || Code > 145;
}
// Gives back the current text whatever the character, so a key changes nothing here.
String TqxDBCustomLookupCombo::TextAfterKey(Char) { return Text(); }
void TqxDBCustomLookupCombo::HandleTextClick(TMessage&) {}
void TqxDBCustomLookupCombo::ForwardKeyToGrid(Word&, TShiftState) {}
// The drop-down keys only: the open grid's selection keys, F4 and Alt with
// the arrows opening it.
void TqxDBCustomLookupCombo::KeyDown(Word& Key, TShiftState Shift) {
  // Alt is read from the live keyboard state, so it counts as held even when the caller's Shift
  // set lacks ssAlt.
  if (GetKeyState(VK_MENU) < 0) Shift.Include(TShiftStateItem::ssAlt);
  TCustomEdit::KeyDown(Key, Shift);
  const bool alt = Shift.Contains(TShiftStateItem::ssAlt);
  // Only PgUp, PgDn, Up, Down and F4 go on; any other key returns with Key intact after the edit's
  // own handling.
  if (Key != VK_PRIOR && Key != VK_NEXT && Key != VK_UP && Key != VK_DOWN && Key != VK_F4) return;
  // With the grid open, the data set is put into edit before the grid moves its selection; a
  // read-only combo consumes the key without moving the grid.
  if (GetDroppedDown()) {
    EditField();
    if (!ReadOnly()) FGrid->KeyDown(Key, Shift);
  } else if ((alt && Key != VK_F4) || (!alt && Key == VK_F4)) {
    DropDown();
  }
  // All five handled keys are reported as consumed, even when nothing opened.
  Key = 0;
}
void TqxDBCustomLookupCombo::KeyUp(Word& Key, TShiftState Shift) { TCustomEdit::KeyUp(Key, Shift); }
void TqxDBCustomLookupCombo::KeyPress(Char& Key) { TCustomEdit::KeyPress(Key); }
void TqxDBCustomLookupCombo::DoEnter() { TCustomEdit::DoEnter(); }
void TqxDBCustomLookupCombo::DoExit() { TCustomEdit::DoExit(); }
void TqxDBCustomLookupCombo::MouseMove(TShiftState Shift, Integer X, Integer Y) { TCustomEdit::MouseMove(Shift, X, Y); }
// False reports the wheel event as not handled here.
bool TqxDBCustomLookupCombo::DoMouseWheelDown(TShiftState, TPoint) { return false; }
bool TqxDBCustomLookupCombo::DoMouseWheelUp(TShiftState, TPoint) { return false; }
void TqxDBCustomLookupCombo::CNKeyDown(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMChar(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMPaste(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMCut(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMKillFocus(TMessage& Message) {
  InheritedMessage(Message);
  // Losing focus closes the drop-down with the same CloseUp(true) used when another control starts
  // cancel mode.
  CloseUp(true);
}
void TqxDBCustomLookupCombo::WMSetFocus(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMLButtonDown(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMLButtonUp(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMLButtonDblClk(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::CMCancelMode(TMessage& Message) {
  // The control that started cancel mode arrives in LParam; cancel mode from the combo, its button
  // host, its button or its grid leaves the drop-down open.
  auto* sender = reinterpret_cast<TControl*>(Message.LParam);
  if (sender == this || sender == FBtnControl || sender == FButton || sender == FGrid) return;
  CloseUp(true);
}
void TqxDBCustomLookupCombo::CMEnter(TMessage& Message) {
  InheritedMessage(Message);
  // FFocused follows the enter and exit messages, set after the inherited handling.
  FFocused = true;
}
void TqxDBCustomLookupCombo::CMExit(TMessage& Message) {
  InheritedMessage(Message);
  FFocused = false;
}

// ---- Painting, layout and frame (qxdblookpaint.cpp) ------------------------------------

void TqxDBCustomLookupCombo::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  // Clipping children keeps the edit's painting off the button host placed inside it.
  Params.Style |= WS_CLIPCHILDREN;
}
void TqxDBCustomLookupCombo::CreateWnd() {
  TCustomEdit::CreateWnd();
  // After the window exists, the edit area is set, the grid gets its handle, and DataChange then
  // refills the new window's text from the current field, reading values the grid holds.
  SetEditRect();
  FGrid->HandleNeeded();
  DataChange(this);
}
void TqxDBCustomLookupCombo::SetPreciseEditRegion(bool Value) { FPreciseEditRegion = Value; }
void TqxDBCustomLookupCombo::LayoutButton() {
  // The button takes part of the client area, so the edit rectangle is recomputed after each
  // layout.
  qxbuttonhost::qxLayoutButton(this, FBtnControl, FButton, FFrame);
  SetEditRect();
}
void TqxDBCustomLookupCombo::SetEditRect() {}
void TqxDBCustomLookupCombo::RefreshButtonArea() {
  qxbuttonhost::qxRefreshButtonArea(this, FBtnControl, FButton, FButtonEffects);
}
void TqxDBCustomLookupCombo::DrawFrame(TCanvas*) {}
void TqxDBCustomLookupCombo::DoMouseEnter() {}
void TqxDBCustomLookupCombo::DoMouseLeave() {}
bool TqxDBCustomLookupCombo::UseThemedButtonHotTrack() { return false; }
bool TqxDBCustomLookupCombo::isTransparentEffective() { return false; }
TAlignment TqxDBCustomLookupCombo::DisplayAlignment() {
  // Text is aligned like the grid's display field; with no display field it is left-justified.
  return FGrid->DisplayFld() ? FGrid->DisplayFld()->Alignment() : TAlignment::taLeftJustify;
}
void TqxDBCustomLookupCombo::WMPaint(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMNCPaint(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMSize(TMessage& Message) {
  InheritedMessage(Message);
  // Each resize lays the button out again, which also resets the edit area.
  LayoutButton();
}
void TqxDBCustomLookupCombo::WMSetFont(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::WMEraseBkgnd(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::CMFontChanged(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::CMEnabledChanged(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::CMTextChanged(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::CMMouseEnter(TMessage& Message) { InheritedMessage(Message); }
void TqxDBCustomLookupCombo::CMMouseLeave(TMessage& Message) { InheritedMessage(Message); }
