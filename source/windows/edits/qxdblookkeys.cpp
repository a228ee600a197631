// The lookup combo's keys, clipboard, focus and mouse: which keys open,
// accept or cancel the drop-down, which start the incremental search, which
// go to a grid the combo edits a cell of, and how typing is refused while
// the value may not change.
#include <algorithm>

#include "platform/core/FlagScope.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/db/DataLinks.h"
#include "platform/db/Fields.h"
#include "platform/grids/Grids.h"
#include "platform/ui/Forms.h"
#include "source/windows/edits/qxdblook.h"
#include "source/windows/edits/qxdblookbinding.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxFieldChecks.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/qxdbedit.h"
#include "source/windows/grid/Qxdbgrid.h"

using LO = TqxDBLookupListOption;
using Style = TqxDBLookupComboStyle;

namespace {

// Ctrl+V and Ctrl+X count as editing keys in KeyPress, like typed characters: they put the field
// into edit, and they are dropped when CanEdit refuses.
constexpr Char kCtrlV = 22;
constexpr Char kCtrlX = 24;

// Each of the three answers null when the parent is not of that grid kind, so callers test the
// result before using it.
TCustomGrid* ParentGrid(TControl* C) { return dynamic_cast<TCustomGrid*>(C->Parent()); }
TqxCustomDBGrid* ParentDBGrid(TControl* C) { return dynamic_cast<TqxCustomDBGrid*>(C->Parent()); }
TqxDBGrid* ParentQxDBGrid(TControl* C) { return dynamic_cast<TqxDBGrid*>(C->Parent()); }

// The two ranges overlap: a character from 0x20 to 0x3F, such as '5' (0x35), is both typing and
// picture input, while one above 0xF8F8 counts only as picture input.
bool IsTypingChar(Char Key) { return Key >= 0x20 && Key <= 0xF8F8; }
bool IsPictureChar(Char Key) { return (Key >= 0x20 && Key <= 0x3F) || Key >= 0xF8F9; }
bool IsClearKey(Word Key) { return Key == VK_BACK || Key == VK_DELETE; }

// An indexed library table that narrows its range while searching, and
// whose range an emptied text cancels.
bool NarrowsSearch(TqxDBCustomLookupCombo* C) {
  // A query table, or a combo with no indexed lookup table, never narrows. A null or empty
  // NarrowSearch variable counts as false.
  TDataSet* table = C->IndexedLookupTable();
  if (!table || qxIsQueryTable(table)) return false;
  Variant v;
  qxGetVariable(table, u"NarrowSearch", v);
  return !v.IsNull() && !v.IsEmpty() && v.AsBoolean();
}

void CancelRange(TqxDBCustomLookupCombo* C) {
  // Both callers run this only after NarrowsSearch has found an indexed table.
  qxSetVariable(C->IndexedLookupTable(), u"FastCancelRange", Variant(true));
}

// The parent grid's own OnKeyDown, unless an Enter or Tab reaches a combo
// that is not the active control.
void GridOnKeyDown(TqxDBCustomLookupCombo* C, TCustomGrid* Grid, Word& Key, TShiftState Shift) {
  // Only Enter and Tab are held back from a combo that is not the active control; every other key
  // reaches the grid's handler whenever one is assigned.
  if (Screen->ActiveControl() != C && (Key == VK_RETURN || Key == VK_TAB)) return;
  if (Grid->OnKeyDown) Grid->OnKeyDown(Grid, Key, Shift);
}

}  // namespace

// ---- Key tests -------------------------------------------------------------------------

bool TqxDBCustomLookupCombo::AllowsTextEdit() { return GetDroppedDown() || FStyle == Style::csDropDown; }

// Backspace, Space, Delete, codes 48 through 111 and codes above 145 are search keys. Codes 112
// through 145 and those below 48 are not.
bool TqxDBCustomLookupCombo::IsSearchKey(Word Code) {
  return Code == VK_BACK || Code == VK_SPACE || Code == VK_DELETE || (Code >= 48 && Code <= 111) || Code > 145;
}

