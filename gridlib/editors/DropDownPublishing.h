// Internal to gridlib/editors: what every picker publishes of the drop-down
// framework for layouts, with the framework's defaults. Each picker's
// registration adds its own properties around it.
#pragma once

#include "gridlib/editors/VynDropDown.h"
#include "platform/core/ColorIdents.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/ImgList.h"

// Registers a colour property with the colour type information, its default stored as the colour's
// integer value.
template <class C, class Owner>
void PublishColorProperty(TClassBuilder<C>& b, const char16_t* name, TColor (Owner::*get)() const,
                          void (Owner::*set)(TColor), TColor def) {
  b.Property(name, get, set).Type(TypeInfoColor()).Default(static_cast<Integer>(def));
}

template <class C>
void PublishDropDownFramework(TClassBuilder<C>& b) {
  // The object-valued properties (ButtonAppearance, glyph, header, footer, Images) and the hint
  // get no default.
  b.Property(u"ButtonAppearance", &C::ButtonAppearance, &C::SetButtonAppearance);
  PublishColorProperty(b, u"DropDownBorderColor", &C::DropDownBorderColor, &C::SetDropDownBorderColor, clBlack);
  // The numeric and flag defaults here must match what the framework sets at creation, as the
  // header states.
  b.Property(u"DropDownBorderWidth", &C::DropDownBorderWidth, &C::SetDropDownBorderWidth).Default(1);
  b.Property(u"DropDownButtonGlyph", &C::DropDownButtonGlyph, &C::SetDropDownButtonGlyph);
  b.Property(u"DropDownButtonHint", &C::DropDownButtonHint, &C::SetDropDownButtonHint);
  b.Property(u"DropDownButtonWidth", &C::DropDownButtonWidth, &C::SetDropDownButtonWidth).Default(17);
  b.Property(u"DropDownFooter", &C::DropDownFooter, &C::SetDropDownFooter);
  b.Property(u"DropDownHeader", &C::DropDownHeader, &C::SetDropDownHeader);
  b.Property(u"DropDownShadow", &C::DropDownShadow, &C::SetDropDownShadow).Default(true);
  b.Property(u"DropDownSizeable", &C::DropDownSizeable, &C::SetDropDownSizeable).Default(true);
  // A DropDownWidth of 0 is published as the default.
  b.Property(u"DropDownWidth", &C::DropDownWidth, &C::SetDropDownWidth).Default(0);
  b.Property(u"DropPosition", &C::DropPosition, &C::SetDropPosition).Default(TDropPosition::dpAuto);
  b.Property(u"Images", &C::Images, &C::SetImages);
  // The eight events cover dropping down and up, clicks on the header and footer buttons, and
  // drawing and text queries for both.
  b.Event(u"OnDropDown", &C::OnDropDown);
  b.Event(u"OnDropUp", &C::OnDropUp);
  b.Event(u"OnDropDownHeaderButtonClick", &C::OnDropDownHeaderButtonClick);
  b.Event(u"OnDropDownFooterButtonClick", &C::OnDropDownFooterButtonClick);
  b.Event(u"OnDrawHeader", &C::OnDrawHeader);
  b.Event(u"OnDrawFooter", &C::OnDrawFooter);
  b.Event(u"OnGetHeaderText", &C::OnGetHeaderText);
  b.Event(u"OnGetFooterText", &C::OnGetFooterText);
}
