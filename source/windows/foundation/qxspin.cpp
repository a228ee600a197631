/*
 * Implements a spin pair window that creates two auto-repeating halves, passes their clicks on as
 * OnUpClick and OnDownClick, and re-sizes them whenever its bounds change or loading ends. Each
 * half paints either the theme's spin arrow or a classic face with a push-button frame and an
 * edge. The decision uses the flatness, transparency, focus and SkipUpdate of the spin edit that
 * is the pair's parent, read through EditView. For a flat or transparent pair, the pair and its
 * halves invalidate the edit's parent over the pair's rectangle. WMEraseBkgnd raises SkipUpdate
 * around that refresh so the halves skip their own painting meanwhile.
 */
#include "source/windows/foundation/qxspin.h"

#include "platform/core/SysRoutines.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/ExtCtrls.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/Qxdbspin.h"
#include "source/windows/foundation/qxframe.h"

IMPLEMENT_ENUM_INFO(TqxSpinButtonDirection, u"qxsdUp", u"qxsdDown")
IMPLEMENT_CLASS(TqxSpinControlButton, TqxComboButton)
IMPLEMENT_CLASS(TqxTimerSpeedButton, TqxSpinControlButton)

namespace {

// What the pair reads from its edit; a pair elsewhere sees no effects, no
// focus and no repaint suppression.
struct EditView {
  // May be null; every accessor tests it first, so a pair outside a spin edit reads false for all
  // four.
  TqxDBSpinEdit* Edit;
  bool Flat() const { return Edit && Edit->ButtonEffects()->Flat(); }
  bool Transparent() const { return Edit && Edit->ButtonEffects()->Transparent(); }
  bool Focused() const { return Edit && Edit->HasFocus(); }
  // Mirrors the edit's SkipUpdate, which WMEraseBkgnd raises while it refreshes the parent; both
  // Paint and WMEraseBkgnd return early while it is set.
  bool Skip() const { return Edit && Edit->SkipUpdate; }
};

// bsExclusive counts as pressed too, so a latched half gets the pressed theme part and a pushed
// frame like a held one.
bool IsPressed(TButtonState S) { return S == TButtonState::bsDown || S == TButtonState::bsExclusive; }

}  // namespace

// ---- One half -------------------------------------------------------------------------------------

TqxDBSpinEdit* TqxSpinControlButton::OwningEdit() const {
  // The edit is reached through the pair, so a half whose parent is not a TqxSpinButton yields
  // nullptr.
  auto* pair = DynCast<TqxSpinButton>(Parent());
  return pair ? pair->OwningEdit() : nullptr;
}

void TqxSpinControlButton::Paint() {
  NormaliseState();
  // Without themes the classic face comes from PaintClassic and the theme-only rectangle
  // adjustment below is skipped.
  if (!qxThemesActive(this)) {
    PaintClassic();
    return;
  }
  TThemeServices* themes = ThemeServices();
  HDC dc = Canvas()->Handle();
  // The parent's background goes down first so that any see-through parts of the themed element
  // show the pair behind it.
  if (Parent() && Parent()->HandleAllocated()) themes->DrawParentBackground(Parent()->Handle(), dc, nullptr, false);
  const bool up = FScrollDirection == TqxSpinButtonDirection::qxsdUp;
  TThemedSpin part;
  // Priority is disabled, then pressed, then hot, then normal: a pressed up half under the pointer
  // draws tsUpPressed, not tsUpHot.
  if (FState == TButtonState::bsDisabled) part = up ? TThemedSpin::tsUpDisabled : TThemedSpin::tsDownDisabled;
  else if (IsPressed(FState)) part = up ? TThemedSpin::tsUpPressed : TThemedSpin::tsDownPressed;
  else if (FMouseInControl) part = up ? TThemedSpin::tsUpHot : TThemedSpin::tsDownHot;
  else part = up ? TThemedSpin::tsUpNormal : TThemedSpin::tsDownNormal;
  TRect r = ClientRect();
  TqxDBSpinEdit* edit = OwningEdit();
  TWinControl* outer = edit ? edit->Parent() : nullptr;
  // The rectangle is nudged only for a half whose pair sits in an edit that has a parent.
  if (outer) {
    // The theme's arrows are drawn to meet the edit's border, which a grid
    // cell does not have.
    const bool inGrid = qxClassIsNamed(outer->ClassType(), u"TCustomGrid");
    // For an up half with client rect 0,0,15,12 outside a grid, the rect becomes -1,-1,17,11;
    // inside a grid the right edge is 16 instead of 17.
    if (up) {
      r.Top -= 1;
      r.Bottom -= 1;
    } else if (inGrid) {
      r.Bottom += 1;
    }
    r.Left -= 1;
    r.Right += inGrid ? 1 : 2;
  }
  themes->DrawElement(dc, themes->GetElementDetails(part), r);
}

