// Internal to gridlib/editors: the steps the in-cell editors share when
// they end, cancel or advance the grid's edit, claim keys and place the
// caret. Each takes the editor's grid; none keeps state.
#pragma once

#include <functional>

#include "gridlib/core/VynGridTypes.h"

namespace grideditors {

// Read from the keyboard state at that moment, not from a key's shift state.
bool ShiftHeld();
bool GoTabs(TVynStringGrid* G);

// Escape: the edit is cancelled (the cell keeps the text it had when the
// editor opened, nothing is read back), then ended as any key ends it,
// which gives the grid the focus.
void CancelGridEdit(TVynStringGrid* G, TShiftState Shift);

// Enter with AdvanceOnEnter: the edit ends, the grid takes the focus and
// moves on as an edit ended by Enter does (the editor reopening there);
// the key becomes 0.
void EndAndAdvance(TVynStringGrid* G, Word& Key);

// Tab with goTabs: the edit ends, the grid takes the focus and moves one
// cell, backwards while Shift is held.
void EndAndTab(TVynStringGrid* G);

// Text written to the current cell and validated while the editor is still
// open: false when refused (the grid holds the settled text in
// FNewCellText).
bool WriteAndValidate(TVynStringGrid* G, const String& Text);

// Tab after an accepted write: with goTabs the edit ends and the grid moves
// a cell (true: nothing more to do); without, a Tab key is posted to the
// grid's window and the caller goes on with the key (false).
bool HandTabOn(TVynStringGrid* G);

// A key that ends the edit while the editor's list is open: the edit
// ends (the value read back), Left and Right move the grid's current cell
// sideways, and the paging and arrow keys are spent (the grid does not
// move on them afterwards).
void EndFromOpenList(TVynStringGrid* G, Word& Key, TShiftState Shift);

// The last step of an ending key: the grid ends the edit with the key
// (moving as the key says), opens the next cell's editor when it advances
// with AdvanceOnEnter and AdvanceAutoEdit, and the key is spent.
void DoneWithKey(TVynStringGrid* G, Word& Key, TShiftState Shift);

// The keys an editor claims from the form's dialog keys, beside the
// inherited answer: Enter and Escape always, Tab when TabIsTheEditors.
void ClaimEditKeys(TMessage& Message, bool TabIsTheEditors);

// The caret under the pointer when the editor was opened by a left click
// (MouseOpened: the grid's LButFlg, or nil without a grid; cleared once
// used): Window answers EM_CHARFROMPOS; Editor's client area, both ends
// included, bounds the click.
void PlaceCaretAtClick(bool* MouseOpened, TWinControl* Editor, HWND Window,
                       const std::function<void(Integer)>& SetCaret);

// The settled text shown with the caret after it, nothing selected.
template <class E>
void ShowWithCaretAtEnd(E* Editor, const String& S) {
  Editor->SetText(S);
  Editor->SetSelStart(static_cast<Integer>(S.size()));
  Editor->SetSelLength(0);
}

}  // namespace grideditors
