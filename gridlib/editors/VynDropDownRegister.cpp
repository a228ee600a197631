// Type information of the drop-down unit: its enumerations, the published
// properties of its settings objects and items, and the registration of
// its classes for layouts.
#include "gridlib/editors/DropDownParts.h"
#include "platform/core/ColorIdents.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/ImgList.h"

// Each entry gives the names under which an enumeration's values are published, one name per
// value, in the order listed; layouts refer to values by these names.
IMPLEMENT_ENUM_INFO(TDropPosition, u"dpAuto", u"dpDown", u"dpUp")
IMPLEMENT_ENUM_INFO(TSelectionColorStyle, u"scCustom", u"scOffice2007", u"scWindowsVista", u"scWindows7")
IMPLEMENT_ENUM_INFO(TGradientDirection, u"gdHorizontal", u"gdVertical")
IMPLEMENT_ENUM_INFO(TDropDownEditType, u"etString", u"etNumeric", u"etFloat", u"etUppercase", u"etMixedCase",
                    u"etLowerCase", u"etPassword", u"etMoney", u"etRange", u"etHex", u"etAlphaNumeric", u"etValidChars")
// Layouts know the drop button's style type as TButtonStyle.
PTypeInfo TypeInfoOf(const TDropDownButtonStyle*) {
  // Only the published type name differs from the C++ type; the two value names are given in the
  // same way as in the IMPLEMENT_ENUM_INFO lists around it.
  static const PTypeInfo ti =
      ::fw::MakeEnumTypeInfo(u"TButtonStyle", {u"bsButton", u"bsDropDown"}, sizeof(TDropDownButtonStyle));
  return ti;
}
IMPLEMENT_ENUM_INFO(TButtonAlignment, u"baLeft", u"baRight")
IMPLEMENT_ENUM_INFO(TVynButtonStyle, u"tasButton", u"tasCheck")
IMPLEMENT_ENUM_INFO(TVynButtonState, u"absUp", u"absDisabled", u"absDown", u"absDropDown", u"absExclusive")
IMPLEMENT_ENUM_INFO(TSelectorType, u"stImage", u"stColor")
IMPLEMENT_ENUM_INFO(TItemLayout, u"ilCaptionLeft", u"ilCaptionRight", u"ilCaptionTop", u"ilCaptionBottom")

