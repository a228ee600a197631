// The spin edit's arrows: the auto-repeating arrow and the pair that holds
// two of them.
#include "gridlib/editors/qyrspin.h"
#include "gridlib/render/VynXPVS.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/ExtCtrls.h"

namespace {

using TTimeBtnStateItem = TVynTimerSpeedButton::TTimeBtnStateItem;

// The visual style's spin part and state of an arrow.
struct TSpinPart {
  // Part is a visual-style spin part id and State is one of the UPS_ states; SpinPartOf fills
  // both.
  int Part;
  int State;
};

// kParts must follow TButtonDirection's declaration order (bdLeft, bdRight, bdUp, bdDown), so
// bdLeft maps to SPNP_DOWNHORZ and bdRight to SPNP_UPHORZ. As with the edit button, pressed wins
// over hot.
TSpinPart SpinPartOf(TButtonDirection Direction, bool Pressed, bool Hot) {
  static constexpr int kParts[] = {SPNP_DOWNHORZ, SPNP_UPHORZ, SPNP_UP, SPNP_DOWN};  // bdLeft .. bdDown
  const int state = Pressed ? UPS_PRESSED : Hot ? UPS_HOT : UPS_NORMAL;
  return {kParts[static_cast<int>(Direction)], state};
}

// Timer intervals are in milliseconds. With a press held for one second, repeat clicks fire at
// 400, 500, and so on up to 1000 ms, which is seven of them.
constexpr UINT kFirstDelay = 400, kRepeatDelay = 100;

}  // namespace

// ---- The auto-repeating arrow -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TVynTimerSpeedButton)
  MESSAGE_HANDLER(CM_MOUSEENTER, HandleMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, HandleMouseLeave)
END_MESSAGE_MAP

TVynTimerSpeedButton::TVynTimerSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {}

// The timer exists only after a press with tbAllowTimer, so it may still be null here.
TVynTimerSpeedButton::~TVynTimerSpeedButton() {
  delete FRepeatTimer;
  FRepeatTimer = nullptr;
}

// The equality test skips the repaint when the direction is unchanged.
void TVynTimerSpeedButton::SetButtonDirection(TButtonDirection Value) {
  if (FButtonDirection == Value) return;
  FButtonDirection = Value;
  Invalidate();
}

void TVynTimerSpeedButton::SetIsWinXP(bool Value) {
  if (FIsWinXP == Value) return;
  FIsWinXP = Value;
  Invalidate();
}

// The whole parent window is invalidated with erase on each press and release. This matters
// because the vertical arrows overlap by one row, so a single arrow's repaint could leave its
// neighbour's shared edge stale.
void TVynTimerSpeedButton::InvalidateParent() {
  if (Parent() && Parent()->HandleAllocated()) InvalidateRect(Parent()->Handle(), nullptr, TRUE);
}

// The timer is created on first use, owned by the arrow. Disabling, setting the interval and
// re-enabling restarts the countdown at kFirstDelay on every press.
void TVynTimerSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TSpeedButton::MouseDown(Button, Shift, X, Y);
  InvalidateParent();
  if (!FTimeBtnState.Contains(TTimeBtnStateItem::tbAllowTimer)) return;
  if (!FRepeatTimer) {
    FRepeatTimer = new TTimer(this);
    FRepeatTimer->SetOnTimer(TNotifyEvent(this, &TVynTimerSpeedButton::TimerExpired));
  }
  FRepeatTimer->SetEnabled(false);
  FRepeatTimer->SetInterval(kFirstDelay);
  FRepeatTimer->SetEnabled(true);
}

void TVynTimerSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // Stopped before the release's own click, which may raise.
  if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
  TSpeedButton::MouseUp(Button, Shift, X, Y);
  InvalidateParent();
}

// The first expiry switches the timer to kRepeatDelay. A tick clicks only while the arrow is down
// and holds the capture, so sliding off pauses the repeats while the timer keeps running. If Click
// throws, the timer is stopped before the exception is re-thrown, so the failure does not repeat
// every 100 ms.
void TVynTimerSpeedButton::TimerExpired(TObject*) {
  FRepeatTimer->SetInterval(kRepeatDelay);
  if (state_ != TButtonState::bsDown || !MouseCapture()) return;
  try {
    Click();
  } catch (...) {
    FRepeatTimer->SetEnabled(false);
    throw;
  }
}

