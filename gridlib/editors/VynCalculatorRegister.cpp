// Type information of the calculator picker: the panel type, the published
// properties of the buttons, their colours and the calculator, and the
// registration of the classes for layouts.
#include "gridlib/editors/DropDownPublishing.h"
#include "gridlib/editors/VynCalculatorDropdown.h"

// Builds the type information for the calculator picker: the value names of TButtonPanelType, the
// published properties of button items, of their colours and of the calculator, and a start-up
// function that registers the five classes for layouts. Each publish function below is handed to
// its class by the IMPLEMENT macros further down. Each declared default repeats the matching field
// initializer or constructed value in the header. Keep the two in step when either changes.
IMPLEMENT_ENUM_INFO(TButtonPanelType, u"plCalculator", u"plCustom")

namespace {

// Publishes six of the item's properties. Name and Special have accessors but are not published
// here.
void PublishButtonItem(TClassInfo& ci) {
  using C = TButtonItem;
  TClassBuilder<C> b(ci);
  b.Property(u"Caption", &C::Caption, &C::SetCaption);
  // CaptionColor is typed as a colour. Its default equals the FCaptionColor initializer in
  // TButtonItem.
  b.Property(u"CaptionColor", &C::CaptionColor, &C::SetCaptionColor)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(0xFFFFFF));
  b.Property(u"Enabled", &C::Enabled, &C::SetEnabled).Default(true);
  b.Property(u"Image", &C::Image, &C::SetImage);
  b.Property(u"ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1);
  b.Property(u"Tag", &C::Tag, &C::SetTag).Default(0);
}

// Each colour default here equals the field initializer of the same name in TButtonAppearance.
// Change a default in both places, or a freshly made appearance no longer matches its declared
// default.
void PublishButtonAppearance(TClassInfo& ci) {
  using C = TButtonAppearance;
  TClassBuilder<C> b(ci);
  PublishColorProperty(b, u"BorderColor", &C::BorderColor, &C::SetBorderColor, 0x000000);
  PublishColorProperty(b, u"BorderColorHot", &C::BorderColorHot, &C::SetBorderColorHot, 0x000000);
  PublishColorProperty(b, u"BorderColorDown", &C::BorderColorDown, &C::SetBorderColorDown, 0x000000);
  PublishColorProperty(b, u"Color", &C::Color, &C::SetColor, 0x9A915F);
  PublishColorProperty(b, u"ColorTo", &C::ColorTo, &C::SetColorTo, 0xB0A170);
  PublishColorProperty(b, u"ColorHot", &C::ColorHot, &C::SetColorHot, 0x9F6F1C);
  PublishColorProperty(b, u"ColorHotTo", &C::ColorHotTo, &C::SetColorHotTo, 0xD5C244);
  PublishColorProperty(b, u"ColorDown", &C::ColorDown, &C::SetColorDown, 0x4B2F08);
  PublishColorProperty(b, u"ColorDownTo", &C::ColorDownTo, &C::SetColorDownTo, 0xADB514);
  PublishColorProperty(b, u"GlowColorHot", &C::GlowColorHot, &C::SetGlowColorHot, 0xD5C244);
  PublishColorProperty(b, u"GlowColorDown", &C::GlowColorDown, &C::SetGlowColorDown, 0xD5C244);
  PublishColorProperty(b, u"ShineColor", &C::ShineColor, &C::SetShineColor, 0xFFFFFF);
  b.Property(u"Font", &C::Font, &C::SetFont);
  PublishColorProperty(b, u"TextColor", &C::TextColor, &C::SetTextColor, 0x000000);
  PublishColorProperty(b, u"SpecialTextColor", &C::SpecialTextColor, &C::SetSpecialTextColor, 0x000080);
}

// The drop-down framework's shared properties come first, then the calculator's own. The Precision
// default of 2 is the value the calculator has after construction.
void PublishCalculator(TClassInfo& ci) {
  using C = TVynCalculatorDropdown;
  TClassBuilder<C> b(ci);
  PublishDropDownFramework(b);
  PublishColorProperty(b, u"DropDownColor", &C::DropDownColor, &C::SetDropDownColor, 0xFFFFFF);
  b.Property(u"EditorEnabled", &C::EditorEnabled, &C::SetEditorEnabled).Default(true);
  b.Property(u"Precision", &C::Precision, &C::SetPrecision).Default(2);
  b.Property(u"Prefix", &C::Prefix, &C::SetPrefix);
  b.Property(u"Suffix", &C::Suffix, &C::SetSuffix);
  b.Property(u"CalcButtonAppearance", &C::CalcButtonAppearance, &C::SetCalcButtonAppearance);
  b.Property(u"ShowThousandSeparator", &C::ShowThousandSeparator, &C::SetShowThousandSeparator).Default(false);
}

}  // namespace

// Binds each publish function to its class. TButtonItems and TCustomButtonPanel get class
// information with no published properties of their own from this file.
IMPLEMENT_COLLECTION_ITEM(TButtonItem, TCollectionItem, PublishButtonItem)
IMPLEMENT_CLASS(TButtonItems, TCollection)
IMPLEMENT_CLASS_WITH(TButtonAppearance, TPersistent, PublishButtonAppearance)
IMPLEMENT_CLASS(TCustomButtonPanel, TCustomControl)
IMPLEMENT_CLASS_WITH(TVynCalculatorDropdown, TVynCustomDropDown, PublishCalculator)

namespace grideditors {

// Runs at the library's start-up. It registers every class of the unit, including the collection
// and the panel, so a layout can name any of them.
void RegisterCalculatorClasses() {
  RegisterClasses({TButtonItem::StaticClass(), TButtonItems::StaticClass(), TButtonAppearance::StaticClass(),
                   TCustomButtonPanel::StaticClass(), TVynCalculatorDropdown::StaticClass()});
}

}  // namespace grideditors