// Predicts the text a key will leave before the edit applies it. Backspace removes the character
// before the caret and ignores any selection, so "abc" with the caret at 2 gives "ac". A caret at
// 0 or past the end leaves the text unchanged. Any other key replaces the selection: "abcd" with
// SelStart 1 and SelLength 2 and key 'x' gives "axd".
String TqxDBCustomLookupCombo::TextAfterKey(Char Key) {
  const String text = Text();
  const auto caret = static_cast<std::size_t>(std::max<Integer>(0, SelStart()));
  if (Key == VK_BACK) {
    if (text.empty() || caret == 0 || caret > text.size()) return text;
    String result = text;
    result.erase(caret - 1, 1);
    return result;
  }
  // Head and tail are clamped to the text, so a stale or oversized selection never indexes past
  // the end.
  const std::size_t head = std::min(caret, text.size());
  const std::size_t tail = std::min(text.size(), head + static_cast<std::size_t>(std::max<Integer>(0, SelLength())));
  return text.substr(0, head) + String(1, Key) + text.substr(tail);
}

// ---- CN_KEYDOWN ------------------------------------------------------------------------

void TqxDBCustomLookupCombo::CNKeyDown(TMessage& Message) {
  // At design time the message takes only the inherited handling.
  if (qxIsDesigning(this)) {
    InheritedMessage(Message);
    return;
  }
  const Word key = static_cast<Word>(Message.WParam);
  TqxCustomDBGrid* dbGrid = ParentDBGrid(this);
  // Outside a DB grid, an open drop-down sends Escape back here without the inherited handling.
  // Escape in a closed, unmodified combo falls through to the code below.
  if (key == VK_ESCAPE && !dbGrid) {
    if (GetDroppedDown()) return;
    if (Modified()) {
      // Escape in a closed combo brings back what it showed on entering.
      FGrid->SetDisplayValue(OldDisplayValue);
      FGrid->SetValue(OldLookupValue);
      SetText(OldDisplayValue);
      // A bound combo stays marked modified and an unbound one does not. The field link's Reset
      // then runs inside the SkipDataChange scope.
      SetModified(FFieldLink->Field() != nullptr);
      TFlagScope skip(SkipDataChange);
      FFieldLink->Reset();
      return;
    }
  }
  // While an auto drop-down search runs, the key gets no further handling here.
  if (InAutoDropDown) return;
  // Enter counts as Tab only inside a DB grid that has dgEnterToTab.
  const bool enterToTab = key == VK_RETURN && dbGrid && dbGrid->KeyOptions().Contains(TqxDBGridKeyOption::dgEnterToTab);
  // Tab, or Enter acting as Tab, on an open drop-down takes the looked-up record, accepts it with
  // CloseUp(true) and selects the text.
  if ((key == VK_TAB || enterToTab) && GetDroppedDown()) {
    FetchLookupValues();
    if (InList) GridClick(this);
    CloseUp(true);
    SelectAllText();
  }
  // Inside a parent grid, Enter always moves the focus to the grid, and Tab does so only with
  // goTabs. The key is replayed to the focused grid only for an inspector parent, for Tab, or for
  // Enter acting as Tab.
  if (key == VK_TAB || key == VK_RETURN) {
    if (GetDroppedDown()) return;
    TCustomGrid* grid = ParentGrid(this);
    const bool tabs = key == VK_TAB && grid && grid->Options().Contains(TGridOption::goTabs);
    if (grid && (key == VK_RETURN || tabs)) {
      if (grid->CanFocus()) grid->SetFocus();
      if (grid->Focused() && (qxParentIsInspector(this) || key == VK_TAB || enterToTab)) {
        Word k = key;
        grid->KeyDown(k, KeyDataToShiftState(static_cast<LongInt>(Message.LParam)));
      }
      return;
    }
  }
  // In a multi-line edit, Enter (and Escape while unmodified) goes first to the parent's
  // CN_KEYDOWN. A nonzero answer marks the message handled, so it skips the inherited handling.
  const bool multiLine = HandleAllocated() && (GetWindowLong(Handle(), GWL_STYLE) & ES_MULTILINE) != 0;
  if ((key == VK_RETURN || key == VK_ESCAPE) && (!Modified() || key == VK_RETURN) && multiLine && Parent() &&
      Parent()->HandleAllocated()) {
    if (SendMessage(Parent()->Handle(), CN_KEYDOWN, Message.WParam, Message.LParam) != 0) {
      Message.Result = 1;
      return;
    }
  }
  InheritedMessage(Message);
}

