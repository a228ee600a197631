// The combo box's keyboard: how key messages are split between the edit and
// its pop-up list, stepping through the items while closed, the match
// completion in the edit, the list's own type-ahead, clearing by key, and
// the clipboard rules of the list style.
#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/FlagScope.h"
#include "platform/core/Utf16.h"
#include "platform/db/DB.h"
#include "platform/db/DataLinks.h"
#include "platform/grids/Grids.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/edits/qxpopupwindow.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/QxText.h"

namespace {

using CS = TComboBoxStyle;

// Characters that type-ahead and match completion take: every printable
// character of the Basic Multilingual Plane below the private-use area, so
// Chinese committed through an input method matches like typed letters.
constexpr Char kFirstTypedChar = 0x20;
constexpr Char kLastTypedChar = 0xF8F8;

// Both bounds are inclusive, and backspace falls below the range, so KeyPress checks backspace on
// its own before using this test.
bool IsTypedChar(Char Key) { return Key >= kFirstTypedChar && Key <= kLastTypedChar; }

// The list keeps its type-ahead text to this many units (never splitting a
// surrogate pair).
constexpr std::size_t kSearchUnits = 255;

// The owner-drawn list forgets its type-ahead text after this pause.
constexpr DWORD kSearchResetMs = 1500;

bool StartsWithIgnoringCase(const String& Entry, const String& Prefix) {
  // The length check comes first, so substr never asks for more than the entry holds. An empty
  // Prefix matches every entry.
  return Entry.size() >= Prefix.size() && qxStrSameText(StringView(Entry).substr(0, Prefix.size()), Prefix);
}

// The first entry from Start on (wrapping round) beginning with Prefix; -1.
Integer CyclicPrefixSearch(TStrings* List, Integer Start, const String& Prefix) {
  const Integer count = List->Count();
  for (Integer i = 0; i < count; ++i) {
    // The double modulo keeps the index in range for any Start. With count 5, Start -1 gives ((-1
    // % 5) + 5) % 5 = 4 and Start 7 gives 2. An empty list never gets here, because the loop runs
    // zero times.
    const Integer at = ((Start + i) % count + count) % count;
    if (StartsWithIgnoringCase(List->Strings(at), Prefix)) return at;
  }
  // No entry matched, including the case of an empty list.
  return -1;
}

// The text less the character before Caret (a surrogate pair as a whole).
String DeleteBefore(const String& Text, Integer Caret) {
  // A caret at 0 or past the end leaves the text as it is.
  if (Caret <= 0 || Caret > static_cast<Integer>(Text.size())) return Text;
  const std::size_t end = static_cast<std::size_t>(Caret);
  // If the two units before the caret form a surrogate pair, both go. For example, a pair at 1..2
  // with the caret at 3 cuts from 1.
  const std::size_t from = end >= 2 && IsSurrogatePairAt(Text, end - 2) ? end - 2 : end - 1;
  return Text.substr(0, from) + Text.substr(end);
}

// These are the page and arrow keys that move the list's selection.
bool IsListMoveKey(Word Key) { return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN; }

}  // namespace

// ---- The pop-up list ---------------------------------------------------------------------------

IMPLEMENT_CLASS(TqxPopupListbox, TCustomListBox)

BEGIN_MESSAGE_MAP(TqxPopupListbox)
  MESSAGE_HANDLER(CN_COMMAND, CNCommand)
END_MESSAGE_MAP

TqxPopupListbox::TqxPopupListbox(TComponent* AOwner) : TCustomListBox(AOwner) {
  SetControlStyle(ControlStyle() + TControlStyleItem::csReplicatable + TControlStyleItem::csNoDesignVisible);
}

TqxPopupListbox::~TqxPopupListbox() {
  // This drops the combo's pointer to this list, so the combo does not keep a destroyed list.
  if (FCombo && FCombo->FListbox == this) FCombo->FListbox = nullptr;
}

void TqxPopupListbox::CreateParams(TCreateParams& Params) {
  TCustomListBox::CreateParams(Params);
  // The pop-up settings go on after the base list box parameters, so they have the last word.
  qxPopupWindowParams(Params);
}

void TqxPopupListbox::CreateWnd() {
  TCustomListBox::CreateWnd();
  qxMoveToDesktop(this);
}

