// The string grid's plain in-place editor: the platform's masked, multi-line
// cell editor taught the grid's editor kinds. What it promises:
//
// - Typed characters obey the kind of the cell (digits only, floats with one
//   decimal separator, upper, lower or proper case, a set of valid
//   characters); refused characters beep or vanish silently as the kind
//   says, and nothing passes a length limit (LengthLimit, taken from the
//   grid's MaxEditLength whenever the window is made; 0 or less: none).
// - Paste reads the clipboard's Unicode text, trims one trailing line break,
//   and lands only when the whole result fits the limit and the kind; a
//   refused paste changes nothing and says nothing.
// - Enter, Tab and arrow walks out of the text validate the value
//   (ValidateCell), and so does a click on another cell of the grid; a
//   refusal keeps the editor open with the value as the validation left it
//   and the current cell where it is. A move by code does not validate. Escape shows the text the cell had when the
//   edit began and leaves the stored value as it was.
// - Lookup completion (DoChange) completes the text from the grid's
//   LookupItems after every typed key but Backspace and Delete and selects
//   the completed part.
// - Clipboard events fire with this editor as Sender; the change and
//   double-click events with the grid.
// - VAlign (right-aligned) and WordWrap recreate the window when they change.
#pragma once

#include <bitset>

#include "platform/grids/Grids.h"

class TVynStringGrid;
struct TVynGridState;

// Characters below 256 that edValidChars accepts when ValidChars is empty.
using TValidCharSet = std::bitset<256>;

// The grid's events of editing in the plain editor. The clipboard events'
// Sender is the editor.
using TClipboardEvent = TEvent<void(TObject* Sender, bool& Allow)>;
using TClipboardPasteCellEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, String& Value, bool& Allow)>;
using TClipboardAfterPasteCellEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, const String& Value)>;
using TEditCellChangeEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, const String& Value)>;
using TDblClickCellEvent = TEvent<void(TObject* Sender, Integer ARow, Integer ACol)>;
using TEndRowSizeEvent = TEvent<void(TObject* Sender, Integer ARow)>;

class TVynInplaceEdit : public TInplaceEdit {
  DECLARE_CLASS(TVynInplaceEdit, TInplaceEdit)
  DECLARE_MESSAGE_MAP
 public:
  // AOwner must be the grid (anything else edits like the platform's editor).
  explicit TVynInplaceEdit(TComponent* AOwner);

  bool VAlign() const { return FValign; }
  void SetVAlign(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  Integer LengthLimit() const { return FLengthLimit; }
  void SetLengthLimit(Integer Value) { FLengthLimit = Value; }
  // Lookup completion of the text before the caret.
  void DoChange();
  // Validates the text as Enter does, for a click on another cell: false
  // when refused, the editor then open with the value as validation left
  // it.
  bool ValidateBeforeMove();

  void LoadCellContents() override;
  void PlaceEditWindow() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void Change() override;

 private:
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TWMKillFocus& Message);
  void WMKeyDown(TWMKey& Message);
  void WMKeyUp(TWMKey& Message);
  void WMChar(TWMKey& Message);
  void WMPaste(TMessage& Message);
  void WMCopy(TMessage& Message);
  void WMCut(TMessage& Message);
  void WMLButtonDblClk(TWMMouse& Message);
  void CMWantSpecialKey(TMessage& Message);

  // After a refused validation: the value as validation left it, the
  // caret or selection as on opening, the grid's old text put back.
  void Refused(const String& OldCellText, bool Repaint);
  // Validates T; on success shows the validated value.
  bool Validated(const String& T, const String& OldCellText, bool Repaint);
  void CaretToEnd();
  // Arrow walks out of the text (key-up): true when the key was consumed.
  bool WalkLeft(Word& Key);
  bool WalkRight(Word& Key);
  void WalkOn(bool Forward, Word& Key);
  void GrowWhileTyping();
  Integer CaretLine();
  Integer LastLine();

  Integer FSelKeyDown = 0;
  Integer FOldSelStart = 0;
  Integer FLengthLimit = 0;
  bool FValign = false;
  bool FWordWrap = false;
  bool GotKey = false;
  bool Workmode = false;
  TVynStringGrid* FGrid = nullptr;
  // The grid's working state (nil without a grid), taken with it.
  TVynGridState* FGridState = nullptr;
  Integer FColE = -1, FRowE = -1;
  bool FAltBack = false;
  // The window was made for a password cell.
  bool FPasswordWindow = false;
  // Ctrl+Enter broke the line already: its line feed character goes.
  bool FSkipLineFeed = false;
  // The high half of a pair was refused by the limit: so is the low half.
  bool FDroppedHigh = false;
  // Enter's key-down was refused by validation: its character is dropped.
  bool FEnterRefused = false;
};
