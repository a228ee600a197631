// The date/time picker's looks, probed in pixels: the button faces per
// style and effects, its width, the time picker without a button, the
// unfocused text against the button, the frame colours, the controller and
// the button host's owner check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/SysRoutines.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/Windows.h"
#include "source/windows/foundation/Qxintl.h"
#include "tests/source/windows/edits/QxDateTimePickerTestSupport.h"

namespace {

// Pixel probes for the picker: each helper reads the painted picker through the fixture's pixel(),
// in picker client coordinates, over half-open rectangles (Right and Bottom excluded), so a
// rectangle of 10 by 2 reads at most 20 pixels.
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
    // Columns are scanned from Limit - 1 leftwards, and the first one with any dark pixel wins;
    // the three rows at top and bottom are skipped so the frame never counts. -1 means no dark
    // pixel at all.
    for (Integer x = Limit - 1; x >= 0; --x)
      for (Integer y = 3; y < p->ClientHeight() - 3; ++y)
        if (isDark(pixel(p, x, y))) return x;
    return -1;
  }
  // Pixels left of the button unlike the background above the text: the text drawn.
  Integer textPixels(TqxDBCustomDateTimePicker* p) {
    // (1, 1) lies just inside the border and above the text, so its colour stands for the
    // background the text is drawn on.
    const COLORREF background = pixel(p, 1, 1);
    Integer n = 0;
    // A one-pixel margin is kept on every side, and to the left of the button, so neither the
    // border nor the button's edge is counted as text.
    for (Integer y = 1; y < p->ClientHeight() - 1; ++y)
      for (Integer x = 1; x < buttonRect(p).Left - 1; ++x) n += pixel(p, x, y) != background ? 1 : 0;
    return n;
  }
  // Each channel must be below 64 of 255: black text or arrow ink counts, while a mid grey such as
  // (128, 128, 128) or a button face does not.
  static bool isDark(COLORREF c) { return GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64; }
  // The button's rectangle in the picker's client coordinates.
  static TRect buttonRect(TqxDBCustomDateTimePicker* p) {
    // The button's position is relative to its host window, and the host's position is relative to
    // the picker, so the two offsets are added.
    TControl* b = p->Button();
    TWinControl* host = b->Parent();
    return TRect{host->Left() + b->Left(), host->Top() + b->Top(), host->Left() + b->Left() + b->Width(),
                 host->Top() + b->Top() + b->Height()};
  }
  // The pixels of the rectangle (picker client coordinates), row by row.
  std::vector<COLORREF> picture(TqxDBCustomDateTimePicker* p, const TRect& r) {
    // Row-major order makes two pictures of the same rectangle comparable element by element with
    // ==.
    std::vector<COLORREF> out;
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x) out.push_back(pixel(p, x, y));
    return out;
  }
  // The picker's top edge, left of the button: where a focused-style frame
  // draws a border and the unfocused style (bottom border only) does not.
  std::vector<COLORREF> topEdge(TqxDBCustomDateTimePicker* p) {
    // Only row 0 is read, inset by 2 pixels at each end so the corners, which both frame styles
    // may share, do not hide a difference.
    return picture(p, TRect{2, 0, buttonRect(p).Left - 2, 1});
  }
  // Top lets several pickers be stacked on one form without overlapping.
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
    // The trace key joins the style and the flat flag into one number, so each case prints a
    // distinct value.
    SCOPED_TRACE(static_cast<int>(c.style) * 10 + c.flat);
    TqxDBDateTimePicker* p = dated();
    p->SetButtonStyle(c.style);
    p->ButtonEffects()->SetFlat(c.flat);
    show(form);
    // Focus moves elsewhere so the button is painted in its idle, unfocused state.
    other->SetFocus();
    const TRect r = buttonRect(p);
    EXPECT_EQ(darkPixels(p, r) > 0, c.anyInk);
    if (c.flat) {
      EXPECT_FALSE(p->Button()->Glyph()->Empty()) << "the drop-down glyph is loaded";
    }
    p->Free();
  }
}

// The automatic width follows the system's scroll bar width but never drops under 15: a 17-pixel
// scroll bar gives 17, a 13-pixel one gives 15.
TEST_F(QxPickerLooks, ButtonWidthZeroIsTheScrollBarWidthAtLeast15) {
  TqxDBDateTimePicker* p = dated();
  show(form);
  const Integer automatic = std::max<Integer>(GetSystemMetrics(SM_CXVSCROLL), 15);
  EXPECT_EQ(p->Button()->Width(), automatic);
  p->SetButtonWidth(24);
  EXPECT_EQ(p->Button()->Width(), 24);
  // The host's right edge sits 4 pixels inside the picker's outer width, so a wider button grows
  // leftwards.
  EXPECT_EQ(p->Button()->Parent()->Left() + p->Button()->Parent()->Width(), p->Width() - 4)
      << "placed at the right edge";
  p->SetButtonWidth(0);
  EXPECT_EQ(p->Button()->Width(), automatic);
}