void TqxPopupListbox::WndProc(TMessage& Message) {
  TqxDBCustomComboBox* combo = Combo();
  // Movement keys run the base list handling inside a TFlagScope over the combo's DoSelChange. The
  // scope ends when this branch returns. Every other message takes the plain path below.
  if (Message.Msg == WM_KEYDOWN && combo && IsListMoveKey(static_cast<Word>(Message.WParam))) {
    TFlagScope moving(combo->DoSelChange);
    TCustomListBox::WndProc(Message);
    return;
  }
  TCustomListBox::WndProc(Message);
}

void TqxPopupListbox::CNCommand(TMessage& Message) {
  InheritedMessage(Message);
  // The base handling runs first. After it, a selection change made in the list is passed to the
  // combo's ListSelChange.
  if (HIWORD(Message.WParam) == LBN_SELCHANGE)
    if (TqxDBCustomComboBox* combo = Combo()) combo->ListSelChange();
}

void TqxPopupListbox::KeyPress(Char& Key) {
  TqxDBCustomComboBox* combo = Combo();
  if (!combo) {
    TCustomListBox::KeyPress(Key);
    return;
  }
  // Escape empties the type-ahead text and is not passed on to the base list.
  if (Key == VK_ESCAPE) {
    FSearchText.clear();
    return;
  }
  // Only backspace and typed characters go on. Any other character is dropped without reaching the
  // base list.
  if ((Key < kFirstTypedChar && Key != VK_BACK) || Key > kLastTypedChar) return;
  const bool ownerDrawn = combo->IsOwnerDrawn();
  if (ownerDrawn) {
    const DWORD now = GetTickCount();
    // The unsigned subtraction stays correct when the tick count wraps. A pause longer than 1500
    // ms starts a new search.
    if (now - static_cast<DWORD>(FSearchTickCount) > kSearchResetMs) FSearchText.clear();
    FSearchTickCount = static_cast<Integer>(now);
  } else {
    // Without owner drawing, the search is rebuilt from the combo's text on every key, so it
    // follows what the edit shows.
    FSearchText = combo->Text();
  }
  const Integer selStart = combo->SelStart(), selLength = combo->SelLength();
  String search;
  if (ownerDrawn) {
    // Backspace takes the last typed character back rather than adding a
    // control character to the search.
    search = Key == VK_BACK ? DeleteBefore(FSearchText, static_cast<Integer>(FSearchText.size())) : FSearchText + Key;
  } else if (Key == VK_BACK) {
    // With no selection, backspace deletes the character before the caret. With a selection, it
    // removes the selection. For example, "abcd" with start 1 and length 2 gives "ad".
    search = selLength == 0 ? DeleteBefore(FSearchText, selStart)
                            : FSearchText.substr(0, selStart) + FSearchText.substr(selStart + std::max(1, selLength));
  } else {
    // The typed key replaces the selection at the caret. For example, "abcd" with start 2, length
    // 2 and key 'x' gives "abx".
    search = FSearchText.substr(0, selStart) + Key + FSearchText.substr(selStart + selLength);
  }
  FSearchText = search;

  const String cut(LeftUnits(search, kSearchUnits));
  const Integer oldIndex = ItemIndex();
  // LB_SELECTSTRING searches after the item at wParam and wraps to the top. With no recent
  // entries, wParam is -1 and the whole list is searched from the top. With three recent entries,
  // the search starts at index 3.
  const Integer found = static_cast<Integer>(SendMessageW(
      Handle(), LB_SELECTSTRING, static_cast<WPARAM>(combo->MRUCount() - 1), reinterpret_cast<LPARAM>(cut.c_str())));
  // Any failure code becomes -1. The combo gets the key, the new search text and the index from
  // before the search.
  combo->ApplyListSearch(Key, search, found < 0 ? -1 : found, oldIndex);
  // The key is used up here, so the base list never runs its own search.
  Key = 0;
}

// ---- The combo box: routing ---------------------------------------------------------------------

