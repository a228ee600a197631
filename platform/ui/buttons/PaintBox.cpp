// The paint box: a surface whose owner draws it in OnPaint.
#include "platform/ui/ExtCtrls.h"

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
  controlStyle_ += TControlStyleItem::csReplicatable;
  SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint() {
  // Nothing to paint on: the owner's handler is not asked to draw into an
  // empty area.
  if (Width() <= 0 || Height() <= 0) return;
  TCanvas* c = Canvas();
  c->SetFont(Font());
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
  c->Brush()->SetColor(Color());
  if (OnPaint) OnPaint(this);
}