// FHasMouse feeds only the hot state of the themed paint.
void TVynTimerSpeedButton::HandleMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  FHasMouse = true;
  Invalidate();
}

void TVynTimerSpeedButton::HandleMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  FHasMouse = false;
  Invalidate();
}

// It returns false, so Paint falls back, when the style flag is off, any theme entry point is
// missing, there is no parent window, or no theme data opens.
bool TVynTimerSpeedButton::PaintThemed() {
  if (!FIsWinXP || !VynXPVS::OpenThemeData || !VynXPVS::DrawThemeBackground || !VynXPVS::CloseThemeData) return false;
  TWinControl* owner = Parent();
  if (!owner || !owner->HandleAllocated()) return false;
  HTHEME theme = VynXPVS::OpenThemeData(owner->Handle(), u"spin");
  if (!theme) return false;
  // Only bsDown counts as pressed here.
  const TSpinPart p = SpinPartOf(FButtonDirection, state_ == TButtonState::bsDown, FHasMouse);
  const TRect r = ClientRect();
  VynXPVS::DrawThemeBackground(theme, Canvas()->Handle(), p.Part, p.State, &r, nullptr);
  VynXPVS::CloseThemeData(theme);
  return true;
}

// Left and right arrows are drawn as scroll-bar arrows. Up and down arrows use
// TSpeedButton::Paint, which shows the glyphs set through SetUpGlyph and SetDownGlyph.
void TVynTimerSpeedButton::Paint() {
  if (PaintThemed()) return;
  if (FButtonDirection == TButtonDirection::bdLeft || FButtonDirection == TButtonDirection::bdRight) {
    TRect r = ClientRect();
    UINT flags = FButtonDirection == TButtonDirection::bdLeft ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT;
    if (state_ == TButtonState::bsDown) flags |= DFCS_PUSHED;
    if (Flat()) flags |= DFCS_FLAT;
    DrawFrameControl(Canvas()->Handle(), &r, DFC_SCROLL, flags);
    return;
  }
  TSpeedButton::Paint();
}

// ---- The pair -----------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TQyrSpinButton)
  MESSAGE_HANDLER(WM_GETDLGCODE, HandleGetDlgCode)
  MESSAGE_HANDLER(WM_SETFOCUS, HandleSetFocus)
  MESSAGE_HANDLER(WM_KILLFOCUS, HandleKillFocus)
  MESSAGE_HANDLER(WM_SIZE, HandleSizeMessage)
END_MESSAGE_MAP

TQyrSpinButton::TQyrSpinButton(TComponent* AOwner) : TWinControl(AOwner) {
  controlStyle_ -= TControlStyleItem::csAcceptsControls;
  controlStyle_ -= TControlStyleItem::csSetCaption;
  controlStyle_ += TControlStyleItem::csOpaque;
  // Both arrows exist before anything else runs, and the up arrow starts as the focused one.
  FUpButton = CreateArrow(TButtonDirection::bdUp);
  FDownButton = CreateArrow(TButtonDirection::bdDown);
  FFocusedButton = FUpButton;
  // Passing nullptr loads each arrow's default glyph from the module's bitmap resources.
  SetUpGlyph(nullptr);
  SetDownGlyph(nullptr);
  // The pair is not a tab stop, so SetFocusBtn does nothing until TabStop is turned on.
  SetTabStop(false);
  // Through the overridden SetBounds, a 15x25 pair gives the up arrow rows 0 to 11 and the down
  // arrow a height of 14 starting at row 11.
  SetBounds(0, 0, 15, 25);
}

// Each arrow's click and mouse-down are routed to the pair, and tbAllowTimer turns on auto-repeat.
// The parent is set last.
TVynTimerSpeedButton* TQyrSpinButton::CreateArrow(TButtonDirection Direction) {
  auto* arrow = new TVynTimerSpeedButton(this);
  arrow->SetButtonDirection(Direction);
  arrow->OnClick = TNotifyEvent(this, &TQyrSpinButton::ArrowClick);
  arrow->OnMouseDown = TMouseEvent(this, &TQyrSpinButton::ArrowMouseDown);
  arrow->SetTimeBtnState(TVynTimerSpeedButton::TTimeBtnState{TTimeBtnStateItem::tbAllowTimer});
  arrow->SetVisible(true);
  arrow->SetEnabled(true);
  arrow->SetParent(this);
  return arrow;
}