// ---- KeyDown ---------------------------------------------------------------------------

void TqxDBCustomLookupCombo::ForwardKeyToGrid(Word& Key, TShiftState Shift) {
  // The key reaches the grid even when the grid cannot take the focus. Zeroing it afterwards makes
  // the combo's own handling skip it.
  TCustomGrid* grid = ParentGrid(this);
  if (!grid) return;
  if (grid->Visible() && grid->CanFocus()) grid->SetFocus();
  grid->KeyDown(Key, Shift);
  Key = 0;
}

namespace {

// The keys that open the drop-down or move through it.
bool IsDropDownKey(Word Key) {
  return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN || Key == VK_F4;
}

}  // namespace

// The keys a closed combo editing a grid's cell hands to the grid. False
// when KeyDown ends here (F2 kept by the grid's handler).
bool TqxDBCustomLookupCombo::CellEditorKeys(TCustomGrid* Grid, Word& Key, TShiftState Shift) {
  const bool alt = Shift.Contains(TShiftStateItem::ssAlt);
  const bool ctrl = Shift.Contains(TShiftStateItem::ssCtrl);
  const auto len = static_cast<Integer>(Text().size());
  const Integer selStart = SelStart(), selEnd = SelStart() + SelLength();
  TqxDBGrid* qxGrid = ParentQxDBGrid(this);
  const bool editorAlways = qxGrid && qxGrid->Options().Contains(TqxDBGridOption::dgAlwaysShowEditor);
  // Taking "abc" as an example: the caret at 3 with no selection is atEnd, and the caret at 0 with
  // no selection is atStart. A selection of all three characters is both, so either direction can
  // leave the cell.
  const bool atEnd = selEnd == len && (SelLength() == 0 || selStart == 0);
  const bool atStart = selStart == 0 && (selEnd == 0 || selEnd == len);
  switch (Key) {
    // Escape on unchanged text goes to the grid with ProcessingNotInList held. CMExit returns at
    // once while that flag is set, so the focus moving to the grid writes no record.
    case VK_ESCAPE:
      if (!Modified()) {
        TFlagScope notInList(ProcessingNotInList);
        ForwardKeyToGrid(Key, Shift);
      }
      break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_INSERT: ForwardKeyToGrid(Key, Shift); break;
    case VK_UP:
    case VK_DOWN:
      if (!alt) ForwardKeyToGrid(Key, Shift);
      break;
    case VK_END:
    case VK_RIGHT:
      // Caret keys leave the cell only in a grid with dgAlwaysShowEditor, and only at the text's
      // edge or with Ctrl held.
      if (editorAlways && (ctrl || atEnd)) ForwardKeyToGrid(Key, Shift);
      break;
    case VK_HOME:
    case VK_LEFT:
      if (editorAlways && (ctrl || atStart)) ForwardKeyToGrid(Key, Shift);
      break;
    case VK_DELETE:
      if (ctrl) ForwardKeyToGrid(Key, Shift);
      break;
    // The grid's OnKeyDown sees F2 first. If it leaves the key as F2, EM_SETSEL with -1 deselects
    // the text and KeyDown stops.
    case VK_F2:
      GridOnKeyDown(this, Grid, Key, Shift);
      if (Key == VK_F2) {
        if (HandleAllocated()) SendMessage(Handle(), EM_SETSEL, WPARAM(-1), 0);
        return false;
      }
      break;
    default: break;
  }
  // When the text is not editable, caret keys always go to the grid, whatever the grid's options.
  if (!IsTextEditable() && (Key == VK_END || Key == VK_HOME || Key == VK_LEFT || Key == VK_RIGHT))
    ForwardKeyToGrid(Key, Shift);
  // A key still unconsumed also reaches the grid's OnKeyDown, subject to GridOnKeyDown's Enter and
  // Tab rule.
  if (Key != 0) GridOnKeyDown(this, Grid, Key, Shift);
  return true;
}

