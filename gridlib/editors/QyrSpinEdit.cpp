// The spin edit's window: its arrows and layout, keys, characters, focus,
// the clipboard gates and loading.
#include <algorithm>

#include "gridlib/editors/qyrspin.h"

#include "gridlib/editors/DropDownParts.h"
#include "platform/core/Locale.h"
#include "platform/ui/NewStyleControls.h"

// WM_KEYDOWN is caught before KeyDown, so arrow and page keys step the value instead of moving the
// caret.
BEGIN_MESSAGE_MAP(TQyrSpinEdit)
  MESSAGE_HANDLER(WM_KEYDOWN, HandleKeyDownMessage)
  MESSAGE_HANDLER(WM_CHAR, HandleCharMessage)
  MESSAGE_HANDLER(WM_SIZE, HandleSizeMessage)
  MESSAGE_HANDLER(WM_PASTE, HandlePasteMessage)
  MESSAGE_HANDLER(WM_CUT, HandleCutMessage)
  MESSAGE_HANDLER(CM_ENTER, HandleEnter)
  MESSAGE_HANDLER(CM_EXIT, HandleExit)
END_MESSAGE_MAP

TQyrSpinEdit::TQyrSpinEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
  // The pair is owned and parented by the edit, and names the edit as its focus control, so arrow
  // clicks keep focus in the text. Its clicks step the value by the small amount.
  FButton = new TQyrSpinButton(this);
  FButton->SetBounds(0, 0, 15, 17);
  FButton->SetVisible(true);
  FButton->SetParent(this);
  FButton->SetFocusControl(this);
  FButton->OnUpClick = TNotifyEvent(this, &TQyrSpinEdit::UpClick);
  FButton->OnDownClick = TNotifyEvent(this, &TQyrSpinEdit::DownClick);
  // "0" is a text that Value parses and that DateValue reads as the current date.
  SetText(u"0");
  controlStyle_ -= TControlStyleItem::csSetCaption;
}

TQyrSpinEdit::~TQyrSpinEdit() = default;

bool TQyrSpinEdit::IsLoading() const { return ComponentState().Contains(TComponentStateItem::csLoading); }

void TQyrSpinEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomMaskEdit::Notification(AComponent, Operation);
  // The pair may go first while the edit is freed.
  if (Operation == TOperation::opRemove && AComponent == FButton) FButton = nullptr;
}

// The arrows belong to the edit; a layout holds the edit alone.
void TQyrSpinEdit::GetChildren(TGetChildProc, TComponent*) {}

// While loading, the date and time setters only store FDateValue or FTimeValue. They are applied
// here, and SetSpinType then reformats the text for the kind.
void TQyrSpinEdit::Loaded() {
  TCustomMaskEdit::Loaded();
  if (FSpinType == TSpinType::sptDate) SetDateValue(FDateValue);
  if (FSpinType == TSpinType::sptTime) SetTimeValue(FTimeValue);
  SetSpinType(FSpinType);
}

// ---- Settings that change the look ---------------------------------------------------------------------

void TQyrSpinEdit::SetDirection(TSpinDirection V) {
  // A synthetic WM_SIZE reruns the layout with the pair's new width, 20 horizontal or 15 vertical.
  if (FDirection == V) return;
  FDirection = V;
  FButton->SetDirection(V);
  if (HandleAllocated()) Perform(WM_SIZE, SIZE_RESTORED, MAKELPARAM(ClientWidth(), ClientHeight()));
}

// Alignment is part of the window style, so it takes effect only through CreateParams when the
// window is recreated.
void TQyrSpinEdit::SetEditAlign(TEditAlign V) {
  if (FEditAlign == V) return;
  FEditAlign = V;
  if (HandleAllocated()) RecreateWnd();
}

// Flatness goes straight to each arrow, bypassing the pair.
void TQyrSpinEdit::SetSpinFlat(bool V) {
  FSpinFlat = V;
  FButton->UpButton()->SetFlat(V);
  FButton->DownButton()->SetFlat(V);
}

void TQyrSpinEdit::SetSpinTransparent(bool V) {
  FSpinTransparent = V;
  FButton->UpButton()->SetTransparent(V);
  FButton->DownButton()->SetTransparent(V);
}

void TQyrSpinEdit::SetIsWinXP(bool V) {
  FIsWinXP = V;
  FButton->SetIsWinXP(V);
}

// ---- Layout -------------------------------------------------------------------------------------------

void TQyrSpinEdit::CreateParams(TCreateParams& Params) {
  TCustomMaskEdit::CreateParams(Params);
  // EM_SETRECTNP acts only on a multiline edit, hence ES_MULTILINE. WS_CLIPCHILDREN keeps the
  // edit's painting off the arrows. The alignment bits are cleared before one is chosen.
  Params.Style |= ES_MULTILINE | WS_CLIPCHILDREN;
  Params.Style &= ~static_cast<DWORD>(ES_RIGHT | ES_CENTER);
  if (FEditAlign == TEditAlign::eaRight) Params.Style |= ES_RIGHT;
  else if (FEditAlign == TEditAlign::eaCenter) Params.Style |= ES_CENTER;
}

