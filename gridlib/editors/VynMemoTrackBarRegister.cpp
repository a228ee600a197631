// Type information of the memo and track-bar pickers: their published
// properties and the registration of their classes for layouts.
#include "gridlib/editors/DropDownParts.h"
#include "gridlib/editors/DropDownPublishing.h"
#include "gridlib/editors/VynMemoDropDown.h"
#include "gridlib/editors/VynTrackBarDropDown.h"
#include "platform/ui/Menus.h"

namespace {

// What both pickers publish of the framework besides its common set.
template <class C>
void PublishPickerFramework(TClassBuilder<C>& b, bool EditorEnabled) {
  PublishColorProperty(b, u"DropDownColor", &C::DropDownColor, &C::SetDropDownColor, 0xFFFFFF);
  b.Property(u"DropDownHeight", &C::DropDownHeight, &C::SetDropDownHeight).Default(0);
  b.Property(u"EditorEnabled", &C::EditorEnabled, &C::SetEditorEnabled).Default(EditorEnabled);
  PublishDropDownFramework(b);
}

void PublishMemoPicker(TClassInfo& ci) {
  using C = TVynMemoDropDown;
  TClassBuilder<C> b(ci);
  PublishPickerFramework(b, true);
  b.Property(u"MemoText", &C::MemoText, &C::SetMemoText);
  b.Property(u"MemoPopup", &C::MemoPopup, &C::SetMemoPopup);
  b.Property(u"MemoScrollBars", &C::MemoScrollBars, &C::SetMemoScrollBars).Default(TScrollStyle::ssNone);
  b.Property(u"MemoReadOnly", &C::MemoReadOnly, &C::SetMemoReadOnly).Default(false);
  b.Event(u"OnMemoChange", &C::OnMemoChange);
}

void PublishTrackBarPicker(TClassInfo& ci) {
  using C = TVynTrackBarDropDown;
  TClassBuilder<C> b(ci);
  PublishPickerFramework(b, false);
  // Min and Max before Position, so that a loaded position is clamped to
  // the loaded range.
  b.Property(u"Min", &C::Min, &C::SetMin).Default(0);
  b.Property(u"Max", &C::Max, &C::SetMax).Default(10);
  b.Property(u"Position", &C::Position, &C::SetPosition).Default(0);
  b.Property(u"Frequency", &C::Frequency, &C::SetFrequency).Default(1);
  b.Property(u"PageSize", &C::PageSize, &C::SetPageSize).Default(2);
  b.Event(u"OnTrackChange", &C::OnTrackChange);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TVynMemoDropDown, TVynCustomDropDown, PublishMemoPicker)
IMPLEMENT_CLASS_WITH(TVynTrackBarDropDown, TVynCustomDropDown, PublishTrackBarPicker)

namespace grideditors {

void RegisterMemoAndTrackBarClasses() {
  RegisterClasses({TVynMemoDropDown::StaticClass(), TVynTrackBarDropDown::StaticClass()});
}

}  // namespace grideditors
