// Type information of the spin edit and its arrows: their enumerations,
// published properties and the registration of their classes for layouts.
#include "gridlib/editors/qyrspin.h"
#include "platform/core/TypInfo.h"

// Names follow declaration order; TButtonDirection's order is the one SpinPartOf's table relies
// on.
IMPLEMENT_ENUM_INFO(TSpinDirection, u"spVertical", u"spHorizontal")
IMPLEMENT_ENUM_INFO(TEditAlign, u"eaLeft", u"eaRight", u"eaCenter")
IMPLEMENT_ENUM_INFO(TButtonDirection, u"bdLeft", u"bdRight", u"bdUp", u"bdDown")

namespace {

// Only the value of the edit's kind is stored: reading another kind's
// value from the text could raise or give a value the text never held.
bool IsIntegerStored(TQyrSpinEdit* E) { return E->SpinType() == TSpinType::sptNormal; }
bool IsFloatStored(TQyrSpinEdit* E) { return E->SpinType() == TSpinType::sptFloat; }
bool IsDateStored(TQyrSpinEdit* E) { return E->SpinType() == TSpinType::sptDate; }
bool IsTimeStored(TQyrSpinEdit* E) { return E->SpinType() == TSpinType::sptTime; }

// The float and date bounds and IncrementFloat have no default, so they are always stored. The
// four value properties come after SpinType and are each stored only for their own kind.
void PublishSpinEdit(TClassInfo& ci) {
  using C = TQyrSpinEdit;
  TClassBuilder<C> b(ci);
  b.Property(u"MinValue", &C::MinValue, &C::SetMinValue).Default(0);
  b.Property(u"MaxValue", &C::MaxValue, &C::SetMaxValue).Default(100);
  b.Property(u"MinFloatValue", &C::MinFloatValue, &C::SetMinFloatValue);
  b.Property(u"MaxFloatValue", &C::MaxFloatValue, &C::SetMaxFloatValue);
  // TypeInfoDateTime marks these doubles as TDateTime values.
  b.Property(u"MinDateValue", &C::MinDateValue, &C::SetMinDateValue).Type(TypeInfoDateTime());
  b.Property(u"MaxDateValue", &C::MaxDateValue, &C::SetMaxDateValue).Type(TypeInfoDateTime());
  // The property is published as "Increment" but read through IncrementValue, since Increment is
  // the stepping method.
  b.Property(u"Increment", &C::IncrementValue, &C::SetIncrementValue).Default(1);
  b.Property(u"IncrementFloat", &C::IncrementFloat, &C::SetIncrementFloat);
  b.Property(u"EditorEnabled", &C::EditorEnabled, &C::SetEditorEnabled).Default(true);
  // A stored Direction reaches SetDirection, which also resizes the arrow pair.
  b.Property(u"Direction", &C::Direction, &C::SetDirection).Default(TSpinDirection::spVertical);
  b.Property(u"SpinType", &C::SpinType, &C::SetSpinType).Default(TSpinType::sptNormal);
  b.Property(u"Precision", &C::Precision, &C::SetPrecision).Default(0);
  b.Property(u"ReturnIsTab", &C::ReturnIsTab, &C::SetReturnIsTab).Default(false);
  b.Property(u"ExcelStyleDecimalSeparator", &C::ExcelStyleDecimalSeparator, &C::SetExcelStyleDecimalSeparator)
      .Default(false);
  b.Property(u"ShowSeconds", &C::ShowSeconds, &C::SetShowSeconds).Default(true);
  b.Property(u"SpinFlat", &C::SpinFlat, &C::SetSpinFlat).Default(false);
  b.Property(u"SpinTransparent", &C::SpinTransparent, &C::SetSpinTransparent).Default(false);
  b.Property(u"EditAlign", &C::EditAlign, &C::SetEditAlign).Default(TEditAlign::eaLeft);
  // Exactly one of these four values is written, chosen by SpinType through the predicates above.
  b.Property(u"Value", &C::Value, &C::SetValue).Stored(&IsIntegerStored);
  b.Property(u"FloatValue", &C::FloatValue, &C::SetFloatValue).Stored(&IsFloatStored);
  b.Property(u"DateValue", &C::DateValue, &C::SetDateValue).Type(TypeInfoDateTime()).Stored(&IsDateStored);
  b.Property(u"TimeValue", &C::TimeValue, &C::SetTimeValue).Type(TypeInfoDateTime()).Stored(&IsTimeStored);
}

// The arrow pair publishes its glyphs, focus control, direction and the two click events that the
// spin edit uses to step.
void PublishSpinButton(TClassInfo& ci) {
  using C = TQyrSpinButton;
  TClassBuilder<C> b(ci);
  b.Property(u"UpGlyph", &C::UpGlyph, &C::SetUpGlyph);
  b.Property(u"DownGlyph", &C::DownGlyph, &C::SetDownGlyph);
  // A default of 1 matches what SetArrowGlyph sets when it loads a resource glyph.
  b.Property(u"UpNumGlyphs", &C::UpNumGlyphs, &C::SetUpNumGlyphs).Default(1);
  b.Property(u"DownNumGlyphs", &C::DownNumGlyphs, &C::SetDownNumGlyphs).Default(1);
  b.Property(u"FocusControl", &C::FocusControl, &C::SetFocusControl);
  b.Property(u"Direction", &C::Direction, &C::SetDirection).Default(TSpinDirection::spVertical);
  b.Event(u"OnUpClick", &C::OnUpClick);
  b.Event(u"OnDownClick", &C::OnDownClick);
}

}  // namespace

// The repeating arrow adds no published properties of its own.
IMPLEMENT_CLASS(TVynTimerSpeedButton, TSpeedButton)
IMPLEMENT_CLASS_WITH(TQyrSpinButton, TWinControl, PublishSpinButton)
IMPLEMENT_CLASS_WITH(TQyrSpinEdit, TCustomMaskEdit, PublishSpinEdit)

namespace grideditors {

// Registration lets layouts that name these three classes be read.
void RegisterSpinEditClasses() {
  RegisterClasses({TVynTimerSpeedButton::StaticClass(), TQyrSpinButton::StaticClass(), TQyrSpinEdit::StaticClass()});
}

}  // namespace grideditors