// ---- The auto-repeating half ----------------------------------------------------------------------

TqxTimerSpeedButton::~TqxTimerSpeedButton() { delete FRepeatTimer; }

void TqxTimerSpeedButton::RefreshSpinArea() {
  // Does nothing when the half's parent is not a pair.
  if (auto* pair = DynCast<TqxSpinButton>(Parent())) pair->RefreshSpinArea();
}

void TqxTimerSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // The base runs first so the half is already in its pressed state when the pair's area is
  // refreshed.
  TqxSpinControlButton::MouseDown(Button, Shift, X, Y);
  RefreshSpinArea();
  // CreateHalf sets tbAllowTimer on both halves; a half without it still gets the base's press
  // handling but no repeat.
  if (!FTimeBtnState.Contains(TTimeBtnStateItem::tbAllowTimer)) return;
  // The timer is created on the first press only and kept for later presses; the destructor
  // deletes it.
  if (!FRepeatTimer) {
    FRepeatTimer = new TTimer(nullptr);
    FRepeatTimer->SetOnTimer(TNotifyEvent(this, &TqxTimerSpeedButton::TimerExpired));
  }
  // Each press restarts with the long first delay; TimerExpired shortens it on its first tick.
  FRepeatTimer->SetInterval(400);
  FRepeatTimer->SetEnabled(true);
}

void TqxTimerSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TqxSpinControlButton::MouseUp(Button, Shift, X, Y);
  // The timer is disabled, not deleted, so the next press reuses it.
  if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
  RefreshSpinArea();
}

void TqxTimerSpeedButton::TimerExpired(TObject*) {
  // The interval drops to 100 before the checks, so even a tick that clicks nothing switches to
  // the fast rate, and the timer keeps running while the pointer is away.
  FRepeatTimer->SetInterval(100);
  if (FState != TButtonState::bsDown || !MouseCapture()) return;
  try {
    Click();
  } catch (...) {
    FRepeatTimer->SetEnabled(false);
    throw;
  }
}

void TqxTimerSpeedButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  // The real cursor position is used rather than X and Y, because a capturing half receives moves
  // from anywhere on screen.
  POINT p;
  GetCursorPos(&p);
  const TPoint c = ScreenToClient(TPoint{p.X, p.Y});
  // Bounds are inclusive, so the pixel at Width or Height, one past the last client pixel, still
  // counts as inside.
  const bool inside = c.X >= 0 && c.X <= Width() && c.Y >= 0 && c.Y <= Height();
  if (inside != MouseInControl) {
    MouseInControl = inside;
    if (inside) {
      Perform(CM_MOUSEENTER, 0, 0);
      // Capture is taken on entry so that the leave is seen as a move too.
      if (!MouseCapture()) SetMouseCapture(true);
    } else {
      Perform(CM_MOUSELEAVE, 0, 0);
      // GetKeyState is negative while the left button is down; a held press keeps the capture
      // after the pointer leaves, so returning over the half resumes the repeat.
      if (GetKeyState(VK_LBUTTON) >= 0) SetMouseCapture(false);
      EditView edit{OwningEdit()};
      // A flat half leaving an unfocused edit repaints the whole edit to drop the hover look.
      if (FFlat && edit.Edit && !edit.Focused()) edit.Edit->Invalidate();
    }
  }
  // The base handler runs only after MouseInControl has been updated and the enter or leave
  // messages have been sent.
  TqxSpinControlButton::MouseMove(Shift, X, Y);
}

