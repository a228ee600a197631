// The plain in-place editor: window, placement, loading, focus and keys.
// The text rules themselves live in VynInplaceRules.cpp.
#include "gridlib/core/VynInplaceEdit.h"

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/core/VynInplaceRules.h"
#include "platform/core/Locale.h"
#include "platform/core/TypInfo.h"
#include "platform/core/Utf16.h"
#include "platform/ui/Clipbrd.h"

using gridcore::TCharVerdict;

// Every handler below passes its message on unchanged when no string grid owns the editor.
BEGIN_MESSAGE_MAP(TVynInplaceEdit)
  MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus)
  MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus)
  MESSAGE_HANDLER(WM_KEYDOWN, WMKeyDown)
  MESSAGE_HANDLER(WM_KEYUP, WMKeyUp)
  MESSAGE_HANDLER(WM_CHAR, WMChar)
  MESSAGE_HANDLER(WM_PASTE, WMPaste)
  MESSAGE_HANDLER(WM_COPY, WMCopy)
  MESSAGE_HANDLER(WM_CUT, WMCut)
  MESSAGE_HANDLER(WM_LBUTTONDBLCLK, WMLButtonDblClk)
  MESSAGE_HANDLER(CM_WANTSPECIALKEY, CMWantSpecialKey)
END_MESSAGE_MAP

namespace {

// GetKeyState sets the high bit, which makes the result negative, while the key is down.
bool CtrlHeld() { return GetKeyState(VK_CONTROL) < 0; }

}  // namespace

// FGrid is null when the owner is not a TVynStringGrid. FGridState is set only alongside it, so
// every grid path checks FGrid first.
TVynInplaceEdit::TVynInplaceEdit(TComponent* AOwner) : TInplaceEdit(AOwner) {
  FGrid = DynCast<TVynStringGrid>(AOwner);
  if (FGrid) FGridState = &GridStateOf(*FGrid);
}

// Recreating the window makes CreateParams apply the style again.
void TVynInplaceEdit::SetVAlign(bool Value) {
  FValign = Value;
  if (HandleAllocated()) RecreateWnd();
}

// With a grid owner, the recreated window takes the grid's WordWrap instead, because CreateParams
// overwrites FWordWrap.
void TVynInplaceEdit::SetWordWrap(bool Value) {
  FWordWrap = Value;
  if (HandleAllocated()) RecreateWnd();
}

TInplaceEdit* TVynStringGrid::CreateEditor() { return new TVynInplaceEdit(this); }

// ---- Window, placement, contents -------------------------------------------------------

void TVynInplaceEdit::CreateParams(TCreateParams& Params) {
  TInplaceEdit::CreateParams(Params);
  if (FGrid) FWordWrap = FGrid->WordWrap();
  if (FValign) Params.Style |= ES_RIGHT;
  // Records which kind of window was made, so LoadCellContents can tell when a cell needs the
  // other kind.
  FPasswordWindow = FGrid && FGridState->EditControl == TEditorType::edPassword;
  if (FPasswordWindow) {
    Params.Style |= ES_PASSWORD;
    // A password window is single-line.
    Params.Style &= ~static_cast<DWORD>(ES_MULTILINE);
  }
  // Without ES_AUTOHSCROLL, long lines wrap instead of scrolling sideways.
  if (FWordWrap) Params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
  Params.Style |= ES_WANTRETURN;
  GotKey = false;
  Workmode = true;
}

void TVynInplaceEdit::CreateWnd() {
  TInplaceEdit::CreateWnd();
  if (!FGrid) return;
  // The password character is set once the handle exists, since EM_SETPASSWORDCHAR needs the
  // window.
  if (FPasswordWindow) SendMessageW(Handle(), EM_SETPASSWORDCHAR, FGrid->PasswordChar(), 0);
  // The limit is read again at each window creation. WMChar and WMPaste enforce it, and 0 means no
  // limit.
  FLengthLimit = FGrid->MaxEditLength();
}

