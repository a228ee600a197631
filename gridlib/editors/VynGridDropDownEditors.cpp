// The grid's drop-down editors: the key, focus and value protocol they
// share (TGridDropDown) and each kind's own members; see VynGridEditors.h.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridSettings.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/editors/DropDownParts.h"
#include "gridlib/editors/VynGridEditors.h"
#include "gridlib/editors/VynGridEditorsShared.h"
#include "platform/core/SysUtils.h"

using namespace grideditors;

namespace {

// GetKeyState's result is negative while the key is down, so this tells whether Alt is held as the
// key message is handled.
bool AltHeld() { return GetKeyState(VK_MENU) < 0; }

}  // namespace

// ---- The shared protocol ------------------------------------------------------------------

template <class B, class I>
TGridDropDown<B, I>::TGridDropDown(TComponent* AOwner)
    : B(AOwner), FGrid(As<TVynStringGrid>(AOwner)), FGridState(FGrid ? &GridStateOf(*FGrid) : nullptr) {}

// Copies the look's footer and header into this editor only when the look has them. It also takes
// the passed grid's style, not FGrid's, and sends both button-click events to that grid. A null
// grid leaves the editor unchanged.
template <class B, class I>
void TGridDropDown<B, I>::ApplyGridLook(TVynStringGrid* Grid) {
  if (!Grid) return;
  TControlLook* look = Grid->ControlLook();
  if (TPersistent* footer = look->DropDownFooter()) this->DropDownFooter()->Assign(footer);
  if (TPersistent* header = look->DropDownHeader()) this->DropDownHeader()->Assign(header);
  this->SetComponentStyle(GridStateOf(*Grid).FStyle);
  this->OnDropDownHeaderButtonClick = TDropDownButtonItemClick(Grid, &TVynStringGrid::DropDownHeaderButtonClick);
  this->OnDropDownFooterButtonClick = TDropDownButtonItemClick(Grid, &TVynStringGrid::DropDownFooterButtonClick);
}

template <class B, class I>
void TGridDropDown<B, I>::SetNoBorder() {
  this->SetBorderStyle(TBorderStyle::bsNone);
}

// The protocol's keys are Tab, Enter, Escape, Page Up, Page Down, End, Up and Down;
// HandleGridKeyDown passes every other key straight to the base class. TGridColorDropDown declares
// its own set.
template <class B, class I>
bool TGridDropDown<B, I>::HandlesKey(Word Key) {
  return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END ||
         Key == VK_UP || Key == VK_DOWN;
}

// The base class answers first. With a grid, ClaimEditKeys takes the edit keys when
// ClaimsEnterEscape says so; otherwise Tab alone is claimed, and only when the grid lets the
// editor handle Tab.
template <class B, class I>
void TGridDropDown<B, I>::HandleGridWantSpecialKey(TMessage& Message) {
  this->DispatchFrom(B::StaticMessageMap(), Message);
  if (!FGrid) return;
  const bool tab = FGrid->EditorHandlesTab();
  if (ClaimsEnterEscape()) ClaimEditKeys(Message, tab);
  else if (Message.WParam == VK_TAB && tab) Message.Result = 1;
}

template <class B, class I>
void TGridDropDown<B, I>::HandleGridSetFocus(TMessage& Message) {
  this->DispatchFrom(B::StaticMessageMap(), Message);
  // After the base's focus handling, the caret goes where the grid recorded the click. The
  // callback sets an empty selection at that position, and without a grid no click flag is passed.
  PlaceCaretAtClick(FGrid ? &FGridState->LButFlg : nullptr, this, this->Handle(), [this](Integer At) {
    this->SetSelStart(At);
    this->SetSelLength(0);
  });
}

// Every key down clears Forced and sets WorkMode; the keys of the protocol
// are taken here, before the picker's own key handling (which keeps
// some of them to itself while its editor takes no typing); the rest go
// on to it.
template <class B, class I>
void TGridDropDown<B, I>::HandleGridKeyDown(TMessage& Message) {
  FForced = false;
  Word key = static_cast<Word>(Message.WParam);
  FWorkMode = key != VK_BACK && key != VK_DELETE;
  // Alt+Down reaches the base class like a key outside the protocol, even though Down is one of
  // its keys.
  const bool altDown = key == VK_DOWN && AltHeld();
  if (!FGrid || altDown || !HandlesKey(key)) {
    this->DispatchFrom(B::StaticMessageMap(), Message);
    return;
  }
  // GridKeyDown returns true only for End with the list closed, so End reaches the base unchanged
  // and every other protocol key stops here.
  if (!GridKeyDown(key, KeyDataToShiftState(static_cast<LongInt>(Message.LParam))) || key == 0) return;
  Message.WParam = key;
  this->DispatchFrom(B::StaticMessageMap(), Message);
}