// The edit rectangle can only be sent once the window exists, and recreating the window resets it.
void TQyrSpinEdit::CreateWnd() {
  TCustomMaskEdit::CreateWnd();
  SetEditRect();
}

// Narrows the text area so it ends before the arrows. For ClientWidth 100 and arrows 15 wide, a
// bordered edit gets 0 to 83, a borderless one 3 to 80. The max keeps Right from dropping below
// Left.
void TQyrSpinEdit::SetEditRect() {
  if (!HandleAllocated()) return;
  const bool border = BorderStyle() == TBorderStyle::bsSingle;
  const Integer arrows = FButton ? FButton->Width() : 0;
  RECT r{};
  r.Left = r.Top = border ? 0 : 3;
  r.Right = std::max<LONG>(r.Left, ClientWidth() - arrows - 2 - (border ? 0 : 3));
  r.Bottom = ClientHeight() + 1;
  SendMessageW(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

// The border allowance is four system border heights, added only to a single-border edit.
Integer TQyrSpinEdit::GetMinHeight() {
  Integer h = grideditors::EditMinHeight(Font()) + 2;
  if (BorderStyle() == TBorderStyle::bsSingle) h += 4 * GetSystemMetrics(SM_CYBORDER);
  return h;
}

// A too-short edit is raised to the minimum, and the WM_SIZE this causes lays out the arrows.
// Otherwise, with 3D controls, the pair sits 5 pixels (bordered) or 1 pixel in from the right and
// bottom.
void TQyrSpinEdit::HandleSizeMessage(TMessage& Message) {
  InheritedMessage(Message);
  const Integer minHeight = GetMinHeight();
  if (Height() < minHeight) {
    SetHeight(minHeight);
  } else if (FButton) {
    const Integer w = FButton->Width();
    if (NewStyleControls() && Ctl3D()) {
      const Integer k = BorderStyle() == TBorderStyle::bsSingle ? 5 : 1;
      FButton->SetBounds(Width() - w - k, 0, w, Height() - k);
    } else {
      FButton->SetBounds(Width() - w, 1, w, Height() - 3);
    }
  }
  SetEditRect();
}

// ---- Keys and characters ------------------------------------------------------------------------------

void TQyrSpinEdit::HandleKeyDownMessage(TWMKey& Message) {
  // Page keys pass Large, which only the float kind uses, stepping by 1.0. Keys handled here never
  // reach the edit.
  switch (static_cast<Word>(Message.WParam)) {
    case VK_PRIOR: Increment(true); break;
    case VK_NEXT: Decrement(true); break;
    case VK_UP: Increment(false); break;
    case VK_DOWN: Decrement(false); break;
    default: InheritedMessage(Message); return;
  }
  Message.Result = 0;
}

// With ReturnIsTab, Return becomes Tab and a Tab key-down is posted to the window. Delete is
// dropped while the editor is disabled.
void TQyrSpinEdit::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_RETURN && FReturnIsTab) {
    Key = VK_TAB;
    if (HandleAllocated()) PostMessageW(Handle(), WM_KEYDOWN, VK_TAB, 0);
  }
  if (Key == VK_DELETE && !FEditorEnabled) Key = 0;
  TCustomMaskEdit::KeyDown(Key, Shift);
}

void TQyrSpinEdit::HandleCharMessage(TWMKey& Message) {
  Char key = static_cast<Char>(Message.WParam);
  // The keypad's decimal key (scan code bit 6, bit 22 of the key data);
  // the main full stop has no such bit.
  if (key == u'.' && FExcelStyleDecimalSeparator && (Message.LParam & (1 << 22)))
    key = FormatSettings().DecimalSeparator;
  // A refused character beeps and is swallowed.
  if (!IsValidChar(key)) {
    MessageBeep(0);
    Message.Result = 0;
    return;
  }
  // The possibly replaced character goes on to the edit.
  Message.WParam = key;
  InheritedMessage(Message);
}

// Paste and cut reach the edit only when its text may be changed; the same gate guards WM_CUT
// below.
void TQyrSpinEdit::HandlePasteMessage(TMessage& Message) {
  if (FEditorEnabled && !ReadOnly()) InheritedMessage(Message);
}

void TQyrSpinEdit::HandleCutMessage(TMessage& Message) {
  if (FEditorEnabled && !ReadOnly()) InheritedMessage(Message);
}

// ---- Focus --------------------------------------------------------------------------------------------

void TQyrSpinEdit::HandleEnter(TCMEnter& Message) {
  // A negative key state means the left button is held, so a click into the edit keeps its caret
  // position. A disabled editor always selects all.
  const bool mousePress = GetKeyState(VK_LBUTTON) < 0;
  if ((AutoSelect() && !mousePress) || !FEditorEnabled) SelectAll();
  InheritedMessage(Message);
}

void TQyrSpinEdit::HandleExit(TCMExit& Message) {
  // Out-of-range text is corrected before the base handles the exit.
  ClampToRange();
  InheritedMessage(Message);
}