void TVynInplaceEdit::PlaceEditWindow() {
  TInplaceEdit::PlaceEditWindow();
  if (!FGrid || !HandleAllocated()) return;
  // The grid's rectangle spans a merged cell whole.
  TRect r = FGrid->CellRect(FGrid->Col(), FGrid->Row());
  // An empty rectangle, as for a cell scrolled out of view, leaves the placement the base editor
  // made.
  if (r.Width() <= 0 || r.Height() <= 0) return;
  if (FGrid->UseRightToLeftAlignment()) {
    const Integer w = r.Width();
    // Mirrors the cell for right-to-left layout. With ClientWidth 400 and r spanning 10 to 110,
    // the editor spans 291 to 391.
    r.Left = FGrid->ClientWidth() - r.Right + 1;
    r.Right = r.Left + w;
  }
  SetWindowPos(Handle(), 0, r.Left, r.Top, r.Width() - 1, r.Height() - 1, SWP_SHOWWINDOW | SWP_NOREDRAW | SWP_NOZORDER);
  // EM_SETRECTNP sets the formatting rectangle without a redraw, insetting the text 3 pixels at
  // the left and top and 2 at the right.
  RECT fr{3, 3, Width() - 2, Height()};
  SendMessageW(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&fr));
}

void TVynInplaceEdit::LoadCellContents() {
  // A password cell never shows its text, whatever kind the window was
  // made for.
  if (FGrid && HandleAllocated() && FPasswordWindow != (FGridState->EditControl == TEditorType::edPassword))
    RecreateWnd();
  TInplaceEdit::LoadCellContents();
  if (!FGrid) return;
  TCanvas* canvas = FGrid->Canvas();
  // GetEditorLook fills the grid canvas's brush and font for the column. A brush of clNone falls
  // back to the grid's colour.
  FGrid->GetEditorLook(FGrid->Col(), canvas->Brush(), canvas->Font());
  const TColor brush = canvas->Brush()->Color();
  SetColor(brush == clNone ? FGrid->Color() : brush);
  Font()->Assign(canvas->Font());
  // These record the cell being edited. WMKillFocus uses them after the grid's current cell may
  // have moved.
  FColE = FGrid->Col();
  FRowE = FGrid->Row();
  FGrid->GetEditorProp(FColE, FRowE, nullptr);
}

// ---- Focus --------------------------------------------------------------------------------

void TVynInplaceEdit::CaretToEnd() {
  SetSelStart(GetTextLen());
  SetSelLength(0);
}

void TVynInplaceEdit::WMSetFocus(TMessage& Message) {
  InheritedMessage(Message);
  if (!FGrid) return;
  // OnEditChange fires again once the editor has the focus.
  FGridState->FNoEditChange = false;
  // A masked editor entered without a click selects its first character only.
  if (!EditMask().empty() && !FGridState->LButFlg && FGrid->Navigation()->ImproveMaskSel()) {
    SendMessageW(Handle(), EM_SETSEL, 0, 1);
    return;
  }
  if (!FGrid->Navigation()->EditSelectAll()) CaretToEnd();
  // LButFlg marks an editor opened by a click: the caret goes to the clicked character.
  if (!FGridState->LButFlg) return;
  POINT sp{};
  GetCursorPos(&sp);
  const TPoint p = ScreenToClient(sp);
  // Only a pointer inside the editor places the caret, and only then is the flag cleared.
  if (p.X >= 0 && p.Y >= 0 && p.X < Width() && p.Y < Height()) {
    // The low word of EM_CHARFROMPOS is the character index, and -1 means no character lies there.
    const LRESULT at = SendMessageW(Handle(), EM_CHARFROMPOS, 0, MAKELPARAM(p.X, p.Y));
    if (at != -1) {
      const Integer pos = LOWORD(at);
      SendMessageW(Handle(), EM_SETSEL, pos, pos);
    }
    FGridState->LButFlg = false;
  }
}

