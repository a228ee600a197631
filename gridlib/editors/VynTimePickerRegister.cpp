// Type information of the clock and the time picker: their enumerations,
// published properties and the registration of their classes for layouts.
#include "gridlib/editors/VynTimePickerDropDown.h"
#include "platform/core/ColorIdents.h"
#include "platform/core/TypInfo.h"

// Each list gives the published names of one enumeration's values, in the order of those values.
IMPLEMENT_ENUM_INFO(TWatchShape, u"wsCircle", u"wsRect", u"wsRoundRect")
IMPLEMENT_ENUM_INFO(TWatchGradient, u"wgRadial", u"wgVertical", u"wgDiagonalForward", u"wgDiagonalBackward")
IMPLEMENT_ENUM_INFO(TTickMarks, u"tmAll", u"tmHours", u"tmQuartHours", u"tmNone")
IMPLEMENT_ENUM_INFO(THourMarkStyle, u"hmsLine", u"hmsQuartDblLine")
IMPLEMENT_ENUM_INFO(TAMPMFrame, u"apRect", u"apRoundRect")
IMPLEMENT_ENUM_INFO(TPointerStyle, u"psLine", u"psShortLine", u"psPointer", u"psLineArrow")

namespace {

// TimeOffset is in minutes: the clock adds TimeOffset / 1440 of a day to Now, so 90 shows the time
// an hour and a half ahead.
void PublishWatchSettings(TClassInfo& ci) {
  using C = TWatchSettings;
  TClassBuilder<C> b(ci);
  b.Property(u"Auto", &C::Auto, &C::SetAuto).Default(false);
  b.Property(u"TimeOffset", &C::TimeOffset, &C::SetTimeOffset).Default(0);
  b.Property(u"Second", &C::Second, &C::SetSecond).Default(true);
}

void PublishWatchAppearance(TClassInfo& ci) {
  using C = TWatchAppearance;
  TClassBuilder<C> b(ci);
  // Registers a colour property with colour type information, so that it is handled as a colour
  // and not as a plain number; the default is widened to Integer for the builder.
  auto color = [&](const char16_t* name, TColor (C::*get)() const, void (C::*set)(TColor), TColor def) {
    b.Property(name, get, set).Type(TypeInfoColor()).Default(static_cast<Integer>(def));
  };
  // Byte-sized properties take their default as an Integer.
  auto byte = [&](const char16_t* name, Byte (C::*get)() const, void (C::*set)(Byte), Integer def) {
    b.Property(name, get, set).Default(def);
  };
  // Size 0 lets the face follow the client: the smaller of width and height minus 20, so 180 by
  // 180 gives a 160-pixel face. A positive Size is capped by both client sides.
  b.Property(u"Size", &C::Size, &C::SetSize).Default(0);
  b.Property(u"Shape", &C::Shape, &C::SetShape).Default(TWatchShape::wsCircle);
  color(u"BackgroundColor", &C::BackgroundColor, &C::SetBackgroundColor, 0xFFFFFF);
  // clNone here makes the fill a single colour, because DrawFace then uses BackgroundColor as both
  // gradient ends.
  color(u"BackgroundColorTo", &C::BackgroundColorTo, &C::SetBackgroundColorTo, clNone);
  b.Property(u"BackgroundGradient", &C::BackgroundGradient, &C::SetBackgroundGradient)
      .Default(TWatchGradient::wgVertical);
  b.Property(u"Picture", &C::Picture, &C::SetPicture);
  color(u"BorderColor", &C::BorderColor, &C::SetBorderColor, 0);
  b.Property(u"BorderWidth", &C::BorderWidth, &C::SetBorderWidth).Default(4);
  b.Property(u"TickMarks", &C::TickMarks, &C::SetTickMarks).Default(TTickMarks::tmAll);
  b.Property(u"HourMarkStyle", &C::HourMarkStyle, &C::SetHourMarkStyle).Default(THourMarkStyle::hmsLine);
  // A length of 0 places the hour marks from 0.9 of the inner radius and the minute marks from
  // 0.95 of it; any other value is a length in pixels inward from that radius.
  byte(u"HourMarkLength", &C::HourMarkLength, &C::SetHourMarkLength, 0);
  byte(u"HourMarkWidth", &C::HourMarkWidth, &C::SetHourMarkWidth, 1);
  byte(u"MinuteMarkLength", &C::MinuteMarkLength, &C::SetMinuteMarkLength, 0);
  byte(u"MinuteMarkWidth", &C::MinuteMarkWidth, &C::SetMinuteMarkWidth, 1);
  color(u"HourColor", &C::HourColor, &C::SetHourColor, 0);
  color(u"MinuteColor", &C::MinuteColor, &C::SetMinuteColor, 0x808080);
  b.Property(u"HourFont", &C::HourFont, &C::SetHourFont);
  b.Property(u"AMPMFont", &C::AMPMFont, &C::SetAMPMFont);
  color(u"AMPMColor", &C::AMPMColor, &C::SetAMPMColor, 0xFFFFFF);
  color(u"AMPMBorderColor", &C::AMPMBorderColor, &C::SetAMPMBorderColor, 0);
  b.Property(u"AMPMFrame", &C::AMPMFrame, &C::SetAMPMFrame).Default(TAMPMFrame::apRect);
  b.Property(u"PointerStyle", &C::PointerStyle, &C::SetPointerStyle).Default(TPointerStyle::psLine);
  color(u"HourPointer", &C::HourPointer, &C::SetHourPointer, 0);
  byte(u"HourPointerSize", &C::HourPointerSize, &C::SetHourPointerSize, 4);
  color(u"HourPointerShadow", &C::HourPointerShadow, &C::SetHourPointerShadow, static_cast<TColor>(0xFF000010));
  color(u"MinutePointer", &C::MinutePointer, &C::SetMinutePointer, 0);
  byte(u"MinutePointerSize", &C::MinutePointerSize, &C::SetMinutePointerSize, 3);
  color(u"MinutePointerShadow", &C::MinutePointerShadow, &C::SetMinutePointerShadow, static_cast<TColor>(0xFF000010));
  color(u"SecondPointer", &C::SecondPointer, &C::SetSecondPointer, 0x0000FF);
  byte(u"SecondPointerSize", &C::SecondPointerSize, &C::SetSecondPointerSize, 1);
  // A centre point size of 0 draws no centre point at all, whatever its colours are.
  byte(u"CenterPointSize", &C::CenterPointSize, &C::SetCenterPointSize, 4);
  color(u"CenterPointColor", &C::CenterPointColor, &C::SetCenterPointColor, 0);
  // clNone for either centre border colour leaves that ring out.
  color(u"CenterPointBorderColor", &C::CenterPointBorderColor, &C::SetCenterPointBorderColor, clNone);
  color(u"CenterPointOuterBorderColor", &C::CenterPointOuterBorderColor, &C::SetCenterPointOuterBorderColor, clNone);
}

// AnimationFactor divides the distance left at each animation tick, and values below 1 count as 1.
// With 10, an hour hand going from 3 to 9 moves round(6 / 10) = 1 hour per tick.
void PublishWatch(TClassInfo& ci) {
  using C = TVynWatch;
  TClassBuilder<C> b(ci);
  // Time is published with date-time type information, so it is read and written as a date-time
  // and not as a bare floating-point number.
  b.Property(u"Time", &C::Time, &C::SetTime).Type(TypeInfoDateTime());
  b.Property(u"Appearance", &C::Appearance, &C::SetAppearance);
  b.Property(u"Settings", &C::Settings, &C::SetSettings);
  b.Property(u"Animation", &C::Animation, &C::SetAnimation).Default(true);
  b.Property(u"AnimationFactor", &C::AnimationFactor, &C::SetAnimationFactor).Default(10);
  b.Property(u"ShowAMPM", &C::ShowAMPM, &C::SetShowAMPM).Default(true);
  b.Property(u"ShowNumbers", &C::ShowNumbers, &C::SetShowNumbers).Default(true);
  b.Event(u"OnChange", &C::OnChange);
}

}  // namespace