void TqxDBCustomLookupCombo::KeyDown(Word& Key, TShiftState Shift) {
  // Alt is read from the keyboard state, so it counts even when Shift lacks it.
  if (GetKeyState(VK_MENU) < 0) Shift.Include(TShiftStateItem::ssAlt);
  // The key as pressed is kept, because the steps below may zero Key and the match-text check at
  // the end needs the pressed key.
  const Word original = Key;
  const bool alt = Shift.Contains(TShiftStateItem::ssAlt);
  TCustomGrid* grid = ParentGrid(this);
  // Only a closed combo that edits a grid's cell passes its keys to the grid first.
  if (!GetDroppedDown() && grid && !CellEditorKeys(grid, Key, Shift)) return;
  // In a list-style combo without AllowClearKey, Delete and Backspace do nothing while it is
  // closed.
  if (IsClearKey(Key) && FStyle == Style::csDropDownList && !FAllowClearKey && !GetDroppedDown()) Key = 0;
  if (Key != 0) {
    // KeyUp clears InAutoDropDown again, so it lasts only while this key is down.
    if (IsSearchKey(Key) && FAutoDropDown && !GetDroppedDown()) InAutoDropDown = true;
    TCustomEdit::KeyDown(Key, Shift);
    if (Key == VK_BACK || Key == VK_INSERT || Key == VK_DELETE) {
      if (IsTextEditable()) EditField();
      if (!CanEdit()) Key = 0;
    } else if (!IsTextEditable() && !IsDataFieldCalculated() &&
               (Key == VK_END || Key == VK_HOME || Key == VK_LEFT || Key == VK_RIGHT)) {
      Key = 0;
    }
    if (IsDropDownKey(Key)) {
      if (GetDroppedDown()) {
        EditField();
        // The list receives the key only when the combo may write: it is unbound, editing or
        // calculated, and not read-only. The key is eaten either way.
        if ((!DataSource() || FFieldLink->Editing() || IsDataFieldCalculated()) && !ReadOnly()) {
          Word k = Key;
          FGrid->KeyDown(k, Shift);
        }
        Key = 0;
      } else if (alt && Key != VK_F4) {
        DropDown();
        Key = 0;
      } else if (!alt) {
        // F4 opens; the arrows and pages alone are eaten. Alt+F4 passes on.
        if (Key == VK_F4) DropDown();
        Key = 0;
      }
    }
    if (Key == VK_ESCAPE && GetDroppedDown()) Key = 0;
  }
  // A clear key with match text shown keeps FLastSearchKey, or sets it to a fixed marker when the
  // drop-down is open. Any other key empties it.
  if (FShowMatchText && IsClearKey(original)) {
    if (GetDroppedDown()) FLastSearchKey = u"~~~~";
  } else {
    FLastSearchKey.clear();
  }
}

// A typed character or Backspace starts (or leaves running) the search
// timer while the drop-down is open or the combo shows its matches.
void TqxDBCustomLookupCombo::StartSearchForKey(Char Key) {
  const String next = TextAfterKey(Key);
  const bool backspaceSearch = Key == VK_BACK && Options().Contains(LO::loSearchOnBackspace);
  // Predicted text equal to the last search starts no new search. A one-character last search
  // always searches again.
  if (next == FLastSearchKey && FLastSearchKey.size() != 1) return;
  // A control character searches only when it is Backspace with loSearchOnBackspace.
  if (Key < 0x20 && !backspaceSearch) return;
  if (!GetDroppedDown() && !(FShowMatchText && CanEdit())) return;
  // Backspacing a narrowing table's text down to empty cancels the range instead of searching.
  if (FShowMatchText && backspaceSearch && next.empty() && NarrowsSearch(this)) {
    CancelRange(this);
    return;
  }
  StartSearchTimer();
}