TEST_F(QxPickerLooks, ATimePickerNeverShowsItsButton) {
  data();
  TqxDBDateTimePicker* time = picker(u"T");
  TqxDBDateTimePicker* date = picker(u"D", 40);
  show(form);
  // Pending messages are processed first, so the button host's visibility reflects the finished
  // layout.
  pump();
  EXPECT_FALSE(time->Button()->Parent()->Visible());
  EXPECT_TRUE(date->Button()->Parent()->Visible());
  // ShowButton still reads true, so the time picker hides its button host without turning the
  // property off.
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
  // Together with the next check, the text's last inked column is between 2 and 6 pixels left of
  // the button: at least one clear column, and not far away.
  EXPECT_LT(last, buttonLeft - 1);
  EXPECT_GE(last, buttonLeft - 6);
}

TEST_F(QxPickerLooks, AnUnfocusedPickerRepaintedAfterAChangeOfValueFontColourFormatOrSizeLooksLikeANewOne) {
  // The unfocused self-paint keeps what it measured and drew while nothing
  // changed; after a change its picture is that of a picker made with it.
  struct Change {
    const char* what;
    std::function<void(TqxDBDateTimePicker*)> apply;
  };
  // The value goes through Edit, SetAsDateTime and Post on the dataset, so the picker learns of it
  // through its data link, as it would from another control.
  const auto newValue = [this](TDateTime Value) {
    return [this, Value](TqxDBDateTimePicker*) {
      cds->Edit();
      field(u"D")->SetAsDateTime(Value);
      cds->Post();
    };
  };
  const Change changes[] = {
      {"font size", [](TqxDBDateTimePicker* p) { p->Font()->SetSize(13); }},
      {"font style", [](TqxDBDateTimePicker* p) { p->Font()->SetStyle(TFontStyles{TFontStyle::fsBold}); }},
      {"font name", [](TqxDBDateTimePicker* p) { p->Font()->SetName(u"Courier New"); }},
      {"font colour", [](TqxDBDateTimePicker* p) { p->Font()->SetColor(clRed); }},
      {"colour", [](TqxDBDateTimePicker* p) { p->SetColor(clYellow); }},
      {"disabled", [](TqxDBDateTimePicker* p) { p->SetEnabled(false); }},
      {"format", [](TqxDBDateTimePicker* p) { p->SetDisplayFormat(u"d mmmm yyyy"); }},
      {"size", [](TqxDBDateTimePicker* p) { p->SetBounds(p->Left(), p->Top(), 230, 28); }},
      // A text of the same width, and one of another width.
      {"value, same width", newValue(EncodeDate(2024, 3, 6))},
      {"value, other width", newValue(EncodeDate(2031, 11, 28))},
  };
  // Without AutoSize a font change leaves the picker's height as it was.
  for (bool autoSize : {true, false}) {
    for (TAlignment alignment : {TAlignment::taLeftJustify, TAlignment::taRightJustify, TAlignment::taCenter}) {
      for (const Change& c : changes) {
        SCOPED_TRACE(std::string(c.what) + " alignment " + std::to_string(static_cast<int>(alignment)) +
                     (autoSize ? "" : " without AutoSize"));
        data();
        field(u"D")->SetAlignment(alignment);
        const auto make = [&](Integer Top) {
          TqxDBDateTimePicker* p = picker(u"D", Top);
          p->SetAutoSize(autoSize);
          return p;
        };
        // The kept picker is shown and painted unfocused before the change, so any measurement it
        // cached then is what the repaint after the change must not reuse.
        TqxDBDateTimePicker* kept = make(10);
        show(form);
        other->SetFocus();
        pump();
        c.apply(kept);
        // Invalidate and pump force the repaint that is compared; without them the old picture
        // could remain on screen.
        kept->Invalidate();
        pump();
        // The fresh picker is placed 50 pixels lower and gets the change before it is ever
        // painted, so its picture is the reference.
        TqxDBDateTimePicker* fresh = make(60);
        c.apply(fresh);
        pump();
        // Sizes are asserted first, since pictures of different sizes would fail for a reason
        // other than painting.
        ASSERT_EQ(kept->ClientWidth(), fresh->ClientWidth());
        ASSERT_EQ(kept->ClientHeight(), fresh->ClientHeight());
        const TRect client{0, 0, kept->ClientWidth(), kept->ClientHeight()};
        EXPECT_EQ(picture(kept, client), picture(fresh, client));
        // This guards against both pickers being blank, which would make the equal pictures prove
        // nothing.
        EXPECT_GT(textPixels(fresh), 0);
        kept->Free();
        fresh->Free();
      }
    }
  }
}