template <class B, class I>
bool TGridDropDown<B, I>::WriteAndValidate() {
  // The call is qualified because the member of the same name hides the namespace function;
  // unqualified, it would call itself.
  return grideditors::WriteAndValidate(FGrid, GridText());
}

// Key is in and out: it is set to zero when the key is used up. The return value tells
// HandleGridKeyDown whether the base class still gets the key.
template <class B, class I>
bool TGridDropDown<B, I>::GridKeyDown(Word& Key, TShiftState Shift) {
  TVynStringGrid* G = FGrid;
  if (Key == VK_ESCAPE) {
    // The cell keeps what it had when the editor opened: nothing is read
    // back, and the grid takes the focus.
    CancelGridEdit(G, Shift);
    if (G->CanFocus()) G->SetFocus();
    Key = 0;
    return false;
  }

  // Each kind decides which keys validate; BeforeValidate runs first, so the calculator can
  // compute its result on Enter.
  if (ValidatesOnKey(Key)) {
    BeforeValidate(Key);
    // A rejected value puts FNewCellText back fully selected, consumes the key, and sets
    // FNoAutoAdvance.
    if (!WriteAndValidate()) {
      SetGridText(FGridState->FNewCellText);
      this->SetSelStart(0);
      this->SetSelLength(this->GetTextLen());
      this->Repaint();
      Key = 0;
      FGridState->FNoAutoAdvance = true;
      return false;
    }
    // On success the editor shows the cell's text as the grid now holds it.
    SetGridText(G->CurrentCell());
  }

  if (Key == VK_TAB && G->EditorHandlesTab()) {
    // A Tab rejection differs from the one above: the caret goes to the end with nothing selected,
    // and FNoAutoAdvance is left alone.
    if (!WriteAndValidate()) {
      SetGridText(FGridState->FNewCellText);
      this->SetSelStart(this->GetTextLen());
      this->SetSelLength(0);
      this->Repaint();
      Key = 0;
      return false;
    }
    if (HandTabOn(G)) {
      Key = 0;
      return false;
    }
  }

  if (this->DroppedDown()) {
    // The list closes as accepted before the value is read back.
    this->HideDropDown(false);
    EndFromOpenList(G, Key, Shift);
  } else if (Key == VK_END) {
    return true;
  }

  // Every remaining key goes to DoneWithKey; returning false keeps it from the base class.
  DoneWithKey(G, Key, Shift);
  return false;
}

template <class B, class I>
void TGridDropDown<B, I>::KeyPress(Char& Key) {
  // The grid's OnKeyPress sees the key first, with this editor as sender, and may change it.
  // Escape, Enter and Tab are then zeroed so the base never types them.
  if (FGrid && FGrid->OnKeyPress) FGrid->OnKeyPress(this, Key);
  if (Key == VK_ESCAPE || Key == VK_RETURN || Key == VK_TAB) Key = 0;
  B::KeyPress(Key);
}

template <class B, class I>
void TGridDropDown<B, I>::Change() {
  B::Change();
  // After the base's change handling, OnEditChange receives the grid, its current column and row,
  // and this editor's text.
  if (FGrid && FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), this->GetText());
}

template <class B, class I>
void TGridDropDown<B, I>::DoExit() {
  if (FGrid) FGrid->HideInplaceEdit();
  B::DoExit();
}

// The template's members are defined only in this file, so each pairing of base and interface in
// use must be instantiated here or it will not link.
template class TGridDropDown<TVynTrackBarDropDown, IGridTrackBarDropDown>;
template class TGridDropDown<TVynMemoDropDown, IGridMemoDropDown>;
template class TGridDropDown<TVynCalculatorDropdown, IGridDropDownEditor>;
template class TGridDropDown<TVynTimePickerDropDown, IGridDropDownEditor>;
template class TGridDropDown<TVynDetailDropDown, IGridDetailDropDown>;
template class TGridDropDown<TVynMultiColumnDropDown, IGridGridDropDown>;
template class TGridDropDown<TVynColorPickerDropDown, IGridColorDropDown>;
template class TGridDropDown<TVynImagePickerDropDown, IGridImageDropDown>;

// The handlers each kind lists: the protocol's keys and special-key claims,
// and for some the caret under the click.
#define DROPDOWN_HANDLER(MSG, METHOD) \
  {(MSG), &fw::MessageThunk<ThisClass::TDropDownBase, &ThisClass::TDropDownBase::METHOD>},