namespace grideditors {

// The time picker publishes its clock's options under its own names (WatchAppearance,
// ShowWatchAMPM and so on), followed by the options of its drop-down.
void PublishTimePicker(TClassInfo& ci) {
  using C = TVynTimePickerDropDown;
  TClassBuilder<C> b(ci);
  b.Property(u"Time", &C::Time, &C::SetTime).Type(TypeInfoDateTime());
  b.Property(u"ShowSeconds", &C::ShowSeconds, &C::SetShowSeconds).Default(true);
  // While this is false, ShowEmbeddedPicker makes no platform picker, and it only hides one that
  // already exists.
  b.Property(u"ShowTimePicker", &C::ShowTimePicker, &C::SetShowTimePicker).Default(false);
  b.Property(u"WatchAppearance", &C::WatchAppearance, &C::SetWatchAppearance);
  b.Property(u"WatchSettings", &C::WatchSettings, &C::SetWatchSettings);
  b.Property(u"ShowWatchAMPM", &C::ShowWatchAMPM, &C::SetShowWatchAMPM).Default(true);
  b.Property(u"ShowWatchNumbers", &C::ShowWatchNumbers, &C::SetShowWatchNumbers).Default(true);
  b.Property(u"Animation", &C::Animation, &C::SetAnimation).Default(true);
  b.Property(u"AnimationFactor", &C::AnimationFactor, &C::SetAnimationFactor).Default(10);
  b.Event(u"OnTimeChange", &C::OnTimeChange);
  // The drop-down's settings a time picker shows.
  b.Property(u"DropDownColor", &C::DropDownColor, &C::SetDropDownColor)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(0xFFFFFF));
  b.Property(u"DropDownColorTo", &C::DropDownColorTo, &C::SetDropDownColorTo)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(clNone));
  b.Property(u"DropDownBorderColor", &C::DropDownBorderColor, &C::SetDropDownBorderColor)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(clBlack));
  b.Property(u"DropDownBorderWidth", &C::DropDownBorderWidth, &C::SetDropDownBorderWidth).Default(1);
  b.Property(u"DropDownShadow", &C::DropDownShadow, &C::SetDropDownShadow).Default(true);
  b.Property(u"DropDownWidth", &C::DropDownWidth, &C::SetDropDownWidth).Default(0);
  b.Property(u"DropDownHeight", &C::DropDownHeight, &C::SetDropDownHeight).Default(0);
  b.Property(u"DropPosition", &C::DropPosition, &C::SetDropPosition).Default(TDropPosition::dpAuto);
  b.Property(u"DropDownButtonWidth", &C::DropDownButtonWidth, &C::SetDropDownButtonWidth).Default(17);
  b.Property(u"DropDownButtonHint", &C::DropDownButtonHint, &C::SetDropDownButtonHint);
  b.Property(u"DropDownButtonGlyph", &C::DropDownButtonGlyph, &C::SetDropDownButtonGlyph);
  b.Property(u"DropDownEnabled", &C::DropDownEnabled, &C::SetDropDownEnabled).Default(true);
  // With the editor disabled by default, the text cannot be typed and is set only through the
  // drop-down.
  b.Property(u"EditorEnabled", &C::EditorEnabled, &C::SetEditorEnabled).Default(false);
  b.Property(u"Flat", &C::Flat, &C::SetFlat).Default(false);
  b.Property(u"Etched", &C::Etched, &C::SetEtched).Default(false);
  b.Property(u"FocusDraw", &C::FocusDraw, &C::SetFocusDraw).Default(true);
  b.Event(u"OnDropDown", &C::OnDropDown);
  b.Event(u"OnDropUp", &C::OnDropUp);
}

}  // namespace grideditors

// Each line binds a class to its parent class and to the function above that publishes its
// properties, so the publish functions run as part of building each class's type information.
IMPLEMENT_CLASS_WITH(TWatchSettings, TPersistent, PublishWatchSettings)
IMPLEMENT_CLASS_WITH(TWatchAppearance, TPersistent, PublishWatchAppearance)
IMPLEMENT_CLASS_WITH(TVynWatch, TCustomControl, PublishWatch)
IMPLEMENT_CLASS_WITH(TVynTimePickerDropDown, TVynCustomDropDown, grideditors::PublishTimePicker)

namespace grideditors {

// Registering the four classes lets them be looked up by name, which layouts that contain them
// need when they are read back.
void RegisterTimePickerClasses() {
  RegisterClasses({TWatchSettings::StaticClass(), TWatchAppearance::StaticClass(), TVynWatch::StaticClass(),
                   TVynTimePickerDropDown::StaticClass()});
}

}  // namespace grideditors
