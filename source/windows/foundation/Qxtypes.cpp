/*
 * Publishes TqxFormPosition's four integer properties for layouts, each with a default of 0, and
 * gives the class an Assign that copies all four from another TqxFormPosition.
 */
#include "source/windows/foundation/Qxtypes.h"

#include "platform/core/TypInfo.h"

namespace {
void PublishFormPosition(TClassInfo& ci) {
  using P = TqxFormPosition;
  TClassBuilder<P> b(ci);
  b.Property(u"Left", &P::Left, &P::SetLeft).Default(0);
  b.Property(u"Top", &P::Top, &P::SetTop).Default(0);
  b.Property(u"Width", &P::Width, &P::SetWidth).Default(0);
  b.Property(u"Height", &P::Height, &P::SetHeight).Default(0);
}
}  // namespace
IMPLEMENT_CLASS_WITH(TqxFormPosition, TPersistent, PublishFormPosition)

void TqxFormPosition::Assign(TPersistent* Source) {
  auto* from = dynamic_cast<TqxFormPosition*>(Source);
  // A source of any other class, nil included, is handed on to the base Assign.
  if (!from) return TPersistent::Assign(Source);
  FLeft = from->FLeft;
  FTop = from->FTop;
  FWidth = from->FWidth;
  FHeight = from->FHeight;
}
