// TqxCustomTransparentPanel: a panel that can leave its background
// unpainted so that its parent shows through (the navigator is one).
//
// What the panel promises:
// - It is made with a raised outer bevel and without the set-caption style.
// - Transparency is in effect only while Transparent is set and the panel
//   is not being designed; a panel in a designer paints like any panel.
// - While in effect: the window is made with WS_EX_TRANSPARENT, erasing is
//   answered as done, painting draws only the frames (the outer bevel, the
//   border in the panel's colour, the inner bevel: no face and no
//   caption), and invalidating the panel invalidates its bounds in the
//   parent (erasing) and every child, also after its children move or are
//   aligned.
// - Otherwise it behaves as the platform's panel.
// - Setting Transparent toggles the opaque style and, outside loading and
//   with a window, repaints.
#pragma once

#include "platform/ui/ExtCtrls.h"

class TqxCustomTransparentPanel : public TCustomPanel {
  DECLARE_CLASS(TqxCustomTransparentPanel, TCustomPanel)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxCustomTransparentPanel(TComponent* AOwner);

  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);
  // Transparent, and not being designed.
  virtual bool isTransparentEffective();

  void Invalidate() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void WMEraseBkgnd(TWMEraseBkgnd& Message);

  bool FTransparent = false;
};