void TVynInplaceEdit::WMKillFocus(TWMKillFocus& Message) {
  if (!FGrid) {
    InheritedMessage(Message);
    return;
  }
  FGridState->FStartEditChar = 0;
  // With lookup history, the typed text joins the lookup items once.
  if (FGrid->LookupHistory() && FGrid->LookupItems()->IndexOf(Text()) < 0) FGrid->LookupItems()->Add(Text());
  FGrid->EditFormulaMode(false);
  InheritedMessage(Message);
  // Alt+Backspace (FAltBack, set in WndProc) returns here, skipping validation and the focus
  // handling.
  if (FAltBack) return;
  const HWND to = reinterpret_cast<HWND>(Message.WParam);
  // The focus went somewhere other than the grid, so the cell is validated and editing ends.
  if (!FGrid->HandleAllocated() || to != FGrid->Handle()) {
    // Whatever validation does, the editor closes: the focus is gone.
    auto close = [this] {
      FGrid->HideInplaceEdit();
      FGridState->FEditing = false;
      FGridState->EditMode = false;
    };
    // Hiding a focused editor hands the focus to the grid; the window the
    // focus went to must keep it.
    auto keepFocus = [to] {
      if (to && IsWindow(to) && GetFocus() != to) ::SetFocus(to);
    };
    // If ValidateCell throws, the editor still closes and the focus target keeps the focus before
    // the exception goes on.
    try {
      FGrid->ValidateCell(Text());
      SetText(FGrid->GetCurrentCell());
    } catch (...) {
      close();
      keepFocus();
      throw;
    }
    close();
    keepFocus();
    FGrid->AllowSelectCell(FColE, FRowE);
  }
  // FNoEditChange keeps Change from raising OnEditChange for this programmatic text.
  FGridState->FNoEditChange = true;
  SetText(FGrid->GetCurrentCell());
  FGridState->FNoEditChange = false;
  FGrid->EditorTextPosChanged(Text(), -1);
  FGrid->PostEditingDone(FColE, FRowE);
}

// ---- Keys ---------------------------------------------------------------------------------

Integer TVynInplaceEdit::CaretLine() {
  // EM_LINEFROMCHAR gives the zero-based line holding the caret. LastLine asks for the line at the
  // text's end.
  return static_cast<Integer>(SendMessageW(Handle(), EM_LINEFROMCHAR, SelStart(), 0));
}

Integer TVynInplaceEdit::LastLine() {
  return static_cast<Integer>(SendMessageW(Handle(), EM_LINEFROMCHAR, GetTextLen(), 0));
}

// Puts back the text that validation left in FNewCellText and restores the old cell text, so a
// later check compares against the same value.
void TVynInplaceEdit::Refused(const String& OldCellText, bool Repaint) {
  SetText(FGridState->FNewCellText);
  if (FGrid->Navigation()->EditSelectAll()) SelectAll();
  else CaretToEnd();
  if (Repaint) Invalidate();
  FGridState->FOldCellText = OldCellText;
}

// ValidateCell leaves the text to show in FNewCellText, and both outcomes display it.
bool TVynInplaceEdit::Validated(const String& T, const String& OldCellText, bool Repaint) {
  if (!FGrid->ValidateCell(T)) {
    Refused(OldCellText, Repaint);
    return false;
  }
  SetText(FGridState->FNewCellText);
  return true;
}

// With no grid, a move is always allowed.
bool TVynInplaceEdit::ValidateBeforeMove() { return !FGrid || Validated(Text(), FGridState->FOldCellText, true); }

