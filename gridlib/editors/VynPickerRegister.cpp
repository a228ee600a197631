// Type information of the image and colour pickers: their enumerations,
// the published properties of the pickers, their items and panels, and the
// registration of their classes for layouts.
#include "gridlib/editors/DropDownParts.h"
#include "gridlib/editors/DropDownPublishing.h"
#include "gridlib/editors/VynColorPickerDropDown.h"
#include "gridlib/editors/VynImagePickerDropDown.h"
#include "platform/core/ColorIdents.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/ImgList.h"

IMPLEMENT_ENUM_INFO(TColorSelectionStyle, u"csList", u"csDiscrete", u"csColorCube", u"csSpectrum")
IMPLEMENT_ENUM_INFO(TColorValueText, u"cvtNone", u"cvtHex", u"cvtWebName", u"cvtRGB")
IMPLEMENT_ENUM_INFO(TItemPos, u"ipStandAlone", u"ipTop", u"ipMiddle", u"ipBottom")

namespace {

// What both pickers publish of the framework (defaults as the framework's,
// DropDownHeight aside).
template <class C>
void PublishPickerCommon(TClassBuilder<C>& b, Integer DropDownHeight) {
  // Each Default marks the value a layout need not store; a value that differs from it is written,
  // which is why the five bevel defaults here must match what the framework itself starts with.
  b.Property(u"BevelEdges", &TWinControl::BevelEdges, &TWinControl::SetBevelEdges)
      .Default(TBevelEdges{TBevelEdge::beLeft, TBevelEdge::beTop, TBevelEdge::beRight, TBevelEdge::beBottom});
  b.Property(u"BevelInner", &TWinControl::BevelInner, &TWinControl::SetBevelInner).Default(TBevelCut::bvRaised);
  b.Property(u"BevelKind", &TWinControl::BevelKind, &TWinControl::SetBevelKind).Default(TBevelKind::bkNone);
  b.Property(u"BevelOuter", &TWinControl::BevelOuter, &TWinControl::SetBevelOuter).Default(TBevelCut::bvLowered);
  b.Property(u"BevelWidth", &TWinControl::BevelWidth, &TWinControl::SetBevelWidth).Default(1);
  // The drop-down colour is published through the colour helper, so it is typed as a colour, and
  // white is the value left unstored.
  PublishColorProperty(b, u"DropDownColor", &C::DropDownColor, &C::SetDropDownColor, 0xFFFFFF);
  // The one default that varies: the image picker passes 0 and the colour picker 200, each being
  // the height its own constructor is expected to give.
  b.Property(u"DropDownHeight", &C::DropDownHeight, &C::SetDropDownHeight).Default(DropDownHeight);
  // The framework's own drop-down properties are published here, between the drop-down and the
  // item properties.
  PublishDropDownFramework(b);
  b.Property(u"Columns", &C::Columns, &C::SetColumns).Default(1);
  b.Property(u"Layout", &C::Layout, &C::SetLayout).Default(TItemLayout::ilCaptionRight);
  b.Property(u"ItemAppearance", &C::ItemAppearance, &C::SetItemAppearance);
  // The default -1 is an index that no item has, so a picker with nothing selected stores no
  // ItemIndex.
  b.Property(u"ItemIndex", &C::ItemIndex, &C::SetItemIndex).Default(-1);
  b.Event(u"OnSelect", &C::OnSelect);
}

void PublishImagePicker(TClassInfo& ci) {
  using C = TVynImagePickerDropDown;
  TClassBuilder<C> b(ci);
  // A DropDownHeight of 0 is the image picker's unstored value; a set height is written.
  PublishPickerCommon(b, 0);
  b.Property(u"Items", &C::Items, &C::SetItems);
  b.Event(u"OnDrawSelectedImage", &C::OnDrawSelectedImage);
  b.Event(u"OnDrawItem", &C::OnDrawItem);
}

void PublishImageItem(TClassInfo& ci) {
  using C = TImageItem;
  TClassBuilder<C> b(ci);
  b.Property(u"Caption", &C::Caption, &C::SetCaption);
  // ImageIndex defaults to -1, so an item that takes its picture from Image rather than from a
  // list index stores no index.
  b.Property(u"ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1);
  b.Property(u"Image", &C::Image, &C::SetImage);
  b.Property(u"Hint", &C::Hint, &C::SetHint);
}

void PublishColorPicker(TClassInfo& ci) {
  using C = TVynColorPickerDropDown;
  TClassBuilder<C> b(ci);
  // 200 is the colour picker's unstored DropDownHeight, unlike the image picker's 0.
  PublishPickerCommon(b, 200);
  b.Property(u"ColorSelectionStyle", &C::ColorSelectionStyle, &C::SetColorSelectionStyle)
      .Default(TColorSelectionStyle::csList);
  b.Property(u"Colors", &C::Colors, &C::SetColors);
  b.Property(u"ColorValueText", &C::ColorValueText, &C::SetColorValueText).Default(TColorValueText::cvtNone);
  b.Property(u"ShowText", &C::ShowText, &C::SetShowText).Default(true);
  b.Property(u"ColorBoxWidth", &C::ColorBoxWidth, &C::SetColorBoxWidth).Default(14);
  b.Property(u"ColorBoxHeight", &C::ColorBoxHeight, &C::SetColorBoxHeight).Default(14);
  b.Event(u"OnDrawSelectedColor", &C::OnDrawSelectedColor);
  b.Event(u"OnDrawColor", &C::OnDrawColor);
}

void PublishColorItem(TClassInfo& ci) {
  using C = TColorItem;
  TClassBuilder<C> b(ci);
  b.Property(u"Caption", &C::Caption, &C::SetCaption);
  // Type(TypeInfoColor()) publishes the colour as a colour type rather than a bare integer, and
  // the default is given as an Integer, so clNone is cast.
  b.Property(u"Color", &C::Color, &C::SetColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"Hint", &C::Hint, &C::SetHint);
}

void PublishColorBoxItem(TClassInfo& ci) {
  using C = TColorBoxItem;
  TClassBuilder<C> b(ci);
  // Same colour typing and clNone default as the colour item, so a box item with no colour stores
  // none.
  b.Property(u"Color", &C::Color, &C::SetColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"ColorBoxPos", &C::ColorBoxPos, &C::SetColorBoxPos).Default(TItemPos::ipStandAlone);
}

void PublishColorBoxAppearance(TClassInfo& ci) {
  using C = TColorBoxAppearance;
  TClassBuilder<C> b(ci);
  // Binds the builder once, so each of the five colour properties below gets the colour type and
  // an integer default in one call.
  auto color = [&](const char16_t* name, TColor (C::*get)() const, void (C::*set)(TColor), TColor def) {
    b.Property(name, get, set).Type(TypeInfoColor()).Default(static_cast<Integer>(def));
  };
  // The declared default differs from the constructed 0xC5C5C5, so the
  // constructed value is always written.
  color(u"BorderColor", &C::BorderColor, &C::SetBorderColor, 0xC0C0C0);
  color(u"OuterBorderColorHot", &C::OuterBorderColorHot, &C::SetOuterBorderColorHot, 0x3694F2);
  color(u"InnerBorderColorHot", &C::InnerBorderColorHot, &C::SetInnerBorderColorHot, 0x94E2FF);
  color(u"OuterBorderColorSelected", &C::OuterBorderColorSelected, &C::SetOuterBorderColorSelected, 0x0000FF);
  color(u"InnerBorderColorSelected", &C::InnerBorderColorSelected, &C::SetInnerBorderColorSelected, 0x94E2FF);
}

void PublishCubePanel(TClassInfo& ci) {
  using C = TVynColorCubePanel;
  TClassBuilder<C> b(ci);
  b.Property(u"SelectedColor", &C::SelectedColor, &C::SetSelectedColor)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(clNone));
  b.Property(u"ShowRGBHint", &C::ShowRGBHint, &C::SetShowRGBHint).Default(true);
  b.Event(u"OnSelect", &C::OnSelect);
}

void PublishSpectrumPanel(TClassInfo& ci) {
  using C = TVynColorSpectrumPanel;
  TClassBuilder<C> b(ci);
  // Unlike the cube panel's clNone, the spectrum panel's unstored colour is white, so a spectrum
  // panel left at white writes no SelectedColor.
  b.Property(u"SelectedColor", &C::SelectedColor, &C::SetSelectedColor).Type(TypeInfoColor()).Default(0xFFFFFF);
  b.Event(u"OnSelect", &C::OnSelect);
}

}  // namespace

