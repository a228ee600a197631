/*
 * Registers the two test controls' class information and the picker's creation counter; the picker
 * publishes DataSource, DataField, Ctl3D and BorderStyle, the names the grid sets.
 */
#include "QxCellControlsSupport.h"

Integer TTestPicker::Made = 0;

namespace {

void PublishTestPicker(TClassInfo& ci) {
  TClassBuilder<TTestPicker> b(ci);
  b.Property(u"DataSource", &TTestPicker::GetDataSource, &TTestPicker::SetDataSource);
  b.Property(u"DataField", &TTestPicker::GetDataField, &TTestPicker::SetDataField);
  b.Property(u"Ctl3D", &TTestPicker::Ctl3DValue);
  b.Property(u"BorderStyle", &TTestPicker::BorderStyleValue);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TTestPicker, TCustomControl, PublishTestPicker)
IMPLEMENT_CLASS(TTestRichEdit, TRichEdit)