namespace {

// The custom drop-down publishes a single property here, Version, read and written through its
// getter and setter.
void PublishDropDown(TClassInfo& ci) {
  using C = TVynCustomDropDown;
  TClassBuilder<C> b(ci);
  b.Property(u"Version", &C::Version, &C::SetVersion);
}

void PublishButtonAppearance(TClassInfo& ci) {
  using C = TVynButtonAppearance;
  TClassBuilder<C> b(ci);
  // Each call publishes one colour property: the colour type info makes it a colour rather than a
  // plain number, and the default is converted to Integer before it is handed to Default.
  auto color = [&](const char16_t* name, TColor (C::*get)() const, void (C::*set)(TColor), TColor def) {
    b.Property(name, get, set).Type(TypeInfoColor()).Default(static_cast<Integer>(def));
  };
  // Four colours default to clNone (Color, ColorTo, ColorDisabledTo and BorderColor); the hot,
  // down and disabled colours and their border colours carry numeric defaults, given as they
  // stand.
  color(u"Color", &C::Color, &C::SetColor, clNone);
  color(u"ColorTo", &C::ColorTo, &C::SetColorTo, clNone);
  color(u"ColorHot", &C::ColorHot, &C::SetColorHot, 0xF5F0E1);
  color(u"ColorHotTo", &C::ColorHotTo, &C::SetColorHotTo, 0xF9D2B2);
  color(u"ColorDown", &C::ColorDown, &C::SetColorDown, 0xF5D8CA);
  color(u"ColorDownTo", &C::ColorDownTo, &C::SetColorDownTo, 0xF9BDA0);
  color(u"ColorDisabled", &C::ColorDisabled, &C::SetColorDisabled, 0xF2F2F2);
  color(u"ColorDisabledTo", &C::ColorDisabledTo, &C::SetColorDisabledTo, clNone);
  color(u"BorderColor", &C::BorderColor, &C::SetBorderColor, clNone);
  color(u"BorderColorHot", &C::BorderColorHot, &C::SetBorderColorHot, 0x808080);
  color(u"BorderColorDown", &C::BorderColorDown, &C::SetBorderColorDown, 0x800000);
  color(u"BorderColorDisabled", &C::BorderColorDisabled, &C::SetBorderColorDisabled, 0x808080);
  // Gradient and Font are published without the colour type; Gradient defaults to vertical and
  // Font has no default.
  b.Property(u"Gradient", &C::Gradient, &C::SetGradient).Default(TGradientDirection::gdVertical);
  b.Property(u"Font", &C::Font, &C::SetFont);
}

void PublishHeaderButton(TClassInfo& ci) {
  using C = THeaderButton;
  TClassBuilder<C> b(ci);
  b.Property(u"Caption", &C::Caption, &C::SetCaption);
  // ImageIndex defaults to -1 and Enabled to true; Width and Height default to 0.
  b.Property(u"ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1);
  b.Property(u"Enabled", &C::Enabled, &C::SetEnabled).Default(true);
  b.Property(u"Width", &C::Width, &C::SetWidth).Default(0);
  b.Property(u"Height", &C::Height, &C::SetHeight).Default(0);
}

void PublishFooterButton(TClassInfo& ci) {
  using C = TFooterButton;
  TClassBuilder<C> b(ci);
  // TFooterButton is registered below with THeaderButton as its base; this publisher adds only
  // ModalResult, defaulting to 0.
  b.Property(u"ModalResult", &C::ModalResult, &C::SetModalResult).Default(0);
}

void PublishStrip(TClassInfo& ci) {
  using C = TDropDownStripAppearance;
  // THeaderAppearance and TFooterAppearance are registered below with this class as their base;
  // their own publishers add only Buttons and, for the footer, SizeGrip.
  TClassBuilder<C> b(ci);
  b.Property(u"Visible", &C::Visible, &C::SetVisible).Default(true);
  // Height defaults to 22 and BorderWidth to 1; the strip is visible unless a layout says
  // otherwise.
  b.Property(u"Height", &C::Height, &C::SetHeight).Default(22);
  b.Property(u"BorderWidth", &C::BorderWidth, &C::SetBorderWidth).Default(1);
  // BorderColor, Color and ColorTo are the strip's colour properties and carry the colour type
  // info; the other properties are published with their own types.
  b.Property(u"BorderColor", &C::BorderColor, &C::SetBorderColor)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(clBlack));
  b.Property(u"Color", &C::Color, &C::SetColor).Type(TypeInfoColor()).Default(0xC0C0C0);
  b.Property(u"ColorTo", &C::ColorTo, &C::SetColorTo).Type(TypeInfoColor()).Default(0xFFFFFF);
  b.Property(u"GradientDirection", &C::GradientDirection, &C::SetGradientDirection)
      .Default(TGradientDirection::gdVertical);
  b.Property(u"Caption", &C::Caption, &C::SetCaption);
  b.Property(u"Font", &C::Font, &C::SetFont);
  b.Property(u"ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1);
  // Buttons sit on the right unless a layout stores another alignment; ImageIndex -1 is the
  // default as for the header buttons.
  b.Property(u"ButtonAlignment", &C::ButtonAlignment, &C::SetButtonAlignment).Default(TButtonAlignment::baRight);
}

void PublishHeaderAppearance(TClassInfo& ci) {
  using C = THeaderAppearance;
  TClassBuilder<C> b(ci);
  b.Property(u"Buttons", &C::Buttons, &C::SetButtons);
}

void PublishFooterAppearance(TClassInfo& ci) {
  using C = TFooterAppearance;
  TClassBuilder<C> b(ci);
  b.Property(u"Buttons", &C::Buttons, &C::SetButtons);
  // SizeGrip defaults to true; Buttons, like the header's, has no default.
  b.Property(u"SizeGrip", &C::SizeGrip, &C::SetSizeGrip).Default(true);
}

void PublishSelectorItem(TClassInfo& ci) {
  using C = TSelectorItem;
  TClassBuilder<C> b(ci);
  b.Property(u"Caption", &C::Caption, &C::SetCaption);
  // The -1 default matches the selector code, which takes an item's picture from the image list
  // only when ImageIndex is 0 or more.
  b.Property(u"ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1);
  // Color defaults to clNone; Image and Hint have no defaults, and Image is set through SetImage,
  // which copies the given picture into the item's own.
  b.Property(u"Color", &C::Color, &C::SetColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"Image", &C::Image, &C::SetImage);
  b.Property(u"Hint", &C::Hint, &C::SetHint);
}

void PublishItemAppearance(TClassInfo& ci) {
  using C = TItemAppearance;
  TClassBuilder<C> b(ci);
  // Unlike the button colours these get no Default: TItemAppearance's constructor fills them from
  // the colour-style preset it applies, not from fixed values.
  auto color = [&](const char16_t* name, TColor (C::*get)() const, void (C::*set)(TColor)) {
    b.Property(name, get, set).Type(TypeInfoColor());
  };
  color(u"ColorHot", &C::ColorHot, &C::SetColorHot);
  color(u"ColorHotTo", &C::ColorHotTo, &C::SetColorHotTo);
  color(u"ColorMirrorHot", &C::ColorMirrorHot, &C::SetColorMirrorHot);
  color(u"ColorMirrorHotTo", &C::ColorMirrorHotTo, &C::SetColorMirrorHotTo);
  color(u"ColorSelected", &C::ColorSelected, &C::SetColorSelected);
  color(u"ColorSelectedTo", &C::ColorSelectedTo, &C::SetColorSelectedTo);
  color(u"ColorMirrorSelected", &C::ColorMirrorSelected, &C::SetColorMirrorSelected);
  color(u"ColorMirrorSelectedTo", &C::ColorMirrorSelectedTo, &C::SetColorMirrorSelectedTo);
  color(u"BorderColor", &C::BorderColor, &C::SetBorderColor);
  color(u"BorderColorTop", &C::BorderColorTop, &C::SetBorderColorTop);
  color(u"BorderColorBottom", &C::BorderColorBottom, &C::SetBorderColorBottom);
  color(u"EdgeColor", &C::EdgeColor, &C::SetEdgeColor);
  color(u"ColorHotText", &C::ColorHotText, &C::SetColorHotText);
  color(u"ColorSelectedText", &C::ColorSelectedText, &C::SetColorSelectedText);
  b.Property(u"Font", &C::Font, &C::SetFont);
}

void PublishItemSelector(TClassInfo& ci) {
  using C = TVynCustomItemSelector;
  TClassBuilder<C> b(ci);
  // These defaults match the container's constructor: one column, caption right of the box, 14 by
  // 14 colour boxes; -1 is what ItemIndex returns when the container has no panel.
  b.Property(u"Columns", &C::Columns, &C::SetColumns).Default(1);
  b.Property(u"Items", &C::Items, &C::SetItems);
  b.Property(u"ItemIndex", &C::ItemIndex, &C::SetItemIndex).Default(-1);
  b.Property(u"SelectorType", &C::SelectorType, &C::SetSelectorType).Default(TSelectorType::stImage);
  b.Property(u"ItemLayout", &C::ItemLayout, &C::SetItemLayout).Default(TItemLayout::ilCaptionRight);
  b.Property(u"Images", &C::Images, &C::SetImages);
  b.Property(u"ItemAppearance", &C::ItemAppearance, &C::SetItemAppearance);
  b.Property(u"ColorBoxHeight", &C::ColorBoxHeight, &C::SetColorBoxHeight).Default(14);
  b.Property(u"ColorBoxWidth", &C::ColorBoxWidth, &C::SetColorBoxWidth).Default(14);
  // OnItemSelect is called with the container as sender after the panel's selection changes;
  // OnDrawItem and OnItemSize, when set, replace the panel's own drawing of item content and its
  // measuring.
  b.Event(u"OnItemSelect", &C::OnItemSelect);
  b.Event(u"OnDrawItem", &C::OnDrawItem);
  b.Event(u"OnItemSize", &C::OnItemSize);
  b.Event(u"OnResize", &C::OnResize);
}

}  // namespace

// Each line ties a class to its base for the type system; the _WITH and COLLECTION_ITEM forms also
// attach one of the publishers above.
IMPLEMENT_CLASS(TDbgList, TList)
IMPLEMENT_CLASS_WITH(TVynButtonAppearance, TPersistent, PublishButtonAppearance)
IMPLEMENT_COLLECTION_ITEM(THeaderButton, TCollectionItem, PublishHeaderButton)
IMPLEMENT_COLLECTION_ITEM(TFooterButton, THeaderButton, PublishFooterButton)
IMPLEMENT_CLASS(THeaderButtons, TOwnedCollection)
IMPLEMENT_CLASS(TFooterButtons, TCollection)
IMPLEMENT_CLASS_WITH(TDropDownStripAppearance, TPersistent, PublishStrip)
IMPLEMENT_CLASS_WITH(THeaderAppearance, TDropDownStripAppearance, PublishHeaderAppearance)
IMPLEMENT_CLASS_WITH(TFooterAppearance, TDropDownStripAppearance, PublishFooterAppearance)
IMPLEMENT_CLASS(TVynButton, TCustomControl)
IMPLEMENT_CLASS(TVynDropDownStrip, TCustomControl)
IMPLEMENT_CLASS(TVynHeader, TVynDropDownStrip)
IMPLEMENT_CLASS(TVynFooter, TVynDropDownStrip)
IMPLEMENT_CLASS(TDropDownForm, TForm)
IMPLEMENT_CLASS(TVynDropDownSpeedButton, TSpeedButton)
IMPLEMENT_CLASS(TDropDownEditButton, TWinControl)
IMPLEMENT_CLASS_WITH(TVynCustomDropDown, TCustomMaskEdit, PublishDropDown)
IMPLEMENT_COLLECTION_ITEM(TSelectorItem, TCollectionItem, PublishSelectorItem)
IMPLEMENT_CLASS(TSelectorItems, TCollection)
IMPLEMENT_CLASS_WITH(TItemAppearance, TPersistent, PublishItemAppearance)
IMPLEMENT_CLASS(TCustomItemSelector, TCustomControl)
IMPLEMENT_CLASS_WITH(TVynCustomItemSelector, TScrollingWinControl, PublishItemSelector)
IMPLEMENT_CLASS(TSelectorEmbedding, TObject)

namespace grideditors {

// Registers in one call 22 of the classes implemented above, every one except TSelectorEmbedding.
void RegisterDropDownClasses() {
  RegisterClasses({TDbgList::StaticClass(),
                   TVynButtonAppearance::StaticClass(),
                   THeaderButton::StaticClass(),
                   TFooterButton::StaticClass(),
                   THeaderButtons::StaticClass(),
                   TFooterButtons::StaticClass(),
                   TDropDownStripAppearance::StaticClass(),
                   THeaderAppearance::StaticClass(),
                   TFooterAppearance::StaticClass(),
                   TVynButton::StaticClass(),
                   TVynDropDownStrip::StaticClass(),
                   TVynHeader::StaticClass(),
                   TVynFooter::StaticClass(),
                   TDropDownForm::StaticClass(),
                   TVynDropDownSpeedButton::StaticClass(),
                   TDropDownEditButton::StaticClass(),
                   TVynCustomDropDown::StaticClass(),
                   TSelectorItem::StaticClass(),
                   TSelectorItems::StaticClass(),
                   TItemAppearance::StaticClass(),
                   TCustomItemSelector::StaticClass(),
                   TVynCustomItemSelector::StaticClass()});
}

}  // namespace grideditors