void TqxTimerSpeedButton::Paint() {
  TqxDBSpinEdit* owner = OwningEdit();
  const EditView edit{owner};
  // While SkipUpdate is raised the half draws nothing at all, not even the theme arrow.
  if (edit.Skip()) return;
  const bool designing = ComponentState().Contains(TComponentStateItem::csDesigning);
  // At run time, a half inside a grid's paint copy (csPaintCopy) draws nothing.
  if (owner && ControlState().Contains(TControlStateItem::csPaintCopy) && !designing && qxParentIsGrid(owner)) return;
  // Under themes the base paint draws the arrow; the frame and edge below are classic-only.
  if (qxThemesActive(this)) {
    TqxSpinControlButton::Paint();
    return;
  }
  NormaliseState();
  // Inside a TqxDBGrid the frame and edge are always drawn, as if hovered.
  const bool inDBGrid = owner && qxClassIsNamed(owner->Parent() ? owner->Parent()->ClassType() : nullptr, u"TqxDBGrid");
  HDC dc = Canvas()->Handle();
  if ((MouseInControl || edit.Focused() || inDBGrid) && !edit.Transparent()) {
    // One push-button face as large as the edit, cut to this half.
    TRect face{0, 0, owner ? owner->Width() : Width(), owner ? owner->Height() : Height()};
    // The saved DC state undoes the clip, so the later base paint and edge are not limited by it.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, 0, 0, Width(), Height());
    DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (IsPressed(FState) ? DFCS_PUSHED : 0));
    RestoreDC(dc, saved);
  }
  TqxSpinControlButton::Paint();
  if (MouseInControl || !edit.Flat() || edit.Focused() || inDBGrid) {
    TRect r = ClientRect();
    // The edge is sunken only for bsDown, while the frame above also treats bsExclusive as pushed.
    DrawEdge(Canvas()->Handle(), &r, FState == TButtonState::bsDown ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  }
}

// ---- The pair -------------------------------------------------------------------------------------

static void PublishSpinButton(TClassInfo& ci) {
  TClassBuilder<TqxSpinButton> b(ci);
  // Flat is published with a default of false; reading goes through the up half.
  b.Property(u"Flat", &TqxSpinButton::Flat, &TqxSpinButton::SetFlat).Default(false);
}
IMPLEMENT_CLASS_WITH(TqxSpinButton, TWinControl, PublishSpinButton)

BEGIN_MESSAGE_MAP(TqxSpinButton)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
  MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode)
  MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
  MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
END_MESSAGE_MAP

TqxSpinButton::TqxSpinButton(TComponent* AOwner) : TWinControl(AOwner) {
  controlStyle_ += TControlStyleItem::csOpaque;
  controlStyle_ += TControlStyleItem::csFramed;
  controlStyle_ -= TControlStyleItem::csAcceptsControls;
  controlStyle_ -= TControlStyleItem::csSetCaption;
  // Both halves exist before any SetBounds, since FitHalves does nothing while either one is null.
  FUpButton = CreateHalf(TqxSpinButtonDirection::qxsdUp);
  FDownButton = CreateHalf(TqxSpinButtonDirection::qxsdDown);
  // A null glyph loads the library's arrow resources.
  SetUpGlyph(nullptr);
  SetDownGlyph(nullptr);
  // This goes through the overriding SetBounds, so the halves are laid out at construction unless
  // the component is loading.
  SetBounds(0, 0, 20, 25);
}

TqxDBSpinEdit* TqxSpinButton::OwningEdit() const { return DynCast<TqxDBSpinEdit>(Parent()); }

TqxTimerSpeedButton* TqxSpinButton::CreateHalf(TqxSpinButtonDirection Direction) {
  auto* half = new TqxTimerSpeedButton(this);
  half->SetScrollDirection(Direction);
  // Both halves share one handler, which tells them apart by Sender.
  half->OnClick = TNotifyEvent(this, &TqxSpinButton::HalfClick);
  half->SetVisible(true);
  half->SetEnabled(true);
  half->SetTimeBtnState(TTimeBtnState{TTimeBtnStateItem::tbAllowTimer});
  half->SetNumGlyphs(1);
  // Parenting comes last, after direction, handler and flags are set.
  half->SetParent(this);
  return half;
}

// A non-null bitmap is handed to the half as is, even under themes.
void TqxSpinButton::SetHalfGlyph(TqxTimerSpeedButton* Half, TBitmap* Value, const String& ResourceName) {
  if (Value) {
    Half->SetGlyph(Value);
    return;
  }
  // When themes are active the current glyph is left unchanged, because the themed paint draws the
  // arrow itself.
  if (qxThemesActive(Parent())) return;
  TBitmap arrow;
  arrow.LoadFromResourceName(HInstance, ResourceName);
  Half->SetGlyph(&arrow);
  Half->SetNumGlyphs(1);
  Half->Invalidate();
}

void TqxSpinButton::SetUpGlyph(TBitmap* Value) { SetHalfGlyph(FUpButton, Value, u"qxSpinUp"); }
void TqxSpinButton::SetDownGlyph(TBitmap* Value) { SetHalfGlyph(FDownButton, Value, u"qxSpinDown"); }

void TqxSpinButton::SetFlat(bool Value) {
  // Flat() reads only the up half, so both halves are always set together.
  FUpButton->SetFlat(Value);
  FDownButton->SetFlat(Value);
}

void TqxSpinButton::HalfClick(TObject* Sender) {
  // Any sender other than the up half is treated as the down half.
  if (Sender == FUpButton) {
    if (OnUpClick) OnUpClick(this);
  } else if (OnDownClick) {
    OnDownClick(this);
  }
}