TEST_F(QxPickerLooks, AnEnabledFrameShowsItsUnfocusedColourOnlyWhileUnfocused) {
  TqxDBDateTimePicker* p = dated();
  p->Frame()->SetEnabled(true);
  p->Frame()->SetNonFocusColor(clYellow);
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

TEST_F(QxPickerLooks, MouseOverDrawsTheFocusedFrameOnlyWhenTheFrameAsksForIt) {
  for (const bool sameAsFocus : {true, false}) {
    SCOPED_TRACE(sameAsFocus);
    TqxDBDateTimePicker* p = dated();
    p->Frame()->SetEnabled(true);
    p->Frame()->SetMouseEnterSameAsFocus(sameAsFocus);
    show(form);
    p->SetFocus();
    pump();
    const auto focused = topEdge(p);
    other->SetFocus();
    pump();
    const auto unfocused = topEdge(p);
    // Without two distinct edges, the mouse checks below could not tell the styles apart, so the
    // test stops here.
    ASSERT_NE(focused, unfocused) << "the two frame styles differ on the top edge";
    // The message is sent directly, so no real mouse movement is needed.
    p->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(topEdge(p), sameAsFocus ? focused : unfocused);
    p->Perform(CM_MOUSELEAVE, 0, 0);
    pump();
    EXPECT_EQ(topEdge(p), unfocused) << "leaving gives back the unfocused frame";
    p->Free();
  }
}

TEST_F(QxPickerLooks, ATransparentFrameLetsTheFormShowThroughWhileUnfocused) {
  struct Case {
    bool transparent;
    TColor transparentFont;  // the frame's unfocused transparent text colour
    bool formShows, redText;
  };
  const Case cases[] = {
      {false, clNone, false, false},
      {true, clNone, true, false},
      {true, clRed, true, true},
      {false, clRed, false, false},  // the colour is for transparent frames only
  };
  // Aqua differs from clWindow, so a pixel of that colour can only come from the form showing
  // through.
  form->SetColor(clAqua);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.transparent << " " << c.transparentFont);
    TqxDBDateTimePicker* p = dated();
    p->Frame()->SetEnabled(true);
    p->Frame()->SetTransparent(c.transparent);
    p->Frame()->SetNonFocusTransparentFontColor(c.transparentFont);
    show(form);
    other->SetFocus();
    pump();
    // A second paint after leaving the picker makes sure the transparent, unfocused style is what
    // is read.
    p->Invalidate();
    pump();
    const Integer x = buttonRect(p).Left - 8, y = p->ClientHeight() / 2;
    EXPECT_EQ(pixel(p, x, y), ColorToRGB(c.formShows ? clAqua : clWindow));
    const auto text = picture(p, TRect{1, 1, buttonRect(p).Left - 1, p->ClientHeight() - 1});
    // Any red pixel in the text area shows that the transparent text colour was used.
    EXPECT_EQ(std::count(text.begin(), text.end(), ColorToRGB(clRed)) > 0, c.redText);
    p->Free();
  }
}

TEST_F(QxPickerLooks, TheButtonTakesTheThemedFaceOnlyThemedFromTheNewerSystemOnAndWithoutATransparentFrame) {
  TSystemProfileGuard profile;
  struct ThemeBack {
    // The destructor restores the default scheme when the test ends, including after a failed
    // ASSERT leaves it early.
    ~ThemeBack() { SetThemeScheme(std::nullopt); }
  } themeBack;
  struct Case {
    const char* name;
    bool themed;
    DWORD major, minor;
    bool transparentFrame;
    bool themedFace;
  };
  const Case cases[] = {
      {"classic", false, 6, 1, false, false},
      {"themed, 6.1", true, 6, 1, false, true},
      {"themed, 5.1", true, 5, 1, false, false},
      {"themed, 6.1, transparent frame", true, 6, 1, true, false},
  };
  // The first case (classic) fills this with the reference face; later themed cases must look
  // different from it.
  std::vector<COLORREF> classic;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemProfile().MajorVersion = c.major;
    SystemProfile().MinorVersion = c.minor;
    SetThemeScheme(c.themed ? std::optional<TThemeScheme>(TThemeScheme::NormalColor) : std::nullopt);
    TqxDBDateTimePicker* p = dated();
    if (c.transparentFrame) {
      p->Frame()->SetEnabled(true);
      p->Frame()->SetTransparent(true);
    }
    show(form);
    p->SetFocus();
    pump();
    ASSERT_EQ(p->Button()->UseThemedButtonFace(), c.themedFace);
    const auto face = picture(p, buttonRect(p));
    if (classic.empty()) {
      classic = face;
    } else if (c.themedFace) {
      EXPECT_NE(face, classic) << "the themed face is not the classic one";
    }
    // Every pixel is compared with one just past the middle of the face; at least one differing
    // pixel shows an arrow, edge or gradient rather than a single flat colour.
    EXPECT_GT(std::count_if(face.begin(), face.end(), [&](COLORREF px) { return px != face[face.size() / 2 + 2]; }), 0)
        << "a face, not a plain fill";
    p->Free();
  }
}

