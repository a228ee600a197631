// The button edits' embedded button: host window, effects and button paint.
#include "source/windows/edits/qxbuttonhost.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Forms.h"
#include "platform/ui/NewStyleControls.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"

namespace qxedits {

IMPLEMENT_CLASS(TBtnWinControl, TWinControl)
IMPLEMENT_CLASS(TqxComboButtonEffects, TqxButtonEffects)
IMPLEMENT_CLASS(TqxEditComboButton, TqxComboButton)

BEGIN_MESSAGE_MAP(TBtnWinControl)
  MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
  MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
END_MESSAGE_MAP

IqxButtonEdit* qxButtonEditOf(TComponent* Component) { return dynamic_cast<IqxButtonEdit*>(Component); }

// The cross-cast from the interface to the window that implements it gives nil when the
// implementing object is not a TWinControl, so every button edit must also be a window for the
// host and the button to reach it.
TWinControl* IqxButtonEdit::ButtonEditControl() { return dynamic_cast<TWinControl*>(this); }

namespace {

// Nil effects count as neither flat nor transparent, so callers may pass an edit's effects before
// they are made.
bool EffectsShowParent(TqxButtonEffects* Effects) { return Effects && (Effects->Flat() || Effects->Transparent()); }

// The host's rectangle in its edit's parent's coordinates.
TRect HostRectInParent(TWinControl* Edit, TWinControl* Host) {
  // The host's Left and Top are relative to the edit, and the edit's to its parent, so the sums
  // give parent coordinates. For example, an edit at (10,20) with its host at (80,2), 19 by 17,
  // gives (90,22)-(109,39).
  return TRect{Edit->Left() + Host->Left(), Edit->Top() + Host->Top(), Edit->Left() + Host->Left() + Host->Width(),
               Edit->Top() + Host->Top() + Host->Height()};
}

// Returns False and invalidates nothing when the edit has no parent or the parent has no window
// handle yet, so callers can skip the parent's Update that would otherwise follow.
bool InvalidateOnParent(TWinControl* Edit, const TRect& R, bool Erase) {
  TWinControl* parent = Edit->Parent();
  if (!parent || !parent->HandleAllocated()) return false;
  InvalidateRect(parent->Handle(), &R, Erase);
  return true;
}

// Edits that are not TCustomEdit count as bsSingle, so they take the bordered path in layout and
// on mouse leave.
TBorderStyle EditBorderStyle(TWinControl* Edit) {
  auto* edit = dynamic_cast<TCustomEdit*>(Edit);
  return edit ? edit->BorderStyle() : TBorderStyle::bsSingle;
}

}  // namespace

// ---- Host ------------------------------------------------------------------------------

TBtnWinControl::TBtnWinControl(TComponent* AOwner) : TWinControl(AOwner), FEditControl(qxButtonEditOf(AOwner)) {
  // This check lets every handler below use FEditControl without testing it for nil.
  if (!FEditControl) throw EInvalidCast(u"Invalid class typecast");
}

// The checks run in order: a themed hot-track erase reports the background erased without
// painting, and SkipUpdate reports it not erased. Outside a grid copy, with transparency not in
// effect, the default erase runs. Every other case reports the background erased and paints none,
// leaving the parent's pixels.
void TBtnWinControl::WMEraseBkgnd(TMessage& Message) {
  TWinControl* edit = FEditControl->ButtonEditControl();
  const TqxButtonEditState state = FEditControl->ButtonEditState();
  if (state.HostHotTrackErase && state.UseThemedHotTrack) {
    Message.Result = 1;
    return;
  }
  // SkipUpdate is set below while the parent repaints under the host; an erase that arrives
  // meanwhile does nothing.
  if (FEditControl->SkipUpdate) {
    Message.Result = 0;
    return;
  }
  const bool gridCopy = qxIsInGridPaintCopy(edit);
  if (!gridCopy && !state.TransparentEffective) {
    InheritedMessage(Message);
    return;
  }
  // Controls(0) is the seated button. A host with no child skips the parent repaint and only
  // reports the erase.
  TControl* button = ControlCount() > 0 ? Controls(0) : nullptr;
  if (!gridCopy && EffectsShowParent(state.Effects) && button &&
      button->ControlState().Contains(TControlStateItem::csLButtonDown)) {
    // The parent is updated only when it could be invalidated, that is, when it exists and has a
    // handle.
    if (InvalidateOnParent(edit, HostRectInParent(edit, this), false)) {
      bool& skip = FEditControl->SkipUpdate;
      skip = true;
      // The try/catch clears SkipUpdate when the parent's Update raises. If it stayed set, the
      // host and the button would skip their painting from then on.
      try {
        edit->Parent()->Update();
      } catch (...) {
        skip = false;
        throw;
      }
      skip = false;
    }
  }
  Message.Result = 1;
}

void TBtnWinControl::CMMouseEnter(TMessage& Message) { InheritedMessage(Message); }

// A flat button on an unfocused edit must drop its hot look when the mouse leaves. When
// transparency is in effect, the parent area under the host is erased again before the button
// repaints.
void TBtnWinControl::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  const TqxButtonEditState state = FEditControl->ButtonEditState();
  TWinControl* edit = FEditControl->ButtonEditControl();
  if (state.Effects && state.Effects->Flat() && !state.Focused) {
    if (state.TransparentEffective) {
      TRect r = HostRectInParent(edit, this);
      if (EditBorderStyle(edit) == TBorderStyle::bsSingle) {
        // With bsSingle the rectangle moves 2 pixels right and down without growing:
        // (90,22)-(109,39) becomes (92,24)-(111,41).
        r.Left += 2;
        r.Right += 2;
        r.Top += 2;
        r.Bottom += 2;
      }
      // The extended style is read only when the edit's handle exists; without one the edit counts
      // as not transparent and the parent is invalidated instead.
      const bool transparentWindow =
          edit->HandleAllocated() && (GetWindowLong(edit->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0;
      if (transparentWindow) qxInvalidateTransparentControl(this, false);
      else InvalidateOnParent(edit, r, true);
    }
  }
  // This repaint runs in every case, so the button redraws without its hot state even when no
  // effects apply.
  Repaint();
}

// ---- Effects ---------------------------------------------------------------------------

void TqxComboButtonEffects::Refresh() {
  // The glyph is reloaded only when Control is a button edit; for any other control Refresh does
  // nothing.
  if (IqxButtonEdit* edit = qxButtonEditOf(Control)) qxUpdateButtonGlyph(edit->ButtonEditState());
}

// ---- Button ----------------------------------------------------------------------------

IqxButtonEdit* TqxEditComboButton::Edit() const {
  // The button's parent is the host, and the host's parent is the edit. The result is nil before
  // seating, and also when the host's parent is not a button edit.
  TWinControl* host = Parent();
  return host ? qxButtonEditOf(host->Parent()) : nullptr;
}

bool TqxEditComboButton::UseThemedHotTrack() {
  IqxButtonEdit* edit = Edit();
  return edit && edit->ButtonEditState().UseThemedHotTrack;
}

bool TqxEditComboButton::UseThemedButtonFace() {
  IqxButtonEdit* edit = Edit();
  // A themed face needs an edit, active themes, Vista or later, and no themed hot tracking. Even
  // then, an enabled transparent frame turns it off.
  if (!edit || !qxThemesActive(this) || !qxIsVistaOrLater() || UseThemedHotTrack()) return false;
  TqxEditFrame* frame = edit->ButtonEditState().Frame;
  return !(frame && frame->Enabled() && frame->Transparent());
}

bool TqxEditComboButton::OwnerMouseInControl() {
  IqxButtonEdit* edit = Edit();
  return edit && edit->ButtonEditState().MouseInControl;
}

bool TqxEditComboButton::OwnerDroppedDown() {
  IqxButtonEdit* edit = Edit();
  return edit && edit->ButtonEditState().DroppedDown;
}

void TqxEditComboButton::Paint() {
  IqxButtonEdit* edit = Edit();
  if (!edit) {
    TqxComboButton::Paint();
    return;
  }
  TWinControl* owner = edit->ButtonEditControl();
  // csPaintCopy is set while the button paints into a copy, such as a grid cell's image.
  const bool copy = ControlState().Contains(TControlStateItem::csPaintCopy);
  // Painting stops entirely while the parent repaints under the host, and for a grid's paint copy
  // at run time.
  if (edit->SkipUpdate || (copy && !qxIsDesigning(this) && qxParentIsGrid(owner))) return;
  TRect r = ClientRect();
  bool doDefault = true;
  // The edit learns whether the mouse is over the button before its state is taken, so the face
  // painting can see it.
  edit->MouseInButtonControl = FMouseInControl;
  const TqxButtonEditState state = edit->ButtonEditState();
  // The grid is recognised by class name only, so any parent whose class matches that name counts.
  const bool inDBGrid = owner->Parent() && qxIsKindOfNamed(owner->Parent(), u"TqxDBGrid");
  // The button is idle when it is not hovered, the edit is not focused and the edit is not in a
  // data grid.
  const bool idle = !FMouseInControl && !state.Focused && !inDBGrid;
  const bool themed = qxThemesActive(owner);
  TqxButtonEffects* effects = state.Effects;
  const TqxComboButtonStyle style = state.Style;
  // The edit paints the face only when it is unthemed, has no idle glyph and is not a transparent
  // down arrow. For example, an unthemed cbsEllipsis without a glyph goes to the edit's face,
  // which sets doDefault to False, so the base paint is skipped and only the edge below follows.
  if (!(HasGlyph() && idle) && !themed &&
      !(effects && effects->Transparent() && style == TqxComboButtonStyle::cbsDownArrow))
    edit->ButtonEditDrawFace(Canvas(), r, FState, owner->ControlState(), doDefault);
  if (doDefault) {
    // FEllipsis is set just before the base paint, so the base draws dots exactly when the style
    // is cbsEllipsis.
    FEllipsis = style == TqxComboButtonStyle::cbsEllipsis;
    TqxComboButton::Paint();
  }
  // An edge is drawn on every unthemed button except an idle flat one: sunken while pressed,
  // raised otherwise.
  if (!themed && !(idle && effects && effects->Flat())) {
    TRect edge = r;
    DrawEdge(Canvas()->Handle(), &edge, FState == TButtonState::bsDown ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  }
}

// ---- Making, layout and faces ----------------------------------------------------------

TBtnWinControl* qxMakeButtonHost(TWinControl* Edit) {
  auto* host = new TBtnWinControl(Edit);
  host->SetControlStyle(host->ControlStyle() + TControlStyleItem::csReplicatable);
  host->SetWidth(qxDefaultHostWidth());
  // The host is 17 high only until qxLayoutButton fits it to the edit's client height.
  host->SetHeight(17);
  host->SetVisible(true);
  host->SetParent(Edit);
  return host;
}

void qxSeatButton(TControl* Button, TWinControl* Host, TNotifyEvent OnClick) {
  Button->SetControlStyle(Button->ControlStyle() + TControlStyleItem::csReplicatable);
  Button->SetBounds(0, 0, Host->Width(), Host->Height());
  // The bounds first give the host's full size, and then the width is cut back to the default. For
  // example, a scroll-bar width of 17 gives a host 21 wide and a button 17 wide.
  Button->SetWidth(qxDefaultButtonWidth());
  Button->SetParent(Host);
  Button->OnClick = OnClick;
}

// With a scroll-bar width of 12 this gives 15; with 20 it gives 20.
Integer qxDefaultButtonWidth() { return std::max<Integer>(GetSystemMetrics(SM_CXVSCROLL), 15); }

// With a scroll-bar width of 12 this gives 17; with 20 it gives 24.
Integer qxDefaultHostWidth() { return std::max<Integer>(GetSystemMetrics(SM_CXVSCROLL) + 4, 17); }

void qxLayoutButton(TWinControl* Edit, TWinControl* Host, TControl* Button, TqxEditFrame* Frame) {
  // o is the inset from an effective frame: 2 pixels, or 0 without one.
  const Integer o = Frame && Frame->IsFrameEffective() ? 2 : 0;
  const TBorderStyle border = EditBorderStyle(Edit);
  const bool border3D = NewStyleControls() && border == TBorderStyle::bsSingle && Edit->Ctl3D();
  const Integer w = Button->Width();
  const Integer h = Edit->ClientHeight();
  // With a 3D border only the top inset is taken off, otherwise both. For example, client height
  // 17 with a frame gives 15 with a 3D border and 13 without.
  const Integer height = border3D ? h - o : h - 2 * o;
  Integer left;
  // Reading right to left, the host sits at 0 with a 3D border, else at 1. Otherwise it sits 4
  // pixels in from the right edge, or o pixels: width 100 with a 17-wide button and a 3D border
  // puts it at 79.
  if (Edit->UseRightToLeftReading()) left = border3D ? 0 : 1;
  else left = border3D ? Edit->Width() - w - 4 : Edit->Width() - w - o;
  Host->SetBounds(left, o, w, height);
  // The button keeps its own left and width; only its top and height follow the host.
  if (border == TBorderStyle::bsSingle) Button->SetBounds(Button->Left(), 0, Button->Width(), Host->Height());
  else Button->SetBounds(Button->Left(), -1, Button->Width(), Host->Height() + 1);
}

void qxRefreshButtonArea(TWinControl* Edit, TWinControl* Host, TControl* Button, TqxButtonEffects* Effects) {
  // The conditions short-circuit, so the parent is invalidated only when flat or transparent
  // effects apply. It is updated at once only when it is not itself transparent.
  if (EffectsShowParent(Effects) && InvalidateOnParent(Edit, HostRectInParent(Edit, Host), false) &&
      !qxIsParentTransparent(Edit))
    Edit->Parent()->Update();
  Button->Repaint();
}

void qxDrawEditButtonFace(IqxButtonEdit* Edit, TCanvas* Canvas, const TRect& R, TButtonState State,
                          TControlState ControlState, bool& DoDefault) {
  const TqxButtonEditState state = Edit->ButtonEditState();
  const TqxComboButtonStyle style = state.Style;
  // cbsCustom returns with DoDefault untouched, so the button's base paint draws the custom glyph.
  if (style == TqxComboButtonStyle::cbsCustom) return;
  DoDefault = false;
  TWinControl* owner = Edit->ButtonEditControl();
  if (style == TqxComboButtonStyle::cbsDownArrow) {
    qxDrawComboButton(Canvas, R, State != TButtonState::bsUp, owner->Enabled(), ControlState);
    return;
  }
  TqxComboButton* button = state.Button;
  // A flat button looks flat only while it is neither hovered nor on a focused edit.
  const bool flatLook = button->Flat() && !button->MouseInControl() && !state.Focused;
  qxDrawButtonEdge(Canvas, R, State, flatLook, state.Effects && state.Effects->Transparent(), ControlState);
}

void qxUpdateButtonGlyph(const TqxButtonEditState& State) {
  // Each failing guard leaves the current glyph as it is: no button, another style, or effects
  // that are neither flat nor transparent.
  if (!State.Button || State.Style != TqxComboButtonStyle::cbsDownArrow || !EffectsShowParent(State.Effects)) return;
  TBitmap glyph;
  glyph.LoadFromResourceName(HInstance, u"QXDROPDOWN");
  State.Button->SetGlyph(&glyph);
}

}  // namespace qxedits