// Every kind's map lists these two handlers; memo, calculator and track bar also add the
// click-placed caret.
#define DROPDOWN_KEYS                             \
  DROPDOWN_HANDLER(WM_KEYDOWN, HandleGridKeyDown) \
  DROPDOWN_HANDLER(CM_WANTSPECIALKEY, HandleGridWantSpecialKey)

// ---- The kinds ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TGridTrackbarDropDown)
  DROPDOWN_KEYS
  DROPDOWN_HANDLER(WM_SETFOCUS, HandleGridSetFocus)
END_MESSAGE_MAP

TGridTrackbarDropDown::TGridTrackbarDropDown(TComponent* AOwner) : TDropDownBase(AOwner) {}

BEGIN_MESSAGE_MAP(TGridMemoDropDown)
  DROPDOWN_KEYS
  DROPDOWN_HANDLER(WM_SETFOCUS, HandleGridSetFocus)
END_MESSAGE_MAP

TGridMemoDropDown::TGridMemoDropDown(TComponent* AOwner) : TDropDownBase(AOwner) {}

// Joins the base's lines with CR LF and adds none after the last: the lines "a" and "b" give
// "a\r\nb", and no lines give an empty string.
String TGridMemoDropDown::MemoText() {
  TStrings* lines = TVynMemoDropDown::MemoText();
  String text;
  for (Integer i = 0; i < lines->Count(); ++i) {
    if (i > 0) text += u"\r\n";
    text += lines->Strings(i);
  }
  return text;
}

BEGIN_MESSAGE_MAP(TGridCalculatorDropDown)
  DROPDOWN_KEYS
  DROPDOWN_HANDLER(WM_SETFOCUS, HandleGridSetFocus)
END_MESSAGE_MAP

TGridCalculatorDropDown::TGridCalculatorDropDown(TComponent* AOwner) : TDropDownBase(AOwner) {}

// Text the base cannot convert, which throws EConvertError, is put in unconverted through
// SetTextDirect.
void TGridCalculatorDropDown::SetText(const String& V) {
  try {
    TDropDownBase::SetText(V);
  } catch (const EConvertError&) {
    SetTextDirect(V);
  }
}

void TGridCalculatorDropDown::BeforeValidate(Word Key) {
  if (Key == VK_RETURN) CalcResult();
}

BEGIN_MESSAGE_MAP(TGridTimepickerDropDown)
  DROPDOWN_KEYS
END_MESSAGE_MAP

TGridTimepickerDropDown::TGridTimepickerDropDown(TComponent* AOwner) : TDropDownBase(AOwner) { SetFocusDraw(false); }

BEGIN_MESSAGE_MAP(TGridDetailPickerDropDown)
  DROPDOWN_KEYS
END_MESSAGE_MAP

TGridDetailPickerDropDown::TGridDetailPickerDropDown(TComponent* AOwner) : TDropDownBase(AOwner) {}

// Selects the item whose text equals the editor's; when there is no match, IndexOf gives -1 and
// the selection stays as it is.
void TGridDetailPickerDropDown::SelectItemByText() {
  const Integer at = Items()->IndexOf(GetText());
  if (at >= 0) SetItemIndex(at);
}

BEGIN_MESSAGE_MAP(TGridGridDropDown)
  DROPDOWN_KEYS
END_MESSAGE_MAP

TGridGridDropDown::TGridGridDropDown(TComponent* AOwner) : TDropDownBase(AOwner) {}

BEGIN_MESSAGE_MAP(TGridColorDropDown)
  DROPDOWN_KEYS
END_MESSAGE_MAP

TGridColorDropDown::TGridColorDropDown(TComponent* AOwner) : TDropDownBase(AOwner) {}

// While the list is open its arrows move through the colours; while it is
// closed Home ends the edit too.
bool TGridColorDropDown::HandlesKey(Word Key) {
  // With the list open, Up, Down and End go to the picker. With it closed, Home joins the
  // protocol's keys.
  if (DroppedDown()) return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE;
  return Key == VK_HOME || TDropDownBase::HandlesKey(Key);
}

BEGIN_MESSAGE_MAP(TGridImageDropDown)
  DROPDOWN_KEYS
END_MESSAGE_MAP

TGridImageDropDown::TGridImageDropDown(TComponent* AOwner) : TDropDownBase(AOwner) {}

String TGridImageDropDown::ItemCaption(Integer Index) {
  // An index outside the items gives an empty caption instead of reaching Items.
  if (Index < 0 || Index >= Items()->Count()) return String();
  return Items()->Items(Index)->Caption();
}