// Escape: the drop-down closes without accepting and the combo shows the
// text and value it had on entering.
void TqxDBCustomLookupCombo::CancelTyping() {
  // The open drop-down is closed without accepting before the earlier text and value are restored.
  const bool wasOpen = GetDroppedDown();
  if (wasOpen) CloseUp(false);
  TqxDBLookupList* grid = Grid();
  // An unbound combo restores through its own setters and redoes the lookup only when it has a
  // Navigator.
  if (!FFieldLink->Field()) {
    SetDisplayValue(OldDisplayValue);
    SetValue(OldLookupValue);
    if (Navigator()) grid->DoLookup(false);
    SelectAllText();
    return;
  }
  grid->SetDisplayValue(OldDisplayValue);
  grid->SetValue(OldLookupValue);
  SetText(OldDisplayValue);
  SetModified(false);
  {
    TFlagScope skip(SkipDataChange);
    FFieldLink->Reset();
  }
  SelectAllText();
  TqxCustomDBGrid* dbGrid = ParentDBGrid(this);
  // The focus goes to the parent when the text is not editable, or when a closed combo sits in a
  // DB grid. An editable combo that was open in a right-to-left DB grid repaints its row instead.
  if (!IsTextEditable() || (!wasOpen && dbGrid)) {
    TCustomForm* form = GetParentForm(this);
    if (form && form->Visible() && Parent()->CanFocus()) Parent()->SetFocus();
  } else if (dbGrid && UseRightToLeftAlignment()) {
    dbGrid->InvalidateRow(dbGrid->Row());
  }
}

// ---- KeyPress --------------------------------------------------------------------------

void TqxDBCustomLookupCombo::KeyPress(Char& Key) {
  // The parent grid sees the character first and may zero it, which ends the handling after the
  // inherited KeyPress.
  if (TCustomGrid* grid = ParentGrid(this)) grid->KeyPress(Key);
  TCustomEdit::KeyPress(Key);
  if (Key == 0) return;
  const bool open = GetDroppedDown();
  const String mask = FPicture->PictureMask();
  if (!mask.empty() && IsPictureChar(Key)) {
    if (IsTextEditable()) EditField();
    // An accepted picture character moves the caret to the end. When the drop-down is open or
    // match text is shown, it then searches with InAutoDropDown held.
    if (CanEdit() && qxPictureKeyPress(this, mask, true, Key)) {
      SetSelStart(static_cast<Integer>(Text().size()));
      if (open || FShowMatchText) {
        TFlagScope autoDropDown(InAutoDropDown);
        IncrementalSearch();
      }
    }
  }
  // In an auto drop-down list combo without AllowClearKey, Backspace and Ctrl+X are dropped while
  // it is closed.
  if (FAutoDropDown && (Key == VK_BACK || Key == kCtrlX) && FStyle == Style::csDropDownList && !FAllowClearKey && !open)
    Key = 0;
  StartSearchForKey(Key);
  if (Key == VK_RETURN && open) {
    FetchLookupValues();
    if (InList) GridClick(this);
    CloseUp(true);
    SelectAllText();
    // The caret is shown again because a click on the text hides it.
    if (HandleAllocated()) ShowCaret(Handle());
  }
  if (Key == VK_ESCAPE) {
    CancelTyping();
    Key = 0;
    return;
  }
  if (!GetDroppedDown() && Key >= 0x20) {
    TField* field = FFieldLink->Field();
    // The field's character check refuses a key only in a closed, editable combo with neither auto
    // drop-down nor match text, and the refusal beeps.
    if (field && !field->IsValidChar(Key) && !FAutoDropDown && IsTextEditable() && !FShowMatchText) {
      Key = 0;
      MessageBeep(0);
    }
  }
  // Editing characters put the field into edit and are dropped when CanEdit refuses. Tab and Enter
  // are dropped after the handling above.
  if (Key == VK_BACK || Key == kCtrlV || Key == kCtrlX || IsTypingChar(Key)) {
    if (IsTextEditable()) EditField();
    if (!CanEdit()) Key = 0;
  } else if (Key == VK_TAB || Key == VK_RETURN) {
    Key = 0;
  }
}

// ---- KeyUp -----------------------------------------------------------------------------

