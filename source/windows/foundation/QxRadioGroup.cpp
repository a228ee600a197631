/*
 * Reads a radio group's stored values and captions. A "Values" list published by the group is
 * found through run-time type information, and its non-empty entry overrides an item's text. The
 * display-text look-up walks the items in order and applies that same value rule to each one.
 */
#include "source/windows/foundation/QxRadioGroup.h"

#include "platform/core/StringList.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace {
TStrings* ValuesOf(TCustomRadioGroup* Group) {
  PPropInfo p = GetPropInfo(Group, u"Values");
  // Only a class-typed property holding a TStrings counts. Any other "Values" property yields
  // nullptr, so callers fall back to Items.
  return p && p->PropType->Kind == TTypeKind::tkClass ? DynCast<TStrings>(GetObjectProp(Group, p)) : nullptr;
}
}  // namespace

String qxGetRadioGroupValue(TCustomRadioGroup* Group, Integer Index) {
  if (!Group || Index < 0) return String();
  TStrings* values = ValuesOf(Group);
  if (values && Index < values->Count() && !values->Strings(Index).empty()) return values->Strings(Index);
  TStrings* items = Group->Items();
  return Index < items->Count() ? items->Strings(Index) : String();
}

String qxGetRadioGroupDisplayText(TCustomRadioGroup* Group, const String& Value) {
  if (!Group) return String();
  for (Integer i = 0; i < Group->Items()->Count(); ++i) {
    if (qxGetRadioGroupValue(Group, i) != Value) continue;
    TRadioButton* button = Group->Buttons(i);
    return button ? button->Caption() : String();
  }
  return String();
}