void TqxDBCustomComboBox::WndProc(TMessage& Message) {
  const UINT msg = Message.Msg;
  // Only key and character messages are routed below.
  if (msg != WM_KEYDOWN && msg != WM_CHAR && msg != WM_SYSKEYDOWN) {
    TqxDBCustomCombo::WndProc(Message);
    return;
  }
  const Word code = static_cast<Word>(Message.WParam);
  // WM_SYSKEYDOWN counts as a key press, so Alt combinations can toggle the list.
  const bool keyDown = msg != WM_CHAR;
  // Caret keys while open move in the text, not in the list.
  if (FListVisible && msg == WM_KEYDOWN && (code == VK_HOME || code == VK_END || code == VK_LEFT || code == VK_RIGHT)) {
    TqxDBCustomCombo::WndProc(Message);
    return;
  }
  TShiftState shift = KeyDataToShiftState(static_cast<LongInt>(Message.LParam));
  // Alt is read from the live keyboard state, because the lParam flags alone can miss it.
  if (GetKeyState(VK_MENU) < 0) shift += TShiftStateItem::ssAlt;
  if (msg == WM_KEYDOWN && code == VK_F4) {
    TqxDBCustomCombo::WndProc(Message);
    // F4 goes to the base handler first, and it toggles the list only if the base left the key in
    // place.
    if (Message.WParam != 0) HandleDropDownKey(static_cast<Word>(Message.WParam), shift);
    return;
  }
  // Only key presses are drop-down keys: a character's code is no key code
  // ("s" would read as F4).
  if (keyDown && HandleDropDownKey(code, shift)) Message.WParam = 0;
  // A key not used up while the list is open is sent to the list window as the same message. That
  // drives the list's moves and type-ahead.
  if (Message.WParam != 0 && ListOpen()) SendMessageW(FListbox->Handle(), msg, Message.WParam, Message.LParam);
  // Up and Down without Shift stop here while open. The list has already had them, so the edit
  // never moves its caret as well.
  if (FListVisible && keyDown && (Message.WParam == VK_UP || Message.WParam == VK_DOWN) &&
      !shift.Contains(TShiftStateItem::ssShift))
    return;
  TqxDBCustomCombo::WndProc(Message);
}

void TqxDBCustomComboBox::CNKeyDown(TMessage& Message) {
  if (!qxIsDesigning(this) && FListVisible) {
    const Word key = static_cast<Word>(Message.WParam);
    // Tab accepts the open list, then goes on to the base handler.
    if (key == VK_TAB) CloseUp(true);
    // The form's default and cancel buttons never see them while open.
    else if (key == VK_RETURN || key == VK_ESCAPE) return;
  }
  InheritedMessage(Message);
}

// ---- Clipboard ----------------------------------------------------------------------------------

