// TInplaceEdit: the editor a grid shows over its current cell.
#include "platform/grids/Grids.h"

// Routes WM_GETDLGCODE and WM_KILLFOCUS to the two handlers at the end of this file.
BEGIN_MESSAGE_MAP(TInplaceEdit)
  MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode)
  MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus)
END_MESSAGE_MAP

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
  // The editor starts hidden, without a border or 3D look, and outside the tab order, so it blends
  // into the cell it covers.
  SetParentCtl3D(false);
  SetCtl3D(false);
  SetTabStop(false);
  SetBorderStyle(TBorderStyle::bsNone);
  SetVisible(false);
}

// Null when the owner is not a TCustomGrid; every method below checks for that and falls back to
// plain edit behaviour.
TCustomGrid* TInplaceEdit::Grid() const { return DynCast<TCustomGrid>(Owner()); }

void TInplaceEdit::CreateParams(TCreateParams& Params) {
  TCustomMaskEdit::CreateParams(Params);
  // EM_SETRECTNP in PlaceEditWindow is handled only by multiline edit controls, so without this
  // style the formatting rectangle would not be set.
  Params.Style |= ES_MULTILINE;
}

// Re-creating the window keeps the text (the framework's), the mask (a
// field of the edit), the bounds and the selection.
void TInplaceEdit::DestroyWnd() {
  // The selection can only be read while a handle exists; the flag tells CreateWnd there is a
  // selection to restore.
  if (HandleAllocated()) {
    keptSelStart_ = SelStart();
    keptSelLength_ = SelLength();
    selectionKept_ = true;
  }
  TCustomMaskEdit::DestroyWnd();
}

void TInplaceEdit::CreateWnd() {
  TCustomMaskEdit::CreateWnd();
  // The flag is cleared before restoring, so a later creation that had no DestroyWnd before it
  // does not reapply an old selection.
  if (selectionKept_) {
    selectionKept_ = false;
    SetSelStart(keptSelStart_);
    SetSelLength(keptSelLength_);
  }
}

void TInplaceEdit::LoadCellContents() {
  TCustomGrid* g = Grid();
  if (!g) return;
  // The mask goes in before the text, so the text is set while the current cell's mask is in force
  // rather than the previous cell's.
  SetEditMask(g->GetEditMask(g->Col(), g->Row()));
  SetText(g->GetEditText(g->Col(), g->Row()));
  SetMaxLength(g->GetEditorLimit());
}

void TInplaceEdit::PlaceEditWindow() {
  // Insets the text 2 pixels on the left, top and right and leaves the bottom at full height: a 64
  // by 24 editor gets (2, 2, 62, 24). EM_SCROLLCARET then brings the caret back into view.
  RECT r{2, 2, Width() - 2, Height()};
  SendMessageW(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
  SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
}

void TInplaceEdit::Deselect() {
  // Collapses the selection to a caret after the last character.
  SetSelStart(GetTextLen());
  SetSelLength(0);
}

bool TInplaceEdit::EditCanModify() {
  TCustomGrid* g = Grid();
  // With no grid the editor allows editing.
  return g ? g->CanModifyCell() : true;
}

void TInplaceEdit::DblClick() {
  if (TCustomGrid* g = Grid()) g->DblClick();
}

void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
  TCustomGrid* g = Grid();
  if (!g) {
    TCustomMaskEdit::KeyDown(Key, Shift);
    return;
  }
  // After the grid has handled the key, zeroing it skips both the grid's OnKeyDown call at the end
  // and the edit's own handling.
  auto toGrid = [&] {
    g->KeyDown(Key, Shift);
    Key = 0;
  };
  const bool always = g->Options().Contains(goAlwaysShowEditor), ctrl = Shift.Contains(ssCtrl);
  const Integer start = SelStart(), stop = start + SelLength(), length = GetTextLen();
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_ESCAPE:
      toGrid();
      return;
    case VK_INSERT:
      if (Shift.Empty()) {
        toGrid();
        return;
      }
      if (Shift == TShiftState{ssShift} && !g->CanModifyCell()) {
        Key = 0;
        return;
      }
      break;
    case VK_DELETE:
      if (Shift == TShiftState{ssCtrl}) {
        toGrid();
        return;
      }
      if (!g->CanModifyCell()) {
        Key = 0;
        return;
      }
      break;
    case VK_TAB:
      if (!Shift.Contains(ssAlt)) {
        toGrid();
        return;
      }
      break;
    case VK_LEFT:
    case VK_HOME:
      // With goAlwaysShowEditor, the key moves between cells when Ctrl is held, or when there is a
      // caret at 0 or the whole text is selected. For "abc", selection 0..3 goes to the grid; a
      // caret at 1 stays in the edit.
      if (always && (ctrl || (start == 0 && (stop == 0 || stop == length)))) {
        toGrid();
        return;
      }
      break;
    case VK_RIGHT:
    case VK_END:
      // For "abc", a caret at 3 (start == stop == length) or the selection 0..3 goes to the grid;
      // the selection 1..3 stays in the edit.
      if (always && (ctrl || ((start == 0 || start == stop) && stop == length))) {
        toGrid();
        return;
      }
      break;
    case VK_F2:
      // F2 fires the grid's OnKeyDown and drops the selection, and it never reaches the edit's own
      // handling.
      if (g->OnKeyDown) g->OnKeyDown(g, Key, Shift);
      Deselect();
      return;
    default:
      break;
  }
  // The handler gets the grid as sender and may zero Key to stop the edit's handling.
  if (Key && g->OnKeyDown) g->OnKeyDown(g, Key, Shift);
  if (Key) TCustomMaskEdit::KeyDown(Key, Shift);
}

void TInplaceEdit::KeyPress(Char& Key) {
  TCustomGrid* g = Grid();
  if (g) {
    // The grid sees each character first and can swallow it by zeroing Key.
    g->KeyPress(Key);
    if (Key == 0) return;
    // A printable character (code 32 or above) that the grid rejects is dropped with a beep.
    if (Key >= 32 && !g->AcceptsEditorKey(Key)) {
      Key = 0;
      MessageBeep(0);
      return;
    }
  }
  switch (Key) {
    case u'\t':
    case 27:
      Key = 0;
      return;
    case u'\r':
      // Enter toggles between selecting the whole text and a caret at its end.
      if (SelStart() == 0 && SelLength() == GetTextLen()) Deselect();
      else SelectAll();
      Key = 0;
      return;
    default:
      break;
  }
  // Backspace (8), Ctrl+V (22), Ctrl+X (24) and printable characters change the text, so a
  // read-only cell swallows them.
  const bool modifies = Key == 8 || Key == 22 || Key == 24 || Key >= 32;
  if (modifies && g && !g->CanModifyCell()) {
    Key = 0;
    return;
  }
  TCustomMaskEdit::KeyPress(Key);
}

void TInplaceEdit::WMGetDlgCode(TWMGetDlgCode& Message) {
  // Asks the dialog manager to pass arrow keys and characters to the edit. Tab is passed only when
  // the grid's goTabs option is set.
  Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (TCustomGrid* g = Grid(); g && g->Options().Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
}

void TInplaceEdit::WMKillFocus(TWMKillFocus& Message) {
  InheritedMessage(Message);
  // Repaints the grid's selection after focus has left the editor.
  if (TCustomGrid* g = Grid()) g->InvalidateSelection();
}
