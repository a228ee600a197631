// The data-aware combo box: a drop-down button edit whose drop-down is a
// pop-up list, with a display/value map list, two columns, owner drawing, a
// persistent history whose most recent entries sit on top of the list, and
// type-ahead in the edit and in the list. TqxDBComboBox publishes it.
//
// Items and values:
// - An item line is plain text, or two parts split by its first tab. With
//   MapList the first part is shown and the second is what the field stores;
//   without it a line with a tab shows its second part (the first one is the
//   second column of a two-column list).
// - Display parts compare ignoring case; values compare exactly. With
//   MapList a typed text that matches no display part stores an empty value
//   (itself with TwoColumnDisplay); a stored value in no line shows as an
//   empty text. Without MapList the field's own text is shown.
// - The list holds what is shown: the shown part of every line, the history
//   entries it lacks and, with the history's most-recent part on, the newest
//   entries once more on top, newest first. List indexes are therefore not
//   Items indexes.
//
// The drop-down:
// - The list window lives on the desktop (a tool-window popup with a border,
//   never activated) while the control stays a child of its combo; its window
//   procedure is told it has the focus, so it draws a focused selection while
//   the edit keeps the keyboard. It is made on first need and kept.
// - It closes with acceptance on Enter, Tab, a left release inside it, the
//   focus leaving the edit, a press outside the combo and its list (through
//   the unit's mouse hook and a posted CM_CANCELMODE) and DroppedDown :=
//   False; Escape closes without it. An accepted change marks the edit
//   Modified and, with the history on, adds the text and saves the history.
// - The unit keeps one mouse hook for every combo box of the thread. It stays
//   installed after a close-up; the destructor of any combo box removes it,
//   and the next drop-down installs it again.
//
// Keys: while open, Home, End, Left and Right move the caret in the text and
// Up, Down, PgUp and PgDn move the list's selection with the text following;
// characters go to the list's type-ahead and then to the edit. Closed, Up and
// Down step through the items (not inside a grid, which takes them). Typed
// characters from U+0020 to U+F8F8 complete the text (ShowMatchText) and
// choose items by their first character (closed list styles), so Chinese
// committed through an input method matches like typed letters.
//
// Failures: exceptions from the data set entering edit state propagate; an
// exception from OnDrawItem is swallowed; a step to an index outside the
// list does nothing.
#pragma once

#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/Qxdotdot.h"
#include "source/windows/foundation/qxhistorylist.h"

class TqxDBCustomComboBox;
class TqxDBComboBox;

// (Sender, Select): the list closed, with or without acceptance.
using TqxComboCloseUpEvent = TEvent<void(TqxDBComboBox* Sender, bool Select)>;
// (Sender, Value, Accept): a value not yet in the history is to be added.
using TqxAddHistoryItemEvent = TEvent<void(TObject* Sender, const String& Value, bool& Accept)>;

// The combo's Items: every change marks the combo's list for rebuilding
// (sorting does not).
class TqxComboStringList : public TStringList {
  DECLARE_CLASS(TqxComboStringList, TStringList)
 public:
  TqxComboStringList() = default;
  Integer Add(const String& S) override;
  Integer AddObject(const String& S, TObject* AObject) override;
  void Clear() override;
  void Delete(Integer Index) override;
  void Exchange(Integer Index1, Integer Index2) override;
  void Insert(Integer Index, const String& S) override;
  // True when the combo's list window exists.
  bool ListBoxReady();

  TqxDBCustomComboBox* Combo = nullptr;

 private:
  void MarkDirty();
};

// The drop-down list of a combo box.
class TqxPopupListbox : public TCustomListBox {
  DECLARE_CLASS(TqxPopupListbox, TCustomListBox)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxPopupListbox(TComponent* AOwner);
  // Freed with its combo's children or by the combo: the combo forgets it.
  ~TqxPopupListbox() override;

