/*
 * Carries out the shared editing steps through the grid's public members. Each ending step hides
 * the in-place editor, gives the grid the focus when it can take it, and only then moves the
 * current cell, so the move happens with the grid focused.
 */
#include "gridlib/editors/VynGridEditorsShared.h"

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridSettings.h"

namespace grideditors {

// GetKeyState sets the high bit, giving a negative value, while the key is down.
bool ShiftHeld() { return GetKeyState(VK_SHIFT) < 0; }

bool GoTabs(TVynStringGrid* G) { return G->Options().Contains(goTabs); }

void CancelGridEdit(TVynStringGrid* G, TShiftState Shift) {
  G->CancelInplaceEdit();
  G->DoneInplaceEdit(VK_ESCAPE, Shift);
}

void EndAndAdvance(TVynStringGrid* G, Word& Key) {
  G->HideInplaceEdit();
  if (G->CanFocus()) G->SetFocus();
  Key = 0;
  // Key is spent before the grid advances, so the caller does not pass Enter on.
  G->AdvanceEdit(G->Col(), G->Row(), false, true, true, false, true);
}

void EndAndTab(TVynStringGrid* G) {
  G->HideInplaceEdit();
  if (G->CanFocus()) G->SetFocus();
  G->AdvanceOnTab(ShiftHeld());
}

void EndFromOpenList(TVynStringGrid* G, Word& Key, TShiftState Shift) {
  G->HideInplaceEdit();
  if (Key == VK_LEFT || Key == VK_RIGHT) {
    // A copy goes to the grid, so whatever the grid's KeyDown does to it, the original key still
    // decides the spending below.
    Word sideways = Key;
    static_cast<TBaseGrid*>(G)->KeyDown(sideways, Shift);
  }
  if (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN) Key = 0;
}

void DoneWithKey(TVynStringGrid* G, Word& Key, TShiftState Shift) {
  G->DoneInplaceEdit(Key, Shift);
  if (G->Navigation()->AdvanceOnEnter() && G->Navigation()->AdvanceAutoEdit()) G->ShowInplaceEdit();
  Key = 0;
}

bool WriteAndValidate(TVynStringGrid* G, const String& Text) {
  G->SetCurrentCell(Text);
  return G->ValidateCell(Text);
}

bool HandTabOn(TVynStringGrid* G) {
  if (GoTabs(G)) {
    EndAndTab(G);
    return true;
  }
  // Posted, not sent, so the grid sees Tab only after the editor's handler returns.
  PostMessage(G->Handle(), WM_KEYDOWN, VK_TAB, 0);
  return false;
}

void ClaimEditKeys(TMessage& Message, bool TabIsTheEditors) {
  const WPARAM key = Message.WParam;
  if (key == VK_RETURN || key == VK_ESCAPE || (key == VK_TAB && TabIsTheEditors)) Message.Result = 1;
}

void PlaceCaretAtClick(bool* MouseOpened, TWinControl* Editor, HWND Window,
                       const std::function<void(Integer)>& SetCaret) {
  if (!MouseOpened || !*MouseOpened || !Window) return;
  POINT sp{};
  GetCursorPos(&sp);
  const TPoint p = Editor->ScreenToClient(sp);
  if (p.X < 0 || p.Y < 0 || p.X > Editor->Width() || p.Y > Editor->Height()) return;
  POINT wp = sp;
  ScreenToClient(Window, &wp);
  const LRESULT at = SendMessageW(Window, EM_CHARFROMPOS, 0, MAKELPARAM(wp.X, wp.Y));
  // -1 means no character position; the flag then stays set and a later call can try again.
  if (at == -1) return;
  SetCaret(LOWORD(at));
  *MouseOpened = false;
}

}  // namespace grideditors