// AllowClearKey: Delete or Backspace empties the value when it may be
// edited now. True when the key was taken.
bool TqxDBCustomLookupCombo::ClearValueKey(Word Key) {
  TDataSource* source = DataSource();
  // Clearing may go ahead for a combo that is unbound or has no DataField, or whose data set is in
  // edit or may auto-edit.
  const bool mayEdit =
      !source || DataField().empty() || qxedits::DataSetInEdit(source->DataSet()) || source->AutoEdit();
  if (!FAllowClearKey || !mayEdit || !IsClearKey(Key)) return false;
  TqxDBLookupList* grid = Grid();
  if (GetDroppedDown()) {
    // On an open drop-down, only an emptied text that is not calculated clears the value, the
    // display value and the highlighted row.
    if (IsDataFieldCalculated() || !Text().empty()) return false;
    if (Field()) {
      EditField();
      FFieldLink->Modified();
    }
    grid->FValue.clear();
    grid->FDisplayValue.clear();
    grid->FHiliteRow = -1;
    grid->Invalidate();
    return true;
  }
  // A closed combo clears only when all its text is selected, unless it is list style.
  if (SelText() != Text() && Style() != Style::csDropDownList) return false;
  // A calculated field empties all three values and writes them through UpdateDataSetFields.
  if (IsDataFieldCalculated()) {
    SetText(String());
    grid->FValue.clear();
    grid->FValue2.clear();
    grid->FValue3.clear();
    grid->FDisplayValue.clear();
    bool modified = false;
    UpdateDataSetFields(LookupTable(), modified);
  } else {
    SetText(String());
    if (Field()) {
      EditField();
      FFieldLink->Modified();
      grid->FValue.clear();
    } else {
      SetValue(String());
    }
  }
  return true;
}

void TqxDBCustomLookupCombo::KeyUp(Word& Key, TShiftState Shift) {
  if (ClearValueKey(Key)) Key = 0;
  TCustomEdit::KeyUp(Key, Shift);
  const String text = Text();
  // This uses the same rule as StartSearchForKey: text unchanged since the last search starts
  // nothing, unless that search was one character long.
  if ((text != FLastSearchKey || FLastSearchKey.size() == 1) && IsSearchKey(Key)) {
    const bool closed = !GetDroppedDown();
    bool deleting = false;
    if (FShowMatchText && IsClearKey(Key)) {
      if (text.empty() && NarrowsSearch(this)) CancelRange(this);
      deleting = true;
    }
    if (IsClearKey(Key) && FStyle == Style::csDropDownList && !FAllowClearKey && closed) {
      Key = 0;
      return;
    }
    // Take a closed csDropDown combo with match text and no auto drop-down: typing "ab" searches
    // at once, while a Backspace leaving "a" does not, because it is a clear key.
    const bool matchAtOnce =
        closed && !FAutoDropDown && FShowMatchText && FStyle == Style::csDropDown && !text.empty() && !deleting;
    if (matchAtOnce || (closed && FAutoDropDown && !text.empty())) {
      PrepareLookupIndex(true);
      TFlagScope autoDropDown(InAutoDropDown);
      IncrementalSearch();
    }
  }
  InAutoDropDown = false;
  // A search key on a closed combo marks the field link modified.
  if (IsSearchKey(Key) && !GetDroppedDown()) FFieldLink->Modified();
}

// ---- Characters and the clipboard ------------------------------------------------------

void TqxDBCustomLookupCombo::WMChar(TMessage& Message) {
  // Only inside a DB grid does a character mark the auto drop-down search.
  if (IsSearchKey(static_cast<Word>(Message.WParam)) && FAutoDropDown && !GetDroppedDown() && ParentDBGrid(this))
    InAutoDropDown = true;
  InheritedMessage(Message);
}

void TqxDBCustomLookupCombo::WMPaste(TMessage& Message) {
  if (IsTextEditable()) EditField();
  // Paste is refused when the combo may not edit, or when a closed auto drop-down combo is list
  // style. After a paste, an open drop-down searches for the new text.
  if (!CanEdit() || (FAutoDropDown && !GetDroppedDown() && FStyle == Style::csDropDownList)) return;
  InheritedMessage(Message);
  FFieldLink->Modified();
  if (GetDroppedDown()) PerformSearch();
}