void TVynInplaceEdit::WMKeyDown(TWMKey& Message) {
  if (!FGrid) {
    InheritedMessage(Message);
    return;
  }
  // The grid sees each key before the editor does.
  FGrid->InplaceEditWMKeyDown(Message);
  const Word key = Message.WParamLo();
  const TShiftState shift = KeyboardStateToShiftState();
  const bool ctrl = shift.Contains(ssCtrl), plain = !ctrl && !shift.Contains(ssShift);
  TNavigation* nav = FGrid->Navigation();
  const bool multiLine = FGrid->WordWrap() || FGrid->MultilineCells();
  // Kept for KeyUp, which decides a walk to the right from the caret as it stood before the key.
  FOldSelStart = SelStart();
  if (key == VK_ESCAPE) {
    // The text shown at the start; the stored value is put back as it was
    // (a display handler may have changed what was shown). Closing passes
    // the selection gate, which records the cell anew: keep the stored
    // text from before.
    const String stored = FGridState->FCellCacheRaw;
    SetText(FGridState->FCellCache);
    FGrid->HideInplaceEdit();
    FGridState->FCellCacheRaw = stored;
    FGrid->RestoreCellText();
  }
  // Ctrl+Enter is swallowed unless AllowCtrlEnter is set and cells are multi-line.
  if (key == VK_RETURN && ctrl && !(nav->AllowCtrlEnter() && multiLine)) return;
  const String t = Text();
  const String old = FGridState->FOldCellText;
  if (key == VK_TAB && FGrid->EditorHandlesTab()) {
    if (!Validated(t, old, false)) return;
    FGrid->HideInplaceEdit();
    // Without goTabs, Tab is posted to the grid so the grid handles it after the editor has
    // closed.
    if (FGrid->Options().Contains(goTabs)) FGrid->AdvanceOnTab(shift.Contains(ssShift));
    else PostMessageW(FGrid->Handle(), WM_KEYDOWN, VK_TAB, 0);
    return;
  }
  const Integer length = GetTextLen();
  // Shift+Left at the start or Shift+Right at the end (with CursorWalkEditor) stores, validates
  // and leaves the editor for the grid.
  if (((key == VK_LEFT && FOldSelStart == 0) || (key == VK_RIGHT && FOldSelStart == length)) &&
      shift.Contains(ssShift) && nav->CursorWalkEditor()) {
    FGridState->FValidating = true;
    FGrid->SetCurrentCell(t);
    FGridState->FValidating = false;
    if (!Validated(t, old, true)) return;
    FGrid->HideInplaceEdit();
    FGrid->SetFocus();
    return;
  }
  bool movedValidated = false;
  // Up on the first line or Down on the last line commits the text before the grid moves. A
  // refusal keeps the caret where it is.
  if ((key == VK_UP && CaretLine() == 0) || (key == VK_DOWN && CaretLine() == LastLine())) {
    FGridState->FValidating = true;
    FGrid->SetCurrentCell(t);
    FGridState->FValidating = false;
    if (!Validated(t, old, false)) return;
    movedValidated = true;
  }
  // With a refused Enter, validation's value stays in the editor.
  if (key == VK_RETURN && !ctrl && !nav->LineFeedOnEnter() && !Validated(t, old, false)) {
    // The Enter character that follows is this refusal's: it must neither
    // close the editor nor replace the value validation left.
    FEnterRefused = true;
    return;
  }
  if (key == VK_HOME && plain) SetSelStart(0);
  if (key == VK_END && plain) CaretToEnd();
  // Ctrl+Enter with LineFeedOnEnter sends a WM_CHAR Return straight to the default handler.
  if (key == VK_RETURN && ctrl && nav->LineFeedOnEnter()) {
    // The line break goes in here; the line feed character that follows
    // must not add a second one.
    TMessage cr(WM_CHAR, VK_RETURN, 0);
    DefaultHandler(cr);
    FSkipLineFeed = true;
    return;
  }
  InheritedMessage(Message);
  // In disjunct row selection, only the newly reached row stays selected.
  if (movedValidated && FGrid->MouseActions()->DisjunctRowSelect()) {
    FGrid->ClearRowSelect();
    FGrid->SetRowSelect(FGrid->Row(), true);
  }
}

void TVynInplaceEdit::GrowWhileTyping() {
  // The appended line break and space count the line the caret would start. "a" counts as two
  // lines, so a row is sized for one line more than the text holds.
  const Integer lines = LineCount(Text() + u"\r\n ", true);
  if (lines < FGrid->MaxRowLineCount(FGrid->Row())) FGrid->AutoSizeRow(FGrid->Row(), 0);
  else FGrid->SetRowHeightForLines(FGrid->Row(), lines, 0);
  if (FGrid->OnEndRowSize) FGrid->OnEndRowSize(FGrid, FGrid->Row());
}

void TVynInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
  // The caret at key-down lets KeyUp walk left only when the caret already stood at 0, not on the
  // press that reached it.
  FSelKeyDown = SelStart();
  if (!FGrid) {
    TInplaceEdit::KeyDown(Key, Shift);
    return;
  }
  // Backspace and Delete turn off lookup completion in DoChange. Return, Up and Down leave the
  // mode as it was.
  if (Key == VK_BACK || Key == VK_DELETE) Workmode = false;
  else if (Key != VK_RETURN && Key != VK_UP && Key != VK_DOWN) Workmode = true;
  const bool multiLine = FGrid->WordWrap() || FGrid->MultilineCells();
  if (Key == VK_RETURN) {
    if (!FGrid->Navigation()->AllowCtrlEnter() && multiLine) FGridState->FEditing = false;
    if ((Shift.Contains(ssShift) || Shift.Contains(ssCtrl)) && FGrid->SizeWhileTyping()->Height() &&
        FGrid->MultilineCells())
      GrowWhileTyping();
  }
  // Up and Down move between the text's lines while there are lines to go.
  if (Key == VK_UP && CaretLine() > 0) return;
  if (Key == VK_DOWN && CaretLine() < LastLine()) return;
  FGrid->InplaceEditKeyDown(Key, Shift);
  TInplaceEdit::KeyDown(Key, Shift);
}

// Forces left-to-right advancing for this step and restores the direction even when AdvanceEdit
// throws. The key becomes Return with CursorWalkAlwaysEdit; otherwise the editor hides and the key
// is cleared.
void TVynInplaceEdit::WalkOn(bool Forward, Word& Key) {
  TNavigation* nav = FGrid->Navigation();
  const TAdvanceDirection kept = nav->AdvanceDirection();
  nav->SetAdvanceDirection(TAdvanceDirection::adLeftRight);
  try {
    FGrid->AdvanceEdit(FGrid->Col(), FGrid->Row(), true, true, Forward, false, true);
  } catch (...) {
    nav->SetAdvanceDirection(kept);
    throw;
  }
  nav->SetAdvanceDirection(kept);
  if (nav->CursorWalkAlwaysEdit()) {
    Key = VK_RETURN;
  } else {
    FGrid->HideInplaceEdit();
    Key = 0;
  }
}

bool TVynInplaceEdit::WalkLeft(Word& Key) {
  const Integer col = FGrid->Col(), row = FGrid->Row();
  // A neighbour holding a cell control is reached directly. The key is consumed even when
  // validation refuses, in which case the editor stays.
  if (col > FGrid->FixedCols() && FGrid->HasCellControl(FGrid->DisplayToRealCol(col - 1), row)) {
    Key = 0;
    if (FGrid->ValidateCell(Text())) {
      FGrid->HideInplaceEdit();
      FGrid->SetCol(col - 1);
    }
    return true;
  }
  if (FGrid->ValidateCell(Text())) FGrid->HideInplaceEdit();
  WalkOn(false, Key);
  return Key == 0;
}

bool TVynInplaceEdit::WalkRight(Word& Key) {
  const Integer col = FGrid->Col(), row = FGrid->Row();
  // The next column lies past the current cell's span. Column 3 with span 1 gives 5.
  const Integer next = col + FGrid->CellSpan(FGrid->DisplayToRealCol(col), row).X + 1;
  if (col < FGrid->ColCount() - FGrid->FixedRightCols() - 1 && next < FGrid->ColCount() &&
      FGrid->HasCellControl(FGrid->DisplayToRealCol(next), row)) {
    Key = 0;
    if (FGrid->ValidateCell(Text())) {
      FGrid->HideInplaceEdit();
      FGrid->SetCol(next);
    }
    return true;
  }
  WalkOn(true, Key);
  return Key == 0;
}