void TqxSpinButton::FitHalves(Integer& W, Integer& H) {
  // While loading, W and H stay unchanged; Loaded refits once the stored bounds are in.
  if (ComponentState().Contains(TComponentStateItem::csLoading) || !FUpButton || !FDownButton) return;
  // W is raised in place, so SetBounds passes the widened value on to the window.
  if (W < 15) W = 15;
  FUpButton->SetBounds(0, 0, W, H / 2);
  const Integer upHeight = FUpButton->Height();
  // The down half's top uses the up half's actual height: with H 21 the up half is 10 high, the
  // down half starts at 9 and is 12 high, ending at 21.
  FDownButton->SetBounds(0, upHeight - 1, W, H - upHeight + 1);
}

void TqxSpinButton::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  FitHalves(AWidth, AHeight);
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TqxSpinButton::RefitToSize() {
  Integer w = Width(), h = Height();
  FitHalves(w, h);
  // TWinControl::SetBounds is called directly to skip a second fit; it is called only when
  // FitHalves widened the window, so the refit that follows finds nothing to change.
  if (w != Width() || h != Height()) TWinControl::SetBounds(Left(), Top(), w, h);
}

void TqxSpinButton::WMSize(TMessage& Message) {
  // Covers size changes that do not pass through SetBounds.
  InheritedMessage(Message);
  RefitToSize();
}

void TqxSpinButton::Loaded() {
  TWinControl::Loaded();
  RefitToSize();
}

// Claims the arrow keys so that dialog navigation does not take them from the pair.
void TqxSpinButton::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

void TqxSpinButton::RefreshSpinArea() {
  const EditView edit{OwningEdit()};
  // A null edit reads false for both, so only a flat or transparent pair inside a spin edit
  // continues.
  if (!(edit.Flat() || edit.Transparent())) return;
  TWinControl* outer = edit.Edit->Parent();
  if (!outer || !outer->HandleAllocated()) return;
  TRect r{0, 0, Width(), Height()};
  // The pair's position is relative to the edit and the edit's to its parent: edit at 40,8 and a
  // 20x25 pair at 80,2 give 120,10,140,35.
  OffsetRect(&r, edit.Edit->Left() + Left(), edit.Edit->Top() + Top());
  // FALSE invalidates without erasing; Update then paints the region at once.
  InvalidateRect(outer->Handle(), &r, FALSE);
  outer->Update();
}

void TqxSpinButton::WMEraseBkgnd(TMessage& Message) {
  TqxDBSpinEdit* owner = OwningEdit();
  const EditView edit{owner};
  if (edit.Skip()) return;
  const bool copy = owner && qxIsInGridPaintCopy(owner);
  // Outside a grid paint copy and without an effectively transparent edit, the default erase runs.
  if (!copy && !(owner && owner->isTransparentEffective())) {
    InheritedMessage(Message);
    return;
  }
  // While a half is being dragged, a flat or transparent pair refreshes the parent behind it.
  if (!copy && (edit.Flat() || edit.Transparent()) && (FUpButton->Dragging() || FDownButton->Dragging())) {
    // The parent paints behind the pair while the halves hold still.
    owner->SkipUpdate = true;
    try {
      RefreshSpinArea();
    } catch (...) {
      owner->SkipUpdate = false;
      throw;
    }
    owner->SkipUpdate = false;
  }
  // Reporting the background as erased stops the default erase from painting over the see-through
  // area.
  Message.Result = 1;
}

void TqxSpinButton::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  if (Flat()) Invalidate();
}

// Only a flat pair in an unfocused edit repaints on leave; edit.Flat() is false without an edit,
// so owner is non-null past the check.
void TqxSpinButton::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  TqxDBSpinEdit* owner = OwningEdit();
  const EditView edit{owner};
  if (!edit.Flat() || edit.Focused()) return;
  if (owner->isTransparentEffective() && owner->Parent() && owner->Parent()->HandleAllocated()) {
    TRect r{0, 0, Width(), Height()};
    OffsetRect(&r, owner->Left() + Left(), owner->Top() + Top());
    // With a single border the rectangle moves by 2 pixels in both directions.
    if (owner->BorderStyle() == TBorderStyle::bsSingle) OffsetRect(&r, 2, 2);
    if (qxIsParentTransparent(owner)) qxInvalidateTransparentControl(this, false);
    else InvalidateRect(owner->Parent()->Handle(), &r, TRUE);
  }
  // The pair itself is always invalidated after the parent's area is handled.
  Invalidate();
}