// Each macro ties a class to its parent; the _WITH and collection-item forms also attach the
// publisher from above, and the others publish nothing of their own here.
IMPLEMENT_COLLECTION_ITEM(TImageItem, TCollectionItem, PublishImageItem)
IMPLEMENT_CLASS(TImageItems, TCollection)
IMPLEMENT_CLASS_WITH(TVynImagePickerDropDown, TVynCustomDropDown, PublishImagePicker)
IMPLEMENT_COLLECTION_ITEM(TColorItem, TCollectionItem, PublishColorItem)
IMPLEMENT_CLASS(TColorItems, TCollection)
IMPLEMENT_COLLECTION_ITEM(TColorBoxItem, TCollectionItem, PublishColorBoxItem)
IMPLEMENT_CLASS(TColorBoxItems, TCollection)
IMPLEMENT_CLASS_WITH(TColorBoxAppearance, TPersistent, PublishColorBoxAppearance)
IMPLEMENT_CLASS(TVynCustomColorSelectorPanel, TCustomControl)
IMPLEMENT_CLASS(TCustomColorSelector, TVynCustomColorSelectorPanel)
IMPLEMENT_CLASS_WITH(TVynColorCubePanel, TVynCustomColorSelectorPanel, PublishCubePanel)
IMPLEMENT_CLASS_WITH(TVynColorSpectrumPanel, TVynCustomColorSelectorPanel, PublishSpectrumPanel)
IMPLEMENT_CLASS_WITH(TVynColorPickerDropDown, TVynCustomDropDown, PublishColorPicker)

namespace grideditors {

void RegisterImageAndColorPickers() {
  // Lists all thirteen classes implemented above, so layouts can create any of them by name,
  // including the abstract-looking base panels that only serve as parents.
  RegisterClasses({TImageItem::StaticClass(), TImageItems::StaticClass(), TVynImagePickerDropDown::StaticClass(),
                   TColorItem::StaticClass(), TColorItems::StaticClass(), TColorBoxItem::StaticClass(),
                   TColorBoxItems::StaticClass(), TColorBoxAppearance::StaticClass(),
                   TVynCustomColorSelectorPanel::StaticClass(), TCustomColorSelector::StaticClass(),
                   TVynColorCubePanel::StaticClass(), TVynColorSpectrumPanel::StaticClass(),
                   TVynColorPickerDropDown::StaticClass()});
}

}  // namespace grideditors