void TVynInplaceEdit::KeyUp(Word& Key, TShiftState Shift) {
  if (!FGrid) {
    TInplaceEdit::KeyUp(Key, Shift);
    return;
  }
  TNavigation* nav = FGrid->Navigation();
  // Walking needs no selection, no modifier keys and CursorWalkEditor.
  const bool walk = SelLength() == 0 && Shift.Empty() && nav->CursorWalkEditor();
  if (Key == VK_LEFT || Key == VK_RIGHT) {
    if (!walk) return;
    if (Key == VK_LEFT && SelStart() == 0 && FSelKeyDown == 0) WalkLeft(Key);
    else if (Key == VK_RIGHT && FOldSelStart == GetTextLen()) WalkRight(Key);
    return;
  }
  TInplaceEdit::KeyUp(Key, Shift);
  // Every other key release may complete the typed text from the lookup items.
  DoChange();
  if (FGrid->SizeWhileTyping()->Width()) FGrid->DoAutoSizeCol(FGrid->Col(), FGrid->SizeGrowOnly());
  if (FGrid->SizeWhileTyping()->Height() && FGrid->WordWrap()) {
    FGrid->AutoSizeRow(FGrid->Row(), 0);
    if (FGrid->OnEndRowSize) FGrid->OnEndRowSize(FGrid, FGrid->Row());
  }
}

void TVynInplaceEdit::WMKeyUp(TWMKey& Message) {
  InheritedMessage(Message);
  if (!FGrid || !HandleAllocated()) return;
  const Integer caret = SelStart();
  // A caret at position 0 is not reported.
  if (caret > 0) FGrid->EditorTextPosChanged(Text(), caret);
  const String text = Text();
  // Text starting with '=' switches the grid into formula mode.
  FGrid->EditFormulaMode(!text.empty() && text[0] == u'=');
}

void TVynInplaceEdit::KeyPress(Char& Key) {
  // The refusal flag covers only the next character.
  const bool refused = FEnterRefused;
  FEnterRefused = false;
  if (Key == VK_RETURN && refused) {
    Key = 0;
    return;
  }
  // A refused Enter puts the cell's current value back and is dropped.
  if (FGrid && Key == VK_RETURN && !FGrid->Navigation()->LineFeedOnEnter() && !FGrid->ValidateCell(Text())) {
    SetText(FGrid->GetCurrentCell());
    Key = 0;
    return;
  }
  TInplaceEdit::KeyPress(Key);
  if (!FGrid || !FGrid->Navigation()->AdvanceAuto() || EditMask().empty()) return;
  // With AdvanceAuto on a masked editor, a text with no space left and the caret at its end sends
  // Enter to the grid.
  if (Text().find(u' ') == String::npos && SelStart() == GetTextLen() && Key != 0) {
    Char enter = VK_RETURN;
    FGrid->KeyPress(enter);
  }
}

void TVynInplaceEdit::WMChar(TWMKey& Message) {
  if (!FGrid) {
    InheritedMessage(Message);
    return;
  }
  Char ch = static_cast<Char>(Message.WParam);
  const bool ctrl = CtrlHeld();
  TNavigation* nav = FGrid->Navigation();
  // The keypad's decimal key (scan code bit 6, bit 22 of the key data).
  if (FGrid->ExcelStyleDecimalSeparator() && ch == u'.' && (Message.LParam & (1 << 22)))
    ch = FormatSettings().DecimalSeparator;
  // Ctrl+Enter produces a line feed character (10). It is dropped once after WMKeyDown has already
  // inserted the break.
  if (ch == 10 && FSkipLineFeed) {
    FSkipLineFeed = false;
    return;
  }
  FSkipLineFeed = false;
  if (ch == 10 && ctrl && !(nav->AllowCtrlEnter() && (FGrid->WordWrap() || FGrid->MultilineCells()))) return;
  const String text = Text();
  const Integer start = SelStart(), selected = SelLength();
  // Backspace, Escape and Return always pass the length limit.
  if (FLengthLimit > 0 && ch != VK_BACK && ch != VK_ESCAPE && ch != VK_RETURN) {
    // A pair that does not fit is dropped whole, never half of it.
    const Integer length = static_cast<Integer>(text.size());
    // A plain character is full only with nothing selected, since a selection gets replaced. With
    // limit 10 and length 9, a high surrogate needs 11 and is dropped, and FDroppedHigh then drops
    // its low half.
    const bool full =
        IsHighSurrogate(ch) ? length - selected + 2 > FLengthLimit : selected == 0 && length >= FLengthLimit;
    if (IsLowSurrogate(ch) && FDroppedHigh) {
      FDroppedHigh = false;
      return;
    }
    FDroppedHigh = IsHighSurrogate(ch) && full;
    if (full) return;
  }
  const TEditorType kind = FGridState->EditControl;
  // In text editors with LineFeedOnEnter, Return bypasses TypedChar and inserts a line break.
  if (ch == VK_RETURN && nav->LineFeedOnEnter() && gridcore::IsTextKind(kind)) {
    Message.WParam = ch;
    DefaultHandler(Message);
    return;
  }
  // TypedChar decides whether to beep, insert the character, proper-case the text and allow
  // auto-advance.
  const TCharVerdict v =
      gridcore::TypedChar(kind, ch, text, start, selected, ctrl, FGrid->ValidChars(), FGrid->ValidCharSet());
  if (v.Beep) MessageBeep(0);
  if (v.Enter) {
    Message.WParam = ch;
    InheritedMessage(Message);
    // Proper-casing rewrites the whole text, so the caret is put back where it was.
    if (v.ProperCase && HandleAllocated()) {
      const Integer caret = SelStart();
      SetText(ProperCase(Text()));
      SetSelStart(caret);
      SetSelLength(0);
    }
  }
  if (!v.MayAdvance || !HandleAllocated()) return;
  const Integer most = FGrid->MaxEditLength();
  // Auto-advance fires when the text fills MaxEditLength exactly with the caret at its end.
  if (nav->AdvanceAuto() && most > 0 && GetTextLen() == most && SelLength() == 0 && SelStart() == most) {
    Char enter = VK_RETURN;
    FGrid->KeyPress(enter);
  }
}

