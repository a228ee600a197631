// Internal to platform/ui: a control or menu that shows pictures of an image
// list keeps a change link registered with it and asks to be told when it
// is freed. Setting another list moves both from the old list to the new
// one (either may be null); the answer says whether the list changed.
#pragma once

#include "platform/graphics/ImgList.h"

namespace ui {

inline bool ReplaceImageList(TComponent* Holder, TChangeLink* Link, TCustomImageList*& Field,
                             TCustomImageList* Value) {
  if (Field == Value) return false;
  if (Field) {
    Field->UnRegisterChanges(Link);
    Field->RemoveFreeNotification(Holder);
  }
  Field = Value;
  if (Value) {
    Value->RegisterChanges(Link);
    Value->FreeNotification(Holder);
  }
  return true;
}

}  // namespace ui
