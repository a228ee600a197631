// Type information of the grid's drop-down editors and the registration
// of their classes.
#include "gridlib/editors/VynGridEditors.h"
#include "platform/core/TypInfo.h"

namespace {

// DoChange is published by name, so the type information can find and call it.
void PublishGridTrackbarDropDown(TClassInfo& ci) {
  TClassBuilder<TGridTrackbarDropDown> b(ci);
  b.Method(u"DoChange", &TGridTrackbarDropDown::DoChange);
}

}  // namespace

// Only the track bar publishes members of its own; the other seven register with their base class
// alone.
IMPLEMENT_CLASS_WITH(TGridTrackbarDropDown, TVynTrackBarDropDown, PublishGridTrackbarDropDown)
IMPLEMENT_CLASS(TGridMemoDropDown, TVynMemoDropDown)
IMPLEMENT_CLASS(TGridCalculatorDropDown, TVynCalculatorDropdown)
IMPLEMENT_CLASS(TGridTimepickerDropDown, TVynTimePickerDropDown)
IMPLEMENT_CLASS(TGridDetailPickerDropDown, TVynDetailDropDown)
IMPLEMENT_CLASS(TGridGridDropDown, TVynMultiColumnDropDown)
IMPLEMENT_CLASS(TGridColorDropDown, TVynColorPickerDropDown)
IMPLEMENT_CLASS(TGridImageDropDown, TVynImagePickerDropDown)

namespace grideditors {

// One call registers all eight drop-down editor classes, so each can be looked up by its class.
void RegisterGridDropDownEditorClasses() {
  RegisterClasses({TGridTrackbarDropDown::StaticClass(), TGridMemoDropDown::StaticClass(),
                   TGridCalculatorDropDown::StaticClass(), TGridTimepickerDropDown::StaticClass(),
                   TGridDetailPickerDropDown::StaticClass(), TGridGridDropDown::StaticClass(),
                   TGridColorDropDown::StaticClass(), TGridImageDropDown::StaticClass()});
}

}  // namespace grideditors