// A given bitmap goes to the arrow and its NumGlyphs is left unchanged. A null one loads the named
// resource into a local bitmap and resets NumGlyphs to 1.
void TQyrSpinButton::SetArrowGlyph(TVynTimerSpeedButton* Arrow, TBitmap* Value, const String& ResourceName) {
  if (Value) {
    Arrow->SetGlyph(Value);
    return;
  }
  TBitmap glyph;
  glyph.LoadFromResourceName(HInstance, ResourceName);
  Arrow->SetGlyph(&glyph);
  Arrow->SetNumGlyphs(1);
}

void TQyrSpinButton::SetUpGlyph(TBitmap* Value) { SetArrowGlyph(FUpButton, Value, u"QyrSpinUp"); }
void TQyrSpinButton::SetDownGlyph(TBitmap* Value) { SetArrowGlyph(FDownButton, Value, u"QyrSpinDown"); }

// FreeNotification lets Notification clear FFocusControl once that control is removed.
void TQyrSpinButton::SetFocusControl(TWinControl* Value) {
  if (FFocusControl == Value) return;
  FFocusControl = Value;
  if (Value) Value->FreeNotification(this);
}

// Any of the four references can match the removed component. FFocusedButton is always one of the
// arrows or null, so it is cleared together with that arrow.
void TQyrSpinButton::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == FFocusControl) FFocusControl = nullptr;
  if (AComponent == FUpButton) FUpButton = nullptr;
  if (AComponent == FDownButton) FDownButton = nullptr;
  if (AComponent == FFocusedButton) FFocusedButton = nullptr;
}

// There is no equality test; the flag goes to both arrows on every call.
void TQyrSpinButton::SetIsWinXP(bool Value) {
  FIsWinXP = Value;
  FUpButton->SetIsWinXP(Value);
  FDownButton->SetIsWinXP(Value);
}

// In horizontal layout the up arrow points right and the down arrow left. The width resets to 20
// or 15, the minimums that AdjustArrows keeps.
void TQyrSpinButton::SetDirection(TSpinDirection Value) {
  if (FDirection == Value) return;
  FDirection = Value;
  const bool horizontal = Value == TSpinDirection::spHorizontal;
  FUpButton->SetButtonDirection(horizontal ? TButtonDirection::bdRight : TButtonDirection::bdUp);
  FDownButton->SetButtonDirection(horizontal ? TButtonDirection::bdLeft : TButtonDirection::bdDown);
  if (HandleAllocated()) RecreateWnd();
  SetBounds(Left(), Top(), horizontal ? 20 : 15, Height());
}

// Lays out the arrows for W by H. It raises W to the layout's minimum and returns it through the
// reference, so callers use the widened width. It is skipped while loading or before both arrows
// exist.
void TQyrSpinButton::AdjustArrows(Integer& W, Integer H) {
  if (ComponentState().Contains(TComponentStateItem::csLoading) || !FUpButton || !FDownButton) return;
  if (FDirection == TSpinDirection::spVertical) {
    if (W < 15) W = 15;
    FUpButton->SetBounds(0, 0, W, H / 2);
    const Integer upHeight = FUpButton->Height();
    // The down arrow starts one row above the up arrow's bottom. For H = 25: up is 12 high, and
    // down starts at 11 with height 14.
    FDownButton->SetBounds(0, upHeight - 1, W, H - upHeight + 1);
  } else {
    if (W < 20) W = 20;
    // In horizontal layout the down (left) arrow gets x 0 to half, and the up arrow starts one
    // pixel past it. For W = 20 that is x 0 and x 11, each 10 wide.
    const Integer half = W / 2;
    FDownButton->SetBounds(0, 0, half, H);
    FUpButton->SetBounds(half + 1, 0, half, H);
  }
}