// ---- Clipboard, change, completion --------------------------------------------------------

void TVynInplaceEdit::WMPaste(TMessage& Message) {
  if (!FGrid) {
    InheritedMessage(Message);
    return;
  }
  TClipboard* clip = Clipboard();
  // Only text formats allow a paste. The grid's handlers may still refuse it or change the pasted
  // text.
  bool allow = clip->HasFormat(CF_UNICODETEXT) || clip->HasFormat(CF_TEXT);
  String v = allow ? clip->AsText() : String();
  if (FGrid->OnClipboardPaste) FGrid->OnClipboardPaste(this, allow);
  if (allow && FGrid->OnClipboardBeforePasteCell)
    FGrid->OnClipboardBeforePasteCell(this, FGrid->Col(), FGrid->Row(), v, allow);
  if (!allow) return;
  gridcore::TPasteResult r;
  const auto outcome = gridcore::PasteText(FGridState->EditControl, v, Text(), SelStart(), SelLength(), FLengthLimit,
                                           FGrid->ValidChars(), r);
  // TooLong leaves the editor untouched. Any outcome other than Pasted keeps the text but still
  // passes it to the grid.
  if (outcome == gridcore::TPasteOutcome::TooLong) return;
  if (outcome == gridcore::TPasteOutcome::Pasted) SetText(r.Text);
  FGrid->SetCurrentEditText(Text());
  if (outcome == gridcore::TPasteOutcome::Pasted) {
    SetSelStart(r.SelStart);
    SetSelLength(r.SelLength);
  }
  if (FGrid->OnClipboardAfterPasteCell) FGrid->OnClipboardAfterPasteCell(this, FGrid->Col(), FGrid->Row(), Text());
}

void TVynInplaceEdit::WMCopy(TMessage& Message) {
  bool allow = true;
  if (FGrid && FGrid->OnClipboardCopy) FGrid->OnClipboardCopy(this, allow);
  if (allow) InheritedMessage(Message);
}

void TVynInplaceEdit::WMCut(TMessage& Message) {
  bool allow = true;
  if (FGrid && FGrid->OnClipboardCut) FGrid->OnClipboardCut(this, allow);
  if (allow) InheritedMessage(Message);
}

void TVynInplaceEdit::Change() {
  TInplaceEdit::Change();
  if (FGrid && !FGridState->FNoEditChange && FGrid->OnEditChange)
    FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), Text());
}

