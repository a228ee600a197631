/*
 * Publishes the calendar settings' properties and handles their making, freeing and copying. The
 * colours, font and year options are made once, and their setters and Assign copy into them rather
 * than replacing them. Assign and SetFirstDayOfWeek end by calling FOnChange, which the owning
 * picker sets to pass the settings on to its segment editor.
 */
#include "source/windows/edits/qxcalendaroptions.h"

#include "platform/core/TypInfo.h"
#include "platform/graphics/Graphics.h"

IMPLEMENT_ENUM_INFO(TqxDTCalAlignment, u"qxdtaLeft", u"qxdtaRight", u"qxdtaCenter")

static void PublishCalendarOptions(TClassInfo& ci) {
  using O = TqxCalendarOptions;
  TClassBuilder<O> b(ci);
  b.Property(u"Alignment", &O::Alignment, &O::SetAlignment).Default(TqxDTCalAlignment::qxdtaLeft);
  b.Property(u"Colors", &O::Colors, &O::SetColors);
  b.Property(u"Font", &O::Font, &O::SetFont);
  // The default matches the field's initial set, so only a different set of options is stored.
  b.Property(u"Options", &O::Options, &O::SetOptions).Default(TqxMonthOptions{TqxMonthOption::mdoDayState});
  b.Property(u"PopupYearOptions", &O::PopupYearOptions, &O::SetPopupYearOptions);
  b.Property(u"FirstDayOfWeek", &O::FirstDayOfWeek, &O::SetFirstDayOfWeek).Default(TqxCalDayOfWeek::qxdowLocaleDefault);
}
IMPLEMENT_CLASS_WITH(TqxCalendarOptions, TPersistent, PublishCalendarOptions)

TqxCalendarOptions::TqxCalendarOptions(TComponent* AOwner)
    : FColors(new TqxDateTimeColors(AOwner)), FFont(new TFont()), FPopupYearOptions(new TqxPopupYearOptions()) {}

TqxCalendarOptions::~TqxCalendarOptions() {
  delete FFont;
  delete FColors;
  delete FPopupYearOptions;
}

// A source of another class goes to TPersistent::Assign. A matching source copies every field, the
// unpublished Width and Height too, and then calls FOnChange once, even when nothing differed.
void TqxCalendarOptions::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TqxCalendarOptions*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  FAlignment = other->FAlignment;
  FColors->Assign(other->FColors);
  FFont->Assign(other->FFont);
  FWidth = other->FWidth;
  FHeight = other->FHeight;
  FOptions = other->FOptions;
  FPopupYearOptions->Assign(other->FPopupYearOptions);
  FFirstDayOfWeek = other->FFirstDayOfWeek;
  if (FOnChange) FOnChange();
}

void TqxCalendarOptions::SetFirstDayOfWeek(TqxCalDayOfWeek Value) {
  FFirstDayOfWeek = Value;
  if (FOnChange) FOnChange();
}

// These setters copy into the owned objects, which stay in place, so the caller keeps ownership of
// Value.
void TqxCalendarOptions::SetColors(TqxDateTimeColors* Value) { FColors->Assign(Value); }
void TqxCalendarOptions::SetFont(TFont* Value) { FFont->Assign(Value); }
void TqxCalendarOptions::SetPopupYearOptions(TqxPopupYearOptions* Value) { FPopupYearOptions->Assign(Value); }
