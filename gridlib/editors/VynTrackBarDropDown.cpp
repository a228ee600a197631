// The track-bar picker: Position and its mirror in the track bar, the text,
// the step keys and the drag on the edit.
#include "gridlib/editors/VynTrackBarDropDown.h"

#include <algorithm>
#include <limits>

#include "platform/core/SysUtils.h"
#include "platform/ui/ComCtrls.h"

BEGIN_MESSAGE_MAP(TVynTrackBarDropDown)
  MESSAGE_HANDLER(WM_KEYDOWN, WMKeyDown)
END_MESSAGE_MAP

namespace {

// True only while the component is being edited in the designer.
bool Designing(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDesigning); }

}  // namespace

TVynTrackBarDropDown::TVynTrackBarDropDown(TComponent* AOwner) : TVynPickerDropDown(AOwner) {
  SetEditorEnabled(false);
  SetDropDownEnabled(true);
  // The framework's constructor made the window with its own version.
  if (!Designing(this)) CreateDropDownForm();
  SetEditType(TDropDownEditType::etNumeric);
  DropDownHeader()->SetVisible(false);
  DropDownFooter()->SetVisible(false);
  SetForceShadow(true);
}

// The track bar is owned by this control, so it can outlive this destructor for a while; detaching
// OnChange keeps it from calling TrackBarChanged on a half-destroyed object.
TVynTrackBarDropDown::~TVynTrackBarDropDown() {
  if (FTrackBar) FTrackBar->OnChange = TNotifyEvent();
}

// FTrackBar is cleared when the track bar is freed by anyone else, and every method checks it for
// null before use.
void TVynTrackBarDropDown::Notification(TComponent* AComponent, TOperation Operation) {
  TVynCustomDropDown::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && FTrackBar && AComponent == static_cast<TComponent*>(FTrackBar))
    FTrackBar = nullptr;
}

// ---- Properties: the track bar's clamping wins ----

void TVynTrackBarDropDown::SetMin(Integer Value) {
  // Until the window exists, only the field is set; BeforeDropDown hands it to the track bar
  // later. The value is read back so that the track bar's own limits decide.
  FMin = Value;
  if (!FTrackBar) return;
  FTrackBar->SetMin(Value);
  FMin = FTrackBar->Min();
}

void TVynTrackBarDropDown::SetMax(Integer Value) {
  FMax = Value;
  if (!FTrackBar) return;
  FTrackBar->SetMax(Value);
  FMax = FTrackBar->Max();
}

// With Min 0 and Max 10, SetPosition(15) leaves FPosition at 10, the value the track bar clamped
// to.
void TVynTrackBarDropDown::SetPosition(Integer Value) {
  FPosition = Value;
  if (!FTrackBar) return;
  FTrackBar->SetPosition(Value);
  FPosition = FTrackBar->Position();
}

void TVynTrackBarDropDown::SetFrequency(Integer Value) {
  FFrequency = Value;
  if (FTrackBar) FTrackBar->SetFrequency(Value);
}

void TVynTrackBarDropDown::SetPageSize(Integer Value) {
  FPageSize = Value;
  if (FTrackBar) FTrackBar->SetPageSize(Value);
}

void TVynTrackBarDropDown::MovePosition(Int64 Delta) {
  // The sum is formed in 64 bits, so with Position at the largest Integer a Delta of 1 cannot
  // overflow; it saturates and the track bar then clamps it.
  const Int64 target = static_cast<Int64>(FPosition) + Delta;
  SetPosition(static_cast<Integer>(
      std::clamp<Int64>(target, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max())));
}

// ---- The window ----

void TVynTrackBarDropDown::CreateDropDownForm() {
  // The base class makes the window first, and the track bar is made only once. OnChange is
  // attached again each time, so a window that is made again still reports moves.
  TVynCustomDropDown::CreateDropDownForm();
  TDropDownForm* form = DropDownForm();
  if (!form) return;
  if (!FTrackBar) {
    FTrackBar = new TTrackBar(this);
    FTrackBar->FreeNotification(this);
    FTrackBar->SetParent(form);
    FTrackBar->SetBounds(0, 0, FTrackBar->Width(), 40);
  }
  FTrackBar->OnChange = TNotifyEvent(this, &TVynTrackBarDropDown::TrackBarChanged);
}