void TqxDBCustomLookupCombo::WMCut(TMessage& Message) {
  if (IsTextEditable()) EditField();
  // Cut, unlike paste, is not blocked for a closed auto drop-down list combo.
  if (CanEdit()) InheritedMessage(Message);
}

// ---- Focus -----------------------------------------------------------------------------

namespace {

// The combo whose accepting close-up raised while it lost the focus: the
// exit that follows does not write the same value a second time, so the
// error reaches the user once.
TqxDBCustomLookupCombo* FailedLeavingWrite = nullptr;

}  // namespace

void TqxDBCustomLookupCombo::DoEnter() {
  // The text shown is the display value (no search: the two agree here).
  FGrid->FDisplayValue = Text();
  TCustomEdit::DoEnter();
  if (ParentQxDBGrid(this)) SelectAll();
  // Re-entry while the OnNotInList handler runs keeps Modified and the earlier values, so a
  // refusal can still restore them.
  if (!ProcessingNotInList) SetModified(false);
  if (!GetDroppedDown() && !ProcessingNotInList) {
    OldDisplayValue = Text();
    OldLookupValue = LookupValue();
  }
}

void TqxDBCustomLookupCombo::DoExit() { TCustomEdit::DoExit(); }

void TqxDBCustomLookupCombo::CMEnter(TMessage& Message) {
  // Entering again ends the skip that a failed leaving write set.
  if (FailedLeavingWrite == this) FailedLeavingWrite = nullptr;
  SetEditRect();
  if (AutoSelect() && GetKeyState(VK_LBUTTON) >= 0) SelectAllText();
  InheritedMessage(Message);
  if (!IsTextEditable()) Invalidate();
  if (FButtonEffects->Flat()) FButton->Invalidate();
  if (isTransparentEffective()) {
    FFrame->CreateTransparent = false;
    if (HandleAllocated())
      SetWindowLong(Handle(), GWL_EXSTYLE,
                    GetWindowLong(Handle(), GWL_EXSTYLE) & ~static_cast<LONG>(WS_EX_TRANSPARENT));
    Invalidate();
  }
  FFocused = true;
  Invalidate();
}

void TqxDBCustomLookupCombo::CMExit(TMessage& Message) {
  // An exit during OnNotInList is ignored entirely.
  if (ProcessingNotInList) return;
  if (FailedLeavingWrite == this) FailedLeavingWrite = nullptr;
  else FFieldLink->UpdateRecord();
  SetSelStart(0);
  SetSelLength(0);
  InheritedMessage(Message);
  if (!IsTextEditable()) Invalidate();
  if (FButtonEffects->Flat()) FButton->Invalidate();
  FFocused = false;
  Invalidate();
  if (!isTransparentEffective()) return;
  // A transparent combo runs without the style only while focused.
  FFrame->CreateTransparent = true;
  const String text = Text();
  // Recreating the window may change the text, so the saved text is written back when it differs.
  RecreateWnd();
  HandleNeeded();
  if (Text() != text) SetText(text);
  SetEditRect();
  if (FFrame->Enabled()) qxInvalidateTransparentControl(this, true);
}

void TqxDBCustomLookupCombo::WMKillFocus(TMessage& Message) {
  InheritedMessage(Message);
  // The box reporting a failed close-up takes the focus for a moment.
  if (qxedits::ReportedCloseUp == this) return;
  // An emptied text on an open, modified combo without AllowClearKey fetches the lookup values
  // before accepting.
  if (GetDroppedDown() && Modified() && !FAllowClearKey && Text().empty()) FetchLookupValues();
  // Leaving the combo always accepts.
  try {
    CloseUp(true);
  } catch (...) {
    // CMExit reads this mark and skips UpdateRecord once.
    FailedLeavingWrite = this;
    throw;
  }
}