// The possibly widened AWidth is passed to the base, so a request narrower than the minimum never
// reaches the window.
void TQyrSpinButton::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  AdjustArrows(AWidth, AHeight);
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// The arrows follow sizes set from outside. The base SetBounds skips AdjustArrows, and the WM_SIZE
// it causes finds the width already corrected, so the loop stops.
void TQyrSpinButton::HandleSizeMessage(TMessage& Message) {
  InheritedMessage(Message);
  Integer w = Width();
  AdjustArrows(w, Height());
  if (w != Width()) TWinControl::SetBounds(Left(), Top(), w, Height());
}

// Layout is skipped while csLoading is set, so it is done once here, after all properties have
// been read.
void TQyrSpinButton::Loaded() {
  TWinControl::Loaded();
  Integer w = Width();
  AdjustArrows(w, Height());
  if (w != Width()) TWinControl::SetBounds(Left(), Top(), w, Height());
}

// Any sender other than the up arrow counts as the down arrow.
void TQyrSpinButton::ArrowClick(TObject* Sender) {
  if (Sender == FUpButton) {
    if (OnUpClick) OnUpClick(this);
  } else if (OnDownClick) {
    OnDownClick(this);
  }
}

// Moves the tbFocusRect flag from the old focused arrow to the new one. It does nothing for null,
// for the same arrow, or when the pair cannot take focus. The new arrow gets the flag only while
// the pair is focused; otherwise HandleSetFocus adds it later.
void TQyrSpinButton::SetFocusBtn(TVynTimerSpeedButton* Arrow) {
  if (!Arrow || Arrow == FFocusedButton || !TabStop() || !CanFocus()) return;
  if (FFocusedButton) {
    FFocusedButton->SetTimeBtnState(FFocusedButton->TimeBtnState() - TTimeBtnStateItem::tbFocusRect);
    FFocusedButton->Invalidate();
  }
  FFocusedButton = Arrow;
  if (Focused()) {
    Arrow->SetTimeBtnState(Arrow->TimeBtnState() + TTimeBtnStateItem::tbFocusRect);
    Arrow->Invalidate();
  }
}

// For left presses, focus goes to FFocusControl when possible, otherwise to the pair. Each handle
// is compared only after HandleAllocated confirms it exists.
void TQyrSpinButton::ArrowMouseDown(TObject* Sender, TMouseButton Button, TShiftState, Integer, Integer) {
  if (Button != TMouseButton::mbLeft) return;
  SetFocusBtn(Sender == FUpButton ? FUpButton : FDownButton);
  const HWND focus = GetFocus();
  if (FFocusControl && FFocusControl->TabStop() && FFocusControl->CanFocus() &&
      !(FFocusControl->HandleAllocated() && focus == FFocusControl->Handle()))
    FFocusControl->SetFocus();
  else if (TabStop() && !(HandleAllocated() && focus == Handle()) && CanFocus()) SetFocus();
}

// Space clicks the focused arrow; Up and Down first move the focus to that arrow, then click it.
// Every key still reaches the base KeyDown.
void TQyrSpinButton::KeyDown(Word& Key, TShiftState Shift) {
  switch (Key) {
    case VK_SPACE:
      if (FFocusedButton) FFocusedButton->Click();
      break;
    case VK_UP:
      SetFocusBtn(FUpButton);
      FUpButton->Click();
      break;
    case VK_DOWN:
      SetFocusBtn(FDownButton);
      FDownButton->Click();
      break;
    default: break;
  }
  TWinControl::KeyDown(Key, Shift);
}

// DLGC_WANTARROWS keeps dialog navigation from taking the arrow keys, so they reach KeyDown.
void TQyrSpinButton::HandleGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

// Gaining focus shows the focus rectangle on the remembered arrow, and losing focus below hides
// it.
void TQyrSpinButton::HandleSetFocus(TMessage& Message) {
  InheritedMessage(Message);
  if (!FFocusedButton) return;
  FFocusedButton->SetTimeBtnState(FFocusedButton->TimeBtnState() + TTimeBtnStateItem::tbFocusRect);
  FFocusedButton->Invalidate();
}

void TQyrSpinButton::HandleKillFocus(TMessage& Message) {
  InheritedMessage(Message);
  if (!FFocusedButton) return;
  FFocusedButton->SetTimeBtnState(FFocusedButton->TimeBtnState() - TTimeBtnStateItem::tbFocusRect);
  FFocusedButton->Invalidate();
}