// Min and Max are pushed before Position, so the position is clamped to the new range and not the
// old one. For example, with Position 50 and Max raised from 10 to 100, pushing Position first
// would leave it at 10.
void TVynTrackBarDropDown::BeforeDropDown() {
  TVynCustomDropDown::BeforeDropDown();
  if (TDropDownForm* form = DropDownForm()) form->SetCancelOnDeActivate(false);
  if (!FTrackBar) return;
  FTrackBar->SetMin(FMin);
  FTrackBar->SetMax(FMax);
  FTrackBar->SetPosition(FPosition);
  FTrackBar->SetPageSize(FPageSize);
  FTrackBar->SetFrequency(FFrequency);
  SetControl(FTrackBar);
  // Sized free of the window, which is then sized from it: as wide as the
  // edit. Placed, it fills the window again.
  FTrackBar->SetAlign(TAlign::alNone);
  FTrackBar->SetWidth(Width());
}

void TVynTrackBarDropDown::DropDownControlKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  // GetKeyState is negative while Alt is held down, which catches Alt even when Shift does not
  // carry it.
  const bool alt = Shift.Contains(ssAlt) || GetKeyState(VK_MENU) < 0;
  if ((Key == VK_UP || Key == VK_DOWN) && !alt) return;
  TVynCustomDropDown::DropDownControlKeyDown(Sender, Key, Shift);
}

// ---- Track bar to text, text to position ----

void TVynTrackBarDropDown::TrackBarChanged(TObject*) {
  if (!FTrackBar) return;
  // The position is taken straight from the track bar, not through SetPosition, so the value is
  // never written back to the control it came from.
  FPosition = FTrackBar->Position();
  SetTextDirect(IntToStr(FPosition));
  if (OnTrackChange) OnTrackChange(this);
}

void TVynTrackBarDropDown::Change() {
  TVynCustomDropDown::Change();
  // Only an integer moves the position.
  Integer value = 0;
  // TryStrToInt fails on text that is not an integer, and value is then not used, so Position
  // stays as it was.
  if (TryStrToInt(GetText(), value)) SetPosition(value);
}

// ---- Keys and the drag on the edit ----

void TVynTrackBarDropDown::WMKeyDown(TWMKey& Message) {
  const Word key = Message.CharCode();
  HandleKeyDownMessage(Message);
  // The framework handles the key first. With the editor enabled, or Alt held down, the keys only
  // do what the framework does.
  if (EditorEnabled() || GetKeyState(VK_MENU) < 0) return;
  // The bounds are compared in 64 bits. With Position 1, Frequency 2 and Min 0, Up would reach -1,
  // so the step is skipped and Position stays at 1 instead of moving to 0.
  if (key == VK_UP && static_cast<Int64>(FPosition) - FFrequency >= FMin) MovePosition(-static_cast<Int64>(FFrequency));
  else if (key == VK_DOWN && static_cast<Int64>(FPosition) + FFrequency <= FMax) MovePosition(FFrequency);
}

void TVynTrackBarDropDown::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TVynCustomDropDown::MouseDown(Button, Shift, X, Y);
  if (DropDownEnabled() && !EditorEnabled()) {
    FMouseDraging = true;
    FMouseX = X;
  }
}

void TVynTrackBarDropDown::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TVynCustomDropDown::MouseMove(Shift, X, Y);
  if (!FMouseDraging) return;
  // No page size, no steps: the drag moves nothing.
  if (FPageSize != 0) MovePosition((static_cast<Int64>(X) - FMouseX) / FPageSize);
  FMouseX = X;
}

void TVynTrackBarDropDown::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TVynCustomDropDown::MouseUp(Button, Shift, X, Y);
  // Any mouse button released ends the drag.
  FMouseDraging = false;
}
