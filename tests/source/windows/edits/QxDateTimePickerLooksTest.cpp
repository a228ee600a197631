// The date/time picker's looks, probed in pixels: the button faces per
// style and effects, its width, the time picker without a button, the
// unfocused text against the button, the frame colours, the controller and
// the button host's owner check.
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/ui/Windows.h"
#include "source/windows/foundation/Qxintl.h"
#include "tests/source/windows/edits/QxDateTimePickerTestSupport.h"

namespace {

class QxPickerLooks : public QxPickerFixture {
 protected:
  // Pixels of the rectangle (picker client coordinates) darker than grey.
  Integer darkPixels(TqxDBCustomDateTimePicker* p, const TRect& r) {
    Integer n = 0;
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x) n += isDark(pixel(p, x, y)) ? 1 : 0;
    return n;
  }
  // The rightmost column of the picker holding a dark pixel left of Limit.
  Integer lastDarkColumn(TqxDBCustomDateTimePicker* p, Integer Limit) {
    for (Integer x = Limit - 1; x >= 0; --x)
      for (Integer y = 3; y < p->ClientHeight() - 3; ++y)
        if (isDark(pixel(p, x, y))) return x;
    return -1;
  }
  static bool isDark(COLORREF c) { return GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64; }
  // The button's rectangle in the picker's client coordinates.
  static TRect buttonRect(TqxDBCustomDateTimePicker* p) {
    TWinControl* host = p->FBtnControl;
    TControl* b = p->Button();
    return TRect{host->Left() + b->Left(), host->Top() + b->Top(), host->Left() + b->Left() + b->Width(),
                 host->Top() + b->Top() + b->Height()};
  }
  TqxDBDateTimePicker* dated(Integer Top = 10) {
    TqxDBDateTimePicker* p = picker(String(), Top);
    p->SetUnboundDataType(TqxDTEditDataType::qxDTEdtDate);
    p->SetDateTime(Day5);
    return p;
  }
};

TEST_F(QxPickerLooks, EachButtonStyleAndEffectDrawsItsFace) {
  struct Case {
    TqxComboButtonStyle style;
    bool flat;
    bool anyInk;  // the face shows an arrow or dots
  };
  const Case cases[] = {
      {TqxComboButtonStyle::cbsDownArrow, false, true},
      {TqxComboButtonStyle::cbsEllipsis, false, true},
      {TqxComboButtonStyle::cbsDownArrow, true, true},  // the drop-down glyph while idle
      {TqxComboButtonStyle::cbsCustom, false, false},   // no glyph given: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style) * 10 + c.flat);
    TqxDBDateTimePicker* p = dated();
    p->SetButtonStyle(c.style);
    p->ButtonEffects()->SetFlat(c.flat);
    show(form);
    other->SetFocus();
    const TRect r = buttonRect(p);
    EXPECT_EQ(darkPixels(p, r) > 0, c.anyInk);
    if (c.flat) {
      EXPECT_FALSE(p->Button()->Glyph()->Empty()) << "the drop-down glyph is loaded";
    }
    p->Free();
  }
}

TEST_F(QxPickerLooks, ButtonWidthZeroIsTheScrollBarWidthAtLeast15) {
  TqxDBDateTimePicker* p = dated();
  show(form);
  const Integer automatic = std::max<Integer>(GetSystemMetrics(SM_CXVSCROLL), 15);
  EXPECT_EQ(p->Button()->Width(), automatic);
  p->SetButtonWidth(24);
  EXPECT_EQ(p->Button()->Width(), 24);
  EXPECT_EQ(p->FBtnControl->Left() + p->FBtnControl->Width(), p->Width() - 4) << "placed at the right edge";
  p->SetButtonWidth(0);
  EXPECT_EQ(p->Button()->Width(), automatic);
}

TEST_F(QxPickerLooks, ATimePickerNeverShowsItsButton) {
  data();
  TqxDBDateTimePicker* time = picker(u"T");
  TqxDBDateTimePicker* date = picker(u"D", 40);
  show(form);
  pump();
  EXPECT_FALSE(time->FBtnControl->Visible());
  EXPECT_TRUE(date->FBtnControl->Visible());
  EXPECT_TRUE(time->ShowButton());
}

TEST_F(QxPickerLooks, RightAlignedTextOfAnUnfocusedPickerEndsJustLeftOfTheButton) {
  data();
  field(u"D")->SetAlignment(TAlignment::taRightJustify);
  TqxDBDateTimePicker* p = picker(u"D");
  show(form);
  other->SetFocus();
  pump();
  const Integer buttonLeft = buttonRect(p).Left;
  const Integer last = lastDarkColumn(p, buttonLeft);
  EXPECT_LT(last, buttonLeft - 1);
  EXPECT_GE(last, buttonLeft - 6);
}

TEST_F(QxPickerLooks, AnEnabledFrameShowsItsUnfocusedColourOnlyWhileUnfocused) {
  TqxDBDateTimePicker* p = dated();
  p->Frame()->SetEnabled(true);
  p->Frame()->FNonFocusColor = clYellow;
  show(form);
  other->SetFocus();
  pump();
  // Between the text's end and the button.
  const Integer x = buttonRect(p).Left - 8, y = p->ClientHeight() / 2;
  EXPECT_EQ(pixel(p, x, y), ColorToRGB(clYellow));
  p->SetFocus();
  pump();
  EXPECT_EQ(pixel(p, x, y), ColorToRGB(clWindow));
}

TEST_F(QxPickerLooks, AControllerCopiesItsFrameAndRecreatesTheWindow) {
  TqxDBDateTimePicker* p = dated();
  show(form);
  const HWND before = p->Handle();
  auto* controller = new TqxController(form);
  controller->Frame()->SetEnabled(true);
  p->SetController(controller);
  EXPECT_TRUE(p->Frame()->Enabled());
  EXPECT_NE(p->Handle(), before);
}

TEST_F(QxPickerLooks, AButtonHostMadeForAnythingButAButtonEditRaises) {
  EXPECT_THROW(qxbuttonhost::TBtnWinControl host(form), EInvalidCast);
}

}  // namespace