void TqxDBCustomLookupCombo::WMSetFocus(TMessage& Message) {
  // Getting the focus back ends the reported close-up, so later focus losses close up again.
  if (qxedits::ReportedCloseUp == this) qxedits::ReportedCloseUp = nullptr;
  InheritedMessage(Message);
  if (IsTextEditable()) return;
  HideCaret(Handle());
  Invalidate();
}

void TqxDBCustomLookupCombo::CMCancelMode(TMessage& Message) {
  // Modified text that matched no record puts the field into edit before the close-up.
  if (Modified() && !InList) {
    EditField();
    if (FFieldLink->Editing()) FFieldLink->Modified();
  }
  // The combo's own windows cancel modes while the drop-down works.
  auto* sender = reinterpret_cast<TControl*>(Message.LParam);
  if (sender == this || sender == FBtnControl || sender == FButton || sender == FGrid) return;
  if (GetDroppedDown()) {
    FetchLookupValues();
    if (InList) GridClick(this);
  }
  CloseUp(true);
}

// ---- Mouse -----------------------------------------------------------------------------

void TqxDBCustomLookupCombo::HandleTextClick(TMessage& Message) {
  if (CanFocus()) SetFocus();
  // The click toggles the drop-down only when the combo actually took the focus.
  if (!Focused()) return;
  HideCaret(Handle());
  if (GetDroppedDown()) CloseUp(true);
  else DropDown();
  // Held, the press can be dragged into the drop-down (MouseMove).
  if (GetDroppedDown()) SetMouseCapture(true);
  if (ControlStyle().Contains(TControlStyleItem::csClickEvents))
    SetControlState(ControlState() + TControlStateItem::csClicked);
  // The coordinates are cast to SmallInt so negative positions keep their sign.
  MouseDown(TMouseButton::mbLeft, KeysToShiftState(static_cast<Word>(Message.WParam)),
            static_cast<SmallInt>(LOWORD(Message.LParam)), static_cast<SmallInt>(HIWORD(Message.LParam)));
}

void TqxDBCustomLookupCombo::WMLButtonDown(TMessage& Message) {
  // An editable text takes the normal edit click. Otherwise the click toggles the drop-down.
  if (AllowsTextEdit()) InheritedMessage(Message);
  else HandleTextClick(Message);
}

void TqxDBCustomLookupCombo::WMLButtonDblClk(TMessage& Message) {
  if (AllowsTextEdit()) InheritedMessage(Message);
  else HandleTextClick(Message);
}

void TqxDBCustomLookupCombo::WMLButtonUp(TMessage& Message) {
  // Releases the capture that HandleTextClick set for a non-editable text.
  if (!AllowsTextEdit()) SetMouseCapture(false);
  InheritedMessage(Message);
}

void TqxDBCustomLookupCombo::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomEdit::MouseMove(Shift, X, Y);
  // A press on a list-style text (open now) dragged into the drop-down.
  const bool listStyle = FStyle == Style::csDropDownList && !FAutoDropDown;
  // The move is forwarded only while the left button is held and the press captured the mouse.
  if (Shift.Contains(TShiftStateItem::ssLeft) && listStyle && MouseCapture())
    qxedits::ForwardMouseToList(this, FGrid, X, Y);
}

namespace {

bool WheelOverDropDown(TqxDBCustomLookupCombo* C, Word Key, TShiftState Shift) {
  // A closed combo leaves the wheel unhandled. An open one always reports it handled, but moves
  // the list only when the lookup data set is active.
  if (!C->GetDroppedDown()) return false;
  TDataSource* source = C->Grid()->LookupSource();
  if (source && source->DataSet() && source->DataSet()->Active()) {
    C->EditField();
    C->Grid()->KeyDown(Key, Shift);
  }
  return true;
}

}  // namespace

// Wheel down acts as the Down arrow on the list, and wheel up as the Up arrow.
bool TqxDBCustomLookupCombo::DoMouseWheelDown(TShiftState Shift, TPoint) {
  return WheelOverDropDown(this, VK_DOWN, Shift);
}

bool TqxDBCustomLookupCombo::DoMouseWheelUp(TShiftState Shift, TPoint) { return WheelOverDropDown(this, VK_UP, Shift); }