void TqxDBCustomComboBox::WMCut(TMessage& Message) {
  // In list style with match text and no clear key, cut is refused and reports 1.
  if (FStyle == CS::csDropDownList && FShowMatchText && !FAllowClearKey) {
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

void TqxDBCustomComboBox::WMClear(TMessage& Message) {
  if (FStyle == CS::csDropDownList && FShowMatchText && !FAllowClearKey) {
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

void TqxDBCustomComboBox::WMPaste(TMessage& Message) {
  // Paste is ignored in list style, whatever the other settings.
  if (FStyle == CS::csDropDownList) return;
  InheritedMessage(Message);
}

// ---- Keys ---------------------------------------------------------------------------------------

bool TqxDBCustomComboBox::EnterEditForKey() {
  FDataLink->Edit();
  // If the data link is now editing, the key may change the value.
  if (FDataLink->Editing()) return true;
  TField* field = Field();
  // Otherwise only a calculated field the edit can modify gets in, through its dataset. Returning
  // false means the key changes nothing.
  if (!field || field->FieldKind() != TFieldKind::fkCalculated || !EditCanModify()) return false;
  field->DataSet()->Edit();
  return true;
}

void TqxDBCustomComboBox::SelectListItem(Integer Index) {
  if (!FListbox || Index < 0 || Index >= FListbox->Items()->Count()) return;
  // A bound combo must enter edit first. An unbound combo skips this step.
  if (DataSource() && !EnterEditForKey()) return;
  SetItemIndex(Index);
  SetEditModified(true);
}

void TqxDBCustomComboBox::StepToItem(Integer Index) {
  // The items are made ready before the count check. Stepping past either end does nothing.
  ListBoxItemsNeeded();
  if (Index < 0 || Index >= FListbox->Items()->Count()) return;
  SelectListItem(Index);
  // Selecting the text means the next typed key replaces it.
  if (IsTextEditable()) SelectAll();
}

void TqxDBCustomComboBox::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_RETURN && HistoryOn()) AddItem(Text(), true);
  // Typing opens the list automatically. Backspace, Delete and Alt combinations do not.
  if (!FListVisible && FAutoDropDown && qxIsTypingKey(Key) && Key != VK_BACK && Key != VK_DELETE &&
      !Shift.Contains(TShiftStateItem::ssAlt)) {
    TFlagScope opening(InAutoDropDown);
    DropDown();
  }
  if (GetKeyState(VK_MENU) < 0) Shift += TShiftStateItem::ssAlt;
  const bool cut = Key == 'X' && Shift.Contains(TShiftStateItem::ssCtrl);
  // In list style with match text, Delete, Backspace and Ctrl+X only clear the value. Even then,
  // the key is always used up.
  if (FShowMatchText && FStyle == CS::csDropDownList && (Key == VK_DELETE || Key == VK_BACK || cut)) {
    if (FAllowClearKey && IsAllSelected() && (Field() || !ReadOnly())) {
      // Empty text or no field needs no edit mode. Otherwise edit mode must be entered before
      // clearing.
      const bool editing = Text().empty() || !Field() || EnterEditForKey();
      if (editing) {
        SetItemIndex(-1);
        SetEditModified(true);
      }
    }
    Key = 0;
  } else if (FListVisible) {
    // The first typing key while the list is open starts the field edit once.
    if ((FStyle != CS::csDropDown || FAutoDropDown) && qxIsTypingKey(Key) && FNoKeysEnteredYet) {
      StartFieldEdit();
      FNoKeysEnteredYet = false;
    }
  } else if (!dynamic_cast<TCustomGrid*>(Parent()) && (Key == VK_UP || Key == VK_DOWN)) {
    // When closed, and not inside a grid, Up and Down step one item. For example, index 2 with
    // Down goes to 3. OnKeyDown is fired here because the base KeyDown is skipped.
    if (Field() || !ReadOnly()) StepToItem(Key == VK_DOWN ? FItemIndex + 1 : FItemIndex - 1);
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    Key = 0;
    return;
  }
  TqxDBCustomCombo::KeyDown(Key, Shift);
}

void TqxDBCustomComboBox::KeyPress(Char& Key) {
  const String text = Text();
  const Integer selStart = SelStart(), selLength = SelLength();
  // This is the text the edit would hold after the key replaces the selection. For example, "Ap"
  // with start 2, length 0 and 'p' gives "App".
  const String predicted = text.substr(0, selStart) + Key + text.substr(selStart + selLength);
  ListBoxItemsNeeded();
  // Backspace and character code 24 are dropped while the list is open. When closed in list style,
  // they go to the list's type-ahead, which uses the key up.
  if (Key == VK_BACK || Key == 24) {
    if (FListVisible) {
      Key = 0;
    } else if (FStyle == CS::csDropDownList) {
      ApplyList();
      FListbox->KeyPress(Key);
    }
  }
  TStrings* list = FListbox->Items();
  if (FShowMatchText && IsTypedChar(Key) && predicted != text) {
    // Completion happens only when the new character ends the predicted text. For example, "App"
    // has size 3 and start 2.
    if (selStart >= static_cast<Integer>(predicted.size()) - 1) {
      // The search starts after the recent entries and wraps to the top.
      const Integer hit = list->Count() > 0 ? CyclicPrefixSearch(list, MRUCount(), predicted) : -1;
      if (hit >= 0) {
        SelectListItem(hit);
        // EM_SETSEL runs from the end of the completed text back to the typed length. For example,
        // typing "App" against "Apple" selects 5..3, the "le" part.
        if (!Field() || FDataLink->Editing()) SendMessageW(Handle(), EM_SETSEL, Text().size(), predicted.size());
        Key = 0;
      } else if (FStyle == CS::csDropDownList) {
        // In list style, a character that matches no item is swallowed.
        Key = 0;
      }
    }
  } else if (!IsTextEditable() && IsTypedChar(Key)) {
    // With text that cannot be edited, one character jumps to the next item starting with it,
    // after the current one. For example, with "Ant", "Bee" and "Bat" at index 1, 'b' finds "Bat",
    // and pressing it again finds "Bee".
    const Integer hit = list->Count() > 0 ? CyclicPrefixSearch(list, FItemIndex + 1, String(1, Key)) : -1;
    if (hit >= 0) SelectListItem(hit);
    if (FStyle == CS::csDropDownList) Key = 0;
  }
  const bool autoFill = AutoFillDate();
  struct TAutoFill {
    TqxDBCustomComboBox* Combo;
    bool Saved;
    bool Changed;
    // The destructor puts the date autofill back even if the base KeyPress throws.
    ~TAutoFill() {
      if (Changed) Combo->SetAutoFillDate(Saved);
    }
  } restore{this, autoFill, FMapList};
  if (FMapList) SetAutoFillDate(false);
  TField* field = Field();
  // This applies in browse state when the stored value differs from the text shown.
  const bool keepSelection = !FMapList && field && field->DataSet() &&
                             field->DataSet()->State() == TDataSetState::dsBrowse &&
                             field->AsString() != field->DisplayText();
  if (keepSelection) {
    const Integer start = SelStart(), length = SelLength();
    TqxDBCustomCombo::KeyPress(Key);
    // If the base KeyPress left the caret at 0, the selection from before it is put back.
    if (SelStart() == 0) {
      SetSelStart(start);
      SetSelLength(length);
    }
  } else {
    TqxDBCustomCombo::KeyPress(Key);
  }
  // Enter never goes further after the base handling.
  if (Key == VK_RETURN) Key = 0;
}

void TqxDBCustomComboBox::KeyUp(Word& Key, TShiftState Shift) {
  const bool clearKey = Key == VK_DELETE || Key == VK_BACK;
  if (FAllowClearKey && clearKey) {
    if (FListVisible) {
      // While open, clearing down to empty text also drops the selected item.
      if (Text().empty()) SetItemIndex(-1);
    } else if (FStyle == CS::csDropDownList && !FShowMatchText) {
      // When closed, in list style without match text, the key clears the text and the item after
      // starting the field edit.
      StartFieldEdit();
      SetText(String());
      SetItemIndex(-1);
      SetEditModified(true);
    }
  }
  TqxDBCustomCombo::KeyUp(Key, Shift);
}

// ---- The list's type-ahead applied ------------------------------------------------------------

void TqxDBCustomComboBox::ApplyListSearch(Char Key, const String& SearchText, Integer Found, Integer OldIndex) {
  const bool list = FStyle == CS::csDropDownList;
  const Integer selStart = SelStart();
  // The selection start back by one (not below 0), selected to the end.
  auto backOne = [&] {
    // For example, caret 3 in "Apple" selects from 2 to the end, a length of 3.
    const Integer from = std::max(0, selStart - 1);
    SetSelStart(from);
    SetSelLength(static_cast<Integer>(Text().size()) - from);
  };
  auto clearListSelection = [&] { SendMessageW(FListbox->Handle(), LB_SETCURSEL, static_cast<WPARAM>(-1), 0); };
  const Integer current = FListbox->ItemIndex();
  const String entry =
      current >= 0 && current < FListbox->Items()->Count() ? FListbox->Items()->Strings(current) : String();
  if (Found < 0) {
    if (Key == VK_BACK) {
      // In list style, an empty search after backspace only moves the selection back.
      if (SearchText.empty() && list && FShowMatchText) {
        backOne();
      } else if (!list) {
        clearListSelection();
        // In the editable styles, the text shows the shortened search and the caret goes back by
        // one, not below 0.
        SetText(SearchText);
        SetSelStart(std::max(0, selStart - 1));
      }
    } else if (!list && FListVisible) {
      // An open list with no match shows no selection in the editable styles.
      clearListSelection();
    }
    return;
  }
  // A typed character that found an item needs nothing more here.
  if (Key != VK_BACK) return;
  if (list) {
    const String text = Text();
    // The text already equals the entry, so backspace only widens the selection back by one.
    if (qxStrSameText(text, entry)) {
      backOne();
    } else if (StartsWithIgnoringCase(text, entry)) {
      // The text runs past the entry, so it is cut to the entry with the caret at its end.
      SetText(entry);
      SetSelStart(static_cast<Integer>(entry.size()));
    } else {
      // Otherwise the list goes back to the item from before the search.
      SendMessageW(FListbox->Handle(), LB_SETCURSEL, static_cast<WPARAM>(OldIndex), 0);
      backOne();
    }
    return;
  }
  SetText(SearchText);
  SetSelStart(static_cast<Integer>(SearchText.size()));
  // The list keeps a selection only when the text equals that entry exactly.
  if (FListVisible && !qxStrSameText(SearchText, entry)) clearListSelection();
}
