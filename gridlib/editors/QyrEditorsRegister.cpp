// Type information of the flat combo box and the button edits: their
// published properties with their defaults, and the registration of their
// classes for layouts.
#include "gridlib/editors/QYREdit.h"
#include "gridlib/editors/qyrcombo.h"
#include "platform/core/TypInfo.h"

namespace {

// Default gives the value a layout need not store. A property with no Default, such as ButtonWidth
// here, is stored every time.
void PublishComboBox(TClassInfo& ci) {
  using C = TQYRComboBox;
  TClassBuilder<C> b(ci);
  b.Property(u"AutoFocus", &C::AutoFocus, &C::SetAutoFocus).Default(false);
  b.Property(u"Flat", &C::Flat, &C::SetFlat).Default(true);
  b.Property(u"Etched", &C::Etched, &C::SetEtched).Default(false);
  // The start value follows the system's scroll bar width: always stored.
  b.Property(u"ButtonWidth", &C::ButtonWidth, &C::SetButtonWidth);
  b.Property(u"FocusBorder", &C::FocusBorder, &C::SetFocusBorder).Default(false);
  b.Property(u"DropWidth", &C::DropWidth, &C::SetDropWidth).Default(0);
  // Version has no default and is therefore always written.
  b.Property(u"Version", &C::Version, &C::SetVersion);
}

void PublishSpeedButton(TClassInfo& ci) {
  using C = TVynSpeedButton;
  TClassBuilder<C> b(ci);
  // Both of the speed button's style flags start off, which gives the classic frame drawing.
  b.Property(u"IsWinXP", &C::IsWinXP, &C::SetIsWinXP).Default(false);
  b.Property(u"Flat", &C::Flat, &C::SetFlat).Default(false);
}

// FocusControl is a component reference and has no default. Glyph and ButtonCaption have none
// either, so they are written whenever a layout is saved.
void PublishEditButton(TClassInfo& ci) {
  using C = TQyrEditButton;
  TClassBuilder<C> b(ci);
  b.Property(u"FocusControl", &C::FocusControl, &C::SetFocusControl);
  b.Property(u"Flat", &C::Flat, &C::SetFlat).Default(false);
  b.Property(u"Glyph", &C::Glyph, &C::SetGlyph);
  b.Property(u"ButtonCaption", &C::ButtonCaption, &C::SetButtonCaption);
  // A NumGlyphs of 1 means the whole bitmap is one image, which the speed button draws directly
  // without copying a part of it.
  b.Property(u"NumGlyphs", &C::NumGlyphs, &C::SetNumGlyphs).Default(1);
  b.Event(u"OnClick", &C::OnClick);
}

// ButtonWidth defaults to 18 here, while the combo box's ButtonWidth has no default and is always
// stored.
void PublishEditBtn(TClassInfo& ci) {
  using C = TQyrEditBtn;
  TClassBuilder<C> b(ci);
  b.Property(u"RightAlign", &C::RightAlign, &C::SetRightAlign).Default(false);
  b.Property(u"EditorEnabled", &C::EditorEnabled, &C::SetEditorEnabled).Default(true);
  b.Property(u"ButtonWidth", &C::ButtonWidth, &C::SetButtonWidth).Default(18);
  b.Property(u"IsWinXP", &C::IsWinXP, &C::SetIsWinXP).Default(false);
  b.Property(u"Glyph", &C::Glyph, &C::SetGlyph);
  b.Property(u"ButtonCaption", &C::ButtonCaption, &C::SetButtonCaption);
  b.Event(u"OnClickBtn", &C::OnClickBtn);
}

// TQyrUnitEditBtn derives from TQyrEditBtn and republishes RightAlign with the default true
// instead of false.
void PublishUnitEditBtn(TClassInfo& ci) {
  using C = TQyrUnitEditBtn;
  TClassBuilder<C> b(ci);
  b.Property(u"RightAlign", &C::RightAlign, &C::SetRightAlign).Default(true);
  b.Property(u"UnitID", &C::UnitID, &C::SetUnitID);
  b.Property(u"Units", &C::Units, &C::SetUnits);
  b.Property(u"UnitSpace", &C::UnitSpace, &C::SetUnitSpace).Default(20);
}

}  // namespace

// Each macro pairs a class with its base class. The _WITH form also names the function that fills
// in its published properties; TQYRCustomCombo adds none of its own.
IMPLEMENT_CLASS(TQYRCustomCombo, TCustomComboBox)
IMPLEMENT_CLASS_WITH(TQYRComboBox, TQYRCustomCombo, PublishComboBox)
IMPLEMENT_CLASS_WITH(TVynSpeedButton, TSpeedButton, PublishSpeedButton)
IMPLEMENT_CLASS_WITH(TQyrEditButton, TWinControl, PublishEditButton)
IMPLEMENT_CLASS_WITH(TQyrEditBtn, TCustomEdit, PublishEditBtn)
IMPLEMENT_CLASS_WITH(TQyrUnitEditBtn, TQyrEditBtn, PublishUnitEditBtn)

namespace grideditors {

// RegisterClasses makes these six classes findable by name, so a layout that names them can be
// read.
void RegisterStandAloneEditorClasses() {
  RegisterClasses({TQYRCustomCombo::StaticClass(), TQYRComboBox::StaticClass(), TVynSpeedButton::StaticClass(),
                   TQyrEditButton::StaticClass(), TQyrEditBtn::StaticClass(), TQyrUnitEditBtn::StaticClass()});
}

}  // namespace grideditors