  // The combo box that made it (nil for a list made on its own).
  TqxDBCustomComboBox* Combo() const { return FCombo; }
  // The type-ahead's text so far.
  const String& SearchText() const { return FSearchText; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  // The list's type-ahead (characters forwarded while open, Backspace while
  // closed).
  void KeyPress(Char& Key) override;
  void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) override;

 private:
  void CNCommand(TMessage& Message);
  friend class TqxDBCustomComboBox;

  TqxDBCustomComboBox* FCombo = nullptr;
  // The type-ahead's text so far and the tick of its last key.
  String FSearchText;
  Integer FSearchTickCount = 0;
};

class TqxDBCustomComboBox : public TqxDBCustomCombo {
  DECLARE_CLASS(TqxDBCustomComboBox, TqxDBCustomCombo)
  DECLARE_MESSAGE_MAP
  friend class TqxComboStringList;

 public:
  explicit TqxDBCustomComboBox(TComponent* AOwner);
  ~TqxDBCustomComboBox() override;

  // ---- Introduced virtual operations, in slot order ----
  virtual void SetValue(const String& Value);
  virtual Integer FindItemIndex(const String& Text, Integer StartIndex);
  virtual void CreateListbox();
  virtual void SetItemIndex(Integer Index);
  // The list's rows when ItemHeight is 0: the taller of "A" and a line of
  // Latin and Chinese text in the combo's font, plus 2. Every style's list
  // shows its rows at the item height it is counted in.
  virtual Integer GetDefaultItemHeight();
  virtual void DeleteItem(const String& Value, bool DeleteFromHistory);
  virtual void AddItem(const String& Value, bool AddToHistory);
  virtual void ClearHistory();
  virtual String GetComboValue(const String& DisplayText);
  virtual String GetComboDisplay(const String& Value);
  virtual void ApplyList();

  // ---- Overrides of the button edit ----
  bool IsOwnerDrawn() override;
  void DataChange(TObject* Sender) override;
  bool IsTextEditable() override;
  void GetStoreText(String& Text) override;
  void PaintText(TCanvas* Canvas, const TRect& Rect, Integer Left, Integer Top, const String& Text,
                 bool NoFill) override;
  bool GetDroppedDown() override;
  bool GetFieldMapText(const String& StoreValue, String& DisplayText) override;
  void CloseUp(bool Accept) override;
  bool AllowsTextEdit() override;
  void DropDown() override;

  // ---- Operations ----
  void SetComboText(const String& Value);
  void ListBoxItemsNeeded();
  void EnsureListbox();
  Integer IndexOfText();
  // Index outside the list: nothing. Otherwise the edit state (a calculated
  // field through EditCanModify), the item, Modified; StepToItem then
  // selects the text when it is editable.
  void StepToItem(Integer Index);
  void SelectListItem(Integer Index);
  // The list's selection-change notification: the text follows a key move.
  void ListSelChange();
  void ListMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  // The entries of the most-recent block on top of the list (0 without
  // one); the first list index below it.
  Integer MRUCount() const;

