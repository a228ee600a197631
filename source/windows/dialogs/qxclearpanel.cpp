/*
 * A panel that, while transparent and not in a designer, leaves its background to its parent: its
 * window gets WS_EX_TRANSPARENT, erase requests are answered as handled, Paint draws only the
 * frames, and Invalidate has the parent repaint the covered area before the panel and its
 * children. Each of these steps asks isTransparentEffective first, so a designed panel paints like
 * a normal one.
 */
#include "source/windows/dialogs/qxclearpanel.h"

#include "platform/graphics/Gdi.h"

BEGIN_MESSAGE_MAP(TqxCustomTransparentPanel)
  MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
END_MESSAGE_MAP

IMPLEMENT_CLASS(TqxCustomTransparentPanel, TCustomPanel)

TqxCustomTransparentPanel::TqxCustomTransparentPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
  controlStyle_ -= TControlStyleItem::csSetCaption;
  bevelOuter_ = TBevelCut::bvRaised;
}

void TqxCustomTransparentPanel::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  if (Value) controlStyle_ -= TControlStyleItem::csOpaque;
  else controlStyle_ += TControlStyleItem::csOpaque;
  // While loading, or before a window exists, there is nothing to repaint; only the style change
  // is kept.
  if (!ComponentState().Contains(TComponentStateItem::csLoading) && HandleAllocated()) Invalidate();
}

bool TqxCustomTransparentPanel::isTransparentEffective() {
  return FTransparent && !ComponentState().Contains(TComponentStateItem::csDesigning);
}

void TqxCustomTransparentPanel::CreateParams(TCreateParams& Params) {
  TCustomPanel::CreateParams(Params);
  if (isTransparentEffective()) Params.ExStyle |= WS_EX_TRANSPARENT;
}

void TqxCustomTransparentPanel::WMEraseBkgnd(TWMEraseBkgnd& Message) {
  // Result 1 reports the background as erased, so nothing paints over what the parent drew.
  if (isTransparentEffective()) Message.Result = 1;
  else InheritedMessage(Message);
}

void TqxCustomTransparentPanel::Paint() {
  if (!isTransparentEffective()) {
    TCustomPanel::Paint();
    return;
  }
  // The frames only: whatever the parent painted stays visible inside them.
  TRect r = ClientRect();
  PaintFrames(r);
}

void TqxCustomTransparentPanel::Invalidate() {
  if (!isTransparentEffective() || !Parent() || !Parent()->HandleAllocated()) {
    TCustomPanel::Invalidate();
    return;
  }
  // The parent repaints what shows through, then the frames and every
  // child over it.
  RECT r = BoundsRect();
  InvalidateRect(Parent()->Handle(), &r, TRUE);
  // FALSE leaves the panel unerased, so the parent's pixels stay under the frames.
  if (HandleAllocated()) InvalidateRect(Handle(), nullptr, FALSE);
  for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->Invalidate();
}

void TqxCustomTransparentPanel::AlignControls(TControl* AControl, TRect& Rect) {
  TCustomPanel::AlignControls(AControl, Rect);
  if (isTransparentEffective()) Invalidate();
}