void TVynInplaceEdit::DoChange() {
  // Completion runs only while typing forward, with no selection and a non-empty lookup list.
  if (!FGrid || !Workmode || !HandleAllocated() || SelLength() != 0) return;
  if (!FGrid->Lookup() || FGrid->LookupItems()->Count() == 0) return;
  const String typed = Text().substr(0, SelStart());
  String completed;
  if (!gridcore::LookupCompletion(typed, FGrid->LookupItems(), FGrid->LookupCaseSensitive(), completed)) return;
  SetText(completed);
  // Selects the completed tail so further typing replaces it. Typed "ab" completed to "abcd"
  // selects 2 to 4.
  SendMessageW(Handle(), EM_SETSEL, typed.size(), completed.size());
  GotKey = false;
}

// ---- Smaller handlers ---------------------------------------------------------------------

void TVynInplaceEdit::CMWantSpecialKey(TMessage& Message) {
  // Result 1 tells the caller that the editor wants Tab for itself.
  if (FGrid && Message.WParam == VK_TAB && FGrid->EditorHandlesTab()) Message.Result = 1;
  else InheritedMessage(Message);
}

void TVynInplaceEdit::WMLButtonDblClk(TWMMouse& Message) {
  InheritedMessage(Message);
  if (FGrid && FGrid->OnDblClickCell) FGrid->OnDblClickCell(FGrid, FGrid->Row(), FGrid->Col());
}

void TVynInplaceEdit::WndProc(TMessage& Message) {
  // Tracks Alt+Backspace between its system key-down and key-up for WMKillFocus.
  if (Message.WParam == VK_BACK) {
    if (Message.Msg == WM_SYSKEYDOWN) FAltBack = true;
    else if (Message.Msg == WM_SYSKEYUP) FAltBack = false;
  }
  TInplaceEdit::WndProc(Message);
}

// ---- Type information ---------------------------------------------------------------------

namespace {

// Publishes the editor's properties, where a value equal to the declared default counts as the
// default.
void PublishInplaceEdit(TClassInfo& ci) {
  using C = TVynInplaceEdit;
  TClassBuilder<C> b(ci);
  b.Property(u"VAlign", &C::VAlign, &C::SetVAlign).Default(false);
  b.Property(u"WordWrap", &C::WordWrap, &C::SetWordWrap).Default(false);
  b.Property(u"LengthLimit", &C::LengthLimit, &C::SetLengthLimit).Default(0);
  b.Property(u"PopupMenu", &C::PopupMenu, &C::SetPopupMenu);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TVynInplaceEdit, TInplaceEdit, PublishInplaceEdit)

void PublishInplaceEditEvents(TClassBuilder<TVynStringGrid>& b) {
  using C = TVynStringGrid;
  b.Event(u"OnClipboardCopy", &C::OnClipboardCopy);
  b.Event(u"OnClipboardCut", &C::OnClipboardCut);
  b.Event(u"OnClipboardPaste", &C::OnClipboardPaste);
  b.Event(u"OnClipboardBeforePasteCell", &C::OnClipboardBeforePasteCell);
  b.Event(u"OnClipboardAfterPasteCell", &C::OnClipboardAfterPasteCell);
  b.Event(u"OnEditChange", &C::OnEditChange);
  b.Event(u"OnDblClickCell", &C::OnDblClickCell);
  b.Event(u"OnEndRowSize", &C::OnEndRowSize);
}

// Registers the editor class and names the grid's editor event signatures.
void RegisterInplaceEditClasses() {
  RegisterClasses({TVynInplaceEdit::StaticClass()});
  RegisterEventTypeName(TClipboardEvent::StaticSignature(), u"TClipboardEvent");
  RegisterEventTypeName(TClipboardPasteCellEvent::StaticSignature(), u"TClipboardPasteCellEvent");
  RegisterEventTypeName(TClipboardAfterPasteCellEvent::StaticSignature(), u"TClipboardAfterPasteCellEvent");
  RegisterEventTypeName(TEditCellChangeEvent::StaticSignature(), u"TEditChangeEvent");
  RegisterEventTypeName(TDblClickCellEvent::StaticSignature(), u"TDblClickCellEvent");
  RegisterEventTypeName(TEndRowSizeEvent::StaticSignature(), u"TEndRowSizeEvent");
}