  // ---- Properties ----
  bool MapList() const { return FMapList; }
  void SetMapList(bool Value) { FMapList = Value; }
  TStrings* Items() const { return FItems; }
  void SetItems(TStrings* Value);
  Integer DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(Integer Value) { FDropDownCount = Value; }
  Integer ItemHeight() const { return FItemHeight; }
  void SetItemHeight(Integer Value) { FItemHeight = Value; }
  bool AllowClearKey() const { return FAllowClearKey; }
  void SetAllowClearKey(bool Value) { FAllowClearKey = Value; }
  Integer ItemIndex();
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value);
  Integer DropDownWidth() const { return FDropDownWidth; }
  void SetDropDownWidth(Integer Value) { FDropDownWidth = Value; }
  bool AutoDropDown() const { return FAutoDropDown; }
  void SetAutoDropDown(bool Value) { FAutoDropDown = Value; }
  bool ShowMatchText() const { return FShowMatchText; }
  void SetShowMatchText(bool Value) { FShowMatchText = Value; }
  TqxHistoryList* HistoryList() const { return FHistoryList; }
  void SetHistoryList(TqxHistoryList* Value) { FHistoryList->Assign(Value); }
  bool DisableDropDownList() const { return FDisableDropDownList; }
  void SetDisableDropDownList(bool Value) { FDisableDropDownList = Value; }
  Integer Column1Width() const { return FColumn1Width; }
  void SetColumn1Width(Integer Value) { FColumn1Width = Value; }
  bool TwoColumnDisplay() const { return FTwoColumnDisplay; }
  void SetTwoColumnDisplay(bool Value) { FTwoColumnDisplay = Value; }
  String Value() { return GetValue(); }
  String GetValue();
  bool Sorted() const;
  void SetSorted(bool Value);
  bool DroppedDown() { return GetDroppedDown(); }
  void SetDroppedDown(bool Value);
  TCanvas* Canvas() const;
  TqxPopupListbox* Listbox() const { return FListbox; }

  TNotifyEvent OnDropDown;
  TqxComboCloseUpEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;  // kept; nothing fires it
  TqxAddHistoryItemEvent OnAddHistoryItem;

 protected:
  // ---- Fields, in declaration order ----
  bool FMapList = false;
  TqxComboStringList* FItems = nullptr;
  Integer FDropDownCount = 8;
  Integer FItemHeight = 0;
  TqxPopupListbox* FListbox = nullptr;
  bool FListVisible = false;
  bool FNoKeysEnteredYet = false;
  bool FAllowClearKey = false;
  Integer FItemIndex = -1;
  TComboBoxStyle FStyle = TComboBoxStyle::csDropDown;
  TCanvas* FCanvas = nullptr;
  Integer FDropDownWidth = 0;
  bool FAutoDropDown = false;
  bool FShowMatchText = false;
  TqxHistoryList* FHistoryList = nullptr;
  // (FOnDropDown, FOnCloseUp, FOnDrawItem, FOnMeasureItem and
  // FOnAddHistoryItem are the events above.)
  bool InAutoDropDown = false;
  bool LastShowHint = false;
  String PreDropDownText;
  bool DoSelChange = false;
  bool DirtyListBox = false;
  bool FDisableDropDownList = false;
  Integer FColumn1Width = 0;
  bool FTwoColumnDisplay = false;

  void Reset() override;
  void WndProc(TMessage& Message) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;

  // The history is on (HistoryList.Enabled).
  bool HistoryOn() const;
  // The history's most-recent part is on.
  bool MRUOn() const;
  // The list is open and has its window.
  bool ListOpen() const;
  // Puts the data set into edit state for a key that clears or steps the
  // value: the data link first, then a calculated field the edit base may
  // modify; False when it stays out of edit state.
  bool EnterEditForKey();
  // The list's type-ahead result applied to the combo.
  void ApplyListSearch(Char Key, const String& SearchText, Integer Found, Integer OldIndex);

 private:
  void CNKeyDown(TMessage& Message);
  void CMEnter(TMessage& Message);
  void CMCancelMode(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMCut(TMessage& Message);
  void WMClear(TMessage& Message);
  void WMPaste(TMessage& Message);
  bool ListWindowNeeded();
  // The selection-following part of DropDown's placement and showing.
  void PlaceList(Integer ListWidth, Integer ListHeight);
  friend class TqxPopupListbox;
};

class TqxDBComboBox : public TqxDBCustomComboBox {
  DECLARE_CLASS(TqxDBComboBox, TqxDBCustomComboBox)
 public:
  explicit TqxDBComboBox(TComponent* AOwner) : TqxDBCustomComboBox(AOwner) {}
};

namespace qxedits {

// The unit's one mouse hook while a combo box is (or was) open; 0 when none.
extern HHOOK ComboMouseHook;
LRESULT qxComboMouseHookProc(int Code, WPARAM Message, LPARAM Info);
// Removes the hook when one is installed.
void RemoveComboMouseHook();

}  // namespace qxedits

// Registers the combo box classes with their published properties and
// their event types by name.
void RegisterComboBoxClasses();