// With FERROWICK_SHOT_DIR set: pictures of the pickers, each kind with each
// button look, one focused, classic and themed, for a person to look at.
TEST_F(QxPickerLooks, PicturesOfThePickers) {
  const char* dir = std::getenv("FERROWICK_SHOT_DIR");
  // Without the variable the test is skipped, so ordinary runs write no files.
  if (!dir) GTEST_SKIP() << "FERROWICK_SHOT_DIR not set";
  TSystemProfileGuard profile;
  struct ThemeBack {
    ~ThemeBack() { SetThemeScheme(std::nullopt); }
  } themeBack;
  SystemProfile().MajorVersion = 6;
  SystemProfile().MinorVersion = 1;
  struct Kind {
    TqxDTEditDataType type;
    TDateTime value;
  };
  const Kind kinds[] = {{TqxDTEditDataType::qxDTEdtDate, Day5},
                        {TqxDTEditDataType::qxDTEdtTime, EncodeTime(14, 45, 30, 0)},
                        {TqxDTEditDataType::qxDTEdtDateTime, Day5 + EncodeTime(14, 45, 30, 0)}};
  struct Look {
    TqxComboButtonStyle style;
    bool flat;
  };
  const Look looks[] = {{TqxComboButtonStyle::cbsDownArrow, false},
                        {TqxComboButtonStyle::cbsEllipsis, false},
                        {TqxComboButtonStyle::cbsDownArrow, true}};
  for (const bool themed : {false, true}) {
    SetThemeScheme(themed ? std::optional<TThemeScheme>(TThemeScheme::NormalColor) : std::nullopt);
    form->SetBounds(0, 0, 620, 340);
    std::vector<TqxDBDateTimePicker*> made;
    TqxDBDateTimePicker* focused = nullptr;
    for (Integer k = 0; k < 3; ++k)
      for (Integer l = 0; l < 3; ++l) {
        // Each row is 30 pixels below the previous look and each kind 95 below the previous one:
        // kind 1 with look 2 sits at 10 + 60 + 95 = 165.
        TqxDBDateTimePicker* p = picker(String(), 10 + l * 30 + k * 95);
        p->SetLeft(10);
        p->SetWidth(190);
        p->SetUnboundDataType(kinds[k].type);
        p->SetDateTime(kinds[k].value);
        p->SetButtonStyle(looks[l].style);
        p->ButtonEffects()->SetFlat(looks[l].flat);
        // The date-and-time picker with the down arrow also shows an enabled frame with a
        // non-focus colour, so frame painting appears in the pictures.
        if (k == 2 && l == 0) {
          p->Frame()->SetEnabled(true);
          p->Frame()->SetNonFocusColor(clInfoBk);
        }
        if (k == 0 && l == 0) focused = p;
        made.push_back(p);
      }
    show(form);
    focused->SetFocus();
    pump();
    const std::string name = std::string("qx-datetimepicker-") + (themed ? "themed" : "classic");
    // The file is written as <dir>/qx-datetimepicker-classic.png or …-themed.png, one per pass.
    EXPECT_TRUE(screenshot(form, String(Utf8ToString(std::string(dir) + "/" + name + ".png"))));
    // The pickers are freed before the second pass, which builds a new set under the other scheme.
    for (auto* p : made) p->Free();
  }
}

TEST_F(QxPickerLooks, AControllerCopiesItsFrameAndRecreatesTheWindow) {
  TqxDBDateTimePicker* p = dated();
  show(form);
  // The handle is kept so a new one after SetController shows that the window was recreated.
  const HWND before = p->Handle();
  // The controller is created with the form as its owner.
  auto* controller = new TqxController(form);
  controller->Frame()->SetEnabled(true);
  p->SetController(controller);
  EXPECT_TRUE(p->Frame()->Enabled());
  EXPECT_NE(p->Handle(), before);
}

TEST_F(QxPickerLooks, AButtonHostMadeForAnythingButAButtonEditRaises) {
  // The host is built on a plain form, which is not a button edit, and the construction itself
  // raises EInvalidCast.
  EXPECT_THROW(qxedits::TBtnWinControl host(form), EInvalidCast);
}

}  // namespace
