// The memo picker (TVynMemoDropDown): a drop-down edit whose value is a
// multi-line text (MemoText), edited in a memo inside the drop-down window
// while the edit line shows its first line.
//
// What it promises:
//  - Every change of MemoText rewrites the edit line: the first line (empty
//    for no lines), followed by "..." when more lines follow and the line
//    is narrower than the edit's text rectangle; a line wider than the
//    rectangle is cut to the longest prefix that is narrower together with
//    "..." (whole characters: a surrogate pair is never split), and stays
//    whole when not even "..." fits or when it is exactly as wide. Without
//    a window (and no parent to make one) the whole first line is shown,
//    with "..." when more lines follow. Lines of any length are cut in
//    time proportional to what fits, not to the line's length.
//  - Text set on the edit (by code or typed) becomes MemoText, one line or
//    several at its line breaks. A text with a line break is then shown as
//    above; a single line the user types stays as typed (the edit scrolls),
//    so that typing past the edge never replaces characters with "...".
//  - The memo is made with the drop-down window and reused; it holds a
//    working copy while the window is open: closing accepted (Enter in the
//    edit, F4, a click elsewhere) copies it back to MemoText, closing
//    cancelled (Escape, Alt+Up/Down in the memo) discards it.
//  - In the memo, Enter, Tab and the arrow keys stay in the memo; only keys
//    with Alt, Escape and F4 (and characters with Alt or Escape) go on to
//    the edit. Ctrl+A selects all of the memo's text.
#pragma once

#include "gridlib/editors/VynDropDown.h"
#include "platform/ui/StdCtrls.h"

class TPopupMenu;

class TVynMemoDropDown : public TVynPickerDropDown {
  DECLARE_CLASS(TVynMemoDropDown, TVynCustomDropDown)
 public:
  using TVynCustomDropDown::DropDownForm;
  using TVynCustomDropDown::DropDownHeight;
  using TVynCustomDropDown::EditorEnabled;
  using TVynCustomDropDown::EditRect;
  using TVynCustomDropDown::SetDropDownHeight;
  using TVynCustomDropDown::SetEditorEnabled;
  explicit TVynMemoDropDown(TComponent* AOwner);
  ~TVynMemoDropDown() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The value. The writer copies the lines.
  TStrings* MemoText() const { return FMemoText; }
  void SetMemoText(TStrings* Value);
  // Applied to the memo at the next opening.
  TPopupMenu* MemoPopup() const { return FMemoPopup; }
  void SetMemoPopup(TPopupMenu* Value);
  TScrollStyle MemoScrollBars() const { return FMemoScrollBars; }
  void SetMemoScrollBars(TScrollStyle Value) { FMemoScrollBars = Value; }
  // Applied to the memo at once while the window is open.
  bool MemoReadOnly() const { return FMemoReadOnly; }
  void SetMemoReadOnly(bool Value);
  // Fired on every change inside the memo.
  TNotifyEvent OnMemoChange;

  // The memo in the drop-down window (nil at design time).
  TMemo* Memo() const { return FMemo; }

 protected:
  void CreateDropDownForm() override;
  void BeforeDropDown() override;
  void DoHideDropDown(bool Cancel) override;
  void AfterDropUp(TObject* Sender) override;
  void DropDownControlKeyDown(TObject* Sender, Word& Key, TShiftState Shift) override;
  void DropDownControlKeyUp(TObject* Sender, Word& Key, TShiftState Shift) override;
  void DropDownControlKeyPress(TObject* Sender, Char& Key) override;
  void Change() override;
  // Rewrites the edit line from MemoText (MemoText's change event).
  void MemoTextChanged(TObject* Sender);
  // The memo's own keys (Escape, Alt+Up/Down, Ctrl+A); Key becomes 0 when
  // the key was used up here.
  void MemoKeyDown(TObject* Sender, Word& Key, TShiftState Shift);

  bool FInternalUpdate = false;

 private:
  void MemoChange(TObject* Sender);
  // The line the edit shows for MemoText.
  String EditLine();

  TStringList* FMemoText;
  TMemo* FMemo = nullptr;
  TPopupMenu* FMemoPopup = nullptr;
  TScrollStyle FMemoScrollBars = TScrollStyle::ssNone;
  bool FMemoReadOnly = false;
  // MemoText is being written from the edit's own text.
  bool FFromEdit = false;
};
