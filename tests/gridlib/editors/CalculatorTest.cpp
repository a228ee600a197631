// The calculator picker: sequences of button presses and keys against the
// text they leave (precisions 2 and 0, MaxLength, "Error", percent,
// memory, sqrt, 1/x, sign), the keys in the edit and in the open window,
// the layout of the panel's buttons, the buttons' pixels (gloss, halo, the
// hot button on top), clicks, styles and the class registration.
#include <gmock/gmock.h>

#include <cstdlib>
#include <sstream>

#include "EditorsFixture.h"
#include "gridlib/editors/VynCalculatorDropdown.h"
#include "platform/core/Filer.h"
#include "platform/core/Locale.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/StdCtrls.h"

namespace {

class CalculatorTest : public EditorsFixture {
 protected:
  TVynCalculatorDropdown* calc(SmallInt Precision = 2, Integer MaxLength = 0) {
    auto* c = onForm<TVynCalculatorDropdown>();
    c->SetPrecision(Precision);
    c->SetMaxLength(MaxLength);
    c->SetFocus();
    pump();
    return c;
  }
  TCustomButtonPanel* open(TVynCalculatorDropdown* c) {
    if (!c->DroppedDown()) clickButton(c);
    pump();
    EXPECT_TRUE(c->DroppedDown());
    return c->ButtonPanel();
  }
  static Integer indexOf(TCustomButtonPanel* p, const std::string& Caption) {
    for (Integer i = 0; i < p->Buttons()->Count(); ++i)
      if (Text(p->Buttons()->Items(i)->Caption()) == Caption) return i;
    // The blank button has no caption.
    return Caption == "[]" ? 0 : -1;
  }
  static TPoint centre(TCustomButtonPanel* p, Integer Index) {
    const TRect r = p->GetButtonRect(Index);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // Clicks the buttons of a sequence ("1 2 + 3 =", "[]" the blank one) on
  // the open panel.
  void press(TVynCalculatorDropdown* c, const std::string& Sequence) {
    TCustomButtonPanel* p = open(c);
    std::istringstream in(Sequence);
    for (std::string token; in >> token;) {
      const Integer i = indexOf(p, token);
      ASSERT_GE(i, 0) << token;
      clickAt(p, centre(p, i));
    }
  }
  static std::string shown(TVynCalculatorDropdown* c) { return Text(c->GetText()); }
};

// ---- Buttons -----------------------------------------------------------------------------------------------

TEST_F(CalculatorTest, ButtonSequencesLeaveTheTextsOfAPocketCalculator) {
  struct Case {
    SmallInt Precision;
    Integer MaxLength;
    const char* Keys;
    const char* Text;
  } cases[] = {
      // Digits, the decimal point and digits beyond the precision.
      {2, 0, "1", "1.00"},
      {2, 0, "1 2", "12.00"},
      {2, 0, "1 2 . 5", "12.50"},
      {2, 0, "1 2 . 5 3 7", "12.54"},
      {2, 0, ". 5", "0.50"},
      {0, 0, "1 2 3", "123"},
      // Strictly left to right; equals again repeats nothing.
      {2, 0, "2 + 3 * 4 =", "20.00"},
      {2, 0, "2 + 3 = =", "5.00"},
      {2, 0, "9 - 4 / 2 =", "2.50"},
      {0, 0, "7 * 6 =", "42"},
      // Division by zero, and the next digit starting afresh.
      {2, 0, "8 / 0 =", "Error"},
      {2, 0, "8 / 0 = 5", "5.00"},
      {2, 0, "8 / 0 = + 2 =", "2.00"},
      // Percent of the accumulator.
      {2, 0, "5 0 + 1 0 %", "5.00"},
      {2, 0, "5 0 + 1 0 % =", "55.00"},
      // Square root, reciprocal and sign.
      {2, 0, "1 6 sqrt", "4.00"},
      {2, 0, "4 +/- sqrt", "Error"},
      {2, 0, "4 1/x", "0.25"},
      {2, 0, "0 1/x", "Error"},
      {2, 0, "1 2 +/-", "-12.00"},
      {2, 0, "1 2 +/- +/-", "12.00"},
      // Clearing: C, CE and the blank button also drop the pending operation.
      {2, 0, "1 2 C", "0.00"},
      {2, 0, "5 + [] 2 =", "2.00"},
      {2, 0, "5 + CE 2 =", "2.00"},
      // Memory.
      {2, 0, "7 MS C MR", "7.00"},
      {2, 0, "7 MS C 3 M+ C MR", "10.00"},
      {2, 0, "7 MS MC C MR", "0.00"},
      // Back works on the general form, and only with nothing pending.
      {2, 0, "1 2 3 Back", "12.00"},
      {0, 0, "1 2 3 Back", "12"},
      {2, 0, "1 2 + 3 Back", "3.00"},
      {2, 0, "7 Back", "0.00"},
      // MaxLength stops digits, the sign and the point at that length only.
      {0, 4, "1 2 3 4 5", "1234"},
      {0, 4, "1 2 3 4 +/- .", "1234"},
      {0, 4, "1 2 3 4 + =", "2468"},
      // A text at that length takes no new number either, even after an
      // operator; 0.00 is 4 long.
      {0, 4, "1 2 3 4 + 5", "1234"},
      {2, 4, "1 2", "0.00"},
      // The open points: "Error" takes no sign or point, and Back that
      // would leave "-" leaves the text; memory reads "Error" as 0.
      {2, 0, "8 / 0 = +/-", "Error"},
      {2, 0, "8 / 0 = .", "Error"},
      {0, 0, "8 / 0 = .", "Error"},
      {2, 0, "8 / 0 = . 5", "0.50"},
      {2, 0, "5 +/- Back", "-5.00"},
      {2, 0, "7 MS C 8 / 0 = MS C MR", "0.00"},
      {2, 0, "7 MS C 8 / 0 = M+ C MR", "7.00"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Keys);
    const std::size_t boxes = dialogLog().size();
    auto* c = calc(k.Precision, k.MaxLength);
    press(c, k.Keys);
    EXPECT_EQ(shown(c), k.Text);
    EXPECT_EQ(dialogLog().size(), boxes) << "no error reached the user";
    DropAllWindows();
  }
}

TEST_F(CalculatorTest, ANumberShownWithItsDecimalsIsLongerThanMaxLength) {
  auto* c = calc(2);
  press(c, "1 2 3 4");
  c->SetMaxLength(4);
  press(c, "5");
  EXPECT_EQ(shown(c), "12345.00");
  c->SetPrecision(0);
  c->SetMaxLength(5);
  press(c, "6 +/- .");
  EXPECT_EQ(shown(c), "12345");
}

TEST_F(CalculatorTest, MemoryReadsAGroupedTextWithoutItsThousandSeparators) {
  auto* c = calc();
  c->SetShowThousandSeparator(true);
  press(c, "1 2 3 4 5");
  EXPECT_EQ(shown(c), "12,345.00");
  press(c, "MS C MR");
  EXPECT_EQ(shown(c), "12,345.00");
  press(c, "M+ MR");
  EXPECT_EQ(shown(c), "24,690.00");
  EXPECT_DOUBLE_EQ(c->Value(), 24690);
}

TEST_F(CalculatorTest, AnOverflowClearsTheAccumulatorAndNothingRaises) {
  auto* c = calc(-1);
  open(c);
  c->SetValue(1e300);
  press(c, "*");
  c->SetValue(1e300);
  press(c, "=");
  // 1e600 is no number: the accumulator is cleared and shown.
  EXPECT_EQ(shown(c), "0");
  press(c, "* 5 =");
  EXPECT_EQ(shown(c), "0");
  // Outside a pending operation it shows as "Error".
  c->SetValue(1e308);
  press(c, "MS M+ MR");
  EXPECT_EQ(shown(c), "Error");
}

TEST_F(CalculatorTest, DecimalsPastTheNinthAddNothingAndNeverWrapTheDivisor) {
  auto* c = calc(-1);
  press(c, ". 1 2 3 4 5 6 7 8 9");
  EXPECT_EQ(shown(c), "0.123456789");
  press(c, "9 9 9");
  EXPECT_EQ(shown(c), "0.123456789");
}

TEST_F(CalculatorTest, EveryButtonMarksTheEditModifiedAndCalcResultIsEquals) {
  auto* c = calc();
  EXPECT_FALSE(c->Modified());
  press(c, "4 * 5");
  EXPECT_TRUE(c->Modified());
  c->CalcResult();
  EXPECT_EQ(shown(c), "20.00");
  // Nothing pending: equals again re-reads the shown number.
  c->CalcResult();
  EXPECT_EQ(shown(c), "20.00");
}

// ---- Keys ----------------------------------------------------------------------------------------------------

TEST_F(CalculatorTest, KeysInTheEditCalculateWhileTheWindowIsClosed) {
  struct Case {
    SmallInt Precision;
    const char* Typed;
    const char* Text;
  } cases[] = {
      {2, "12+3=", "15.00"},
      {2, "2+3*4=", "20.00"},
      {2, "50+10%", "5.00"},
      {2, "9-4=", "5.00"},
      {2, "8/0=", "Error"},
      {2, "12C", "0.00"},
      // "C" in the edit keeps the accumulator (50 here).
      {2, "50+C10%", "5.00"},
      {2, "12c3", "3"},
      // Letters and a second separator are dropped.
      {2, "1x2", "12"},
      {2, "1.2.3", "1.23"},
      {0, "7*6=", "42"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Typed);
    auto* c = calc(k.Precision);
    type(Str(k.Typed));
    EXPECT_EQ(shown(c), k.Text);
    EXPECT_FALSE(c->DroppedDown());
    DropAllWindows();
  }
  // Enter gives the result as "=" does.
  auto* c = calc();
  type(u"12+3");
  key(VK_RETURN);
  EXPECT_EQ(shown(c), "15.00");
}

TEST_F(CalculatorTest, DeleteAndBackspaceInTheEditNeverLeaveAnEmptyText) {
  auto* c = calc(0);
  type(u"5");
  key(VK_BACK);
  EXPECT_EQ(shown(c), "0");
  // A digit typed over "0" stands alone.
  type(u"7");
  EXPECT_EQ(shown(c), "7");
  c->SelectAll();
  key(VK_DELETE);
  EXPECT_EQ(shown(c), "0");
  type(u"8/0=");
  EXPECT_EQ(shown(c), "Error");
  // Delete with nothing after the caret: the text still reads "Error".
  c->SetSelStart(5);
  key(VK_DELETE);
  EXPECT_EQ(shown(c), "0");
}

TEST_F(CalculatorTest, APrefixStaysInFrontWhileDigitsReplaceTheText) {
  auto* c = calc(0);
  c->SetPrefix(u"$ ");
  c->SetText(u"0");
  EXPECT_EQ(Text(c->EditText()), "$ 0");
  c->SetSelStart(3);
  type(u"5+3=");
  EXPECT_EQ(Text(c->EditText()), "$ 8");
  EXPECT_EQ(shown(c), "8");
  type(u"4");
  EXPECT_EQ(Text(c->EditText()), "$ 4");
  EXPECT_EQ(c->SelStart(), 3);
}

TEST_F(CalculatorTest, EveryCharacterReachesTheKeyPressEventsOnce) {
  auto* c = calc();
  struct TCounter : TObject {
    Integer Edit = 0, Form = 0;
    void EditKey(TObject*, Char&) { ++Edit; }
    void FormKey(TObject*, Char&) { ++Form; }
  } counter;
  c->OnKeyPress = TKeyPressEvent(&counter, &TCounter::EditKey);
  form->SetKeyPreview(true);
  form->OnKeyPress = TKeyPressEvent(&counter, &TCounter::FormKey);
  type(u"12+3");
  EXPECT_EQ(shown(c), "3");
  // The form previews all four; the operator goes no further than the
  // calculator.
  EXPECT_EQ(counter.Form, 4);
  EXPECT_EQ(counter.Edit, 3);
  EXPECT_TRUE(form->KeyPreview());
}

TEST_F(CalculatorTest, KeysInTheOpenWindowCalculateAndClose) {
  auto* c = calc();
  open(c);
  type(u"12");
  EXPECT_EQ(shown(c), "12");
  type(u"+");
  EXPECT_EQ(shown(c), "12.00");
  type(u"3");
  EXPECT_EQ(shown(c), "3");
  ASSERT_TRUE(c->DroppedDown());
  key(VK_RETURN);
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_EQ(shown(c), "15.00");

  // Escape puts back the text of the opening.
  open(c);
  type(u"9*2=");
  EXPECT_EQ(shown(c), "18.00");
  key(VK_ESCAPE);
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_EQ(shown(c), "15.00");

  // F4 closes accepted. The cancel put back the text, not the accumulator
  // (18 from 9 * 2).
  open(c);
  type(u"4%");
  EXPECT_EQ(shown(c), "0.72");
  key(VK_F4);
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_EQ(shown(c), "0.72");
  // "c" clears the accumulator too.
  open(c);
  type(u"5+c2=");
  EXPECT_EQ(shown(c), "2.00");
}

// Tab pressed in the open window is the calculator's: it closes the window
// accepted, as F4 does, and is not the form's move to its next control.
TEST_F(CalculatorTest, TabInTheOpenWindowClosesItAcceptedAndKeepsTheFocus) {
  auto* c = calc();
  auto* next = new TEdit(form);
  next->SetParent(form);
  next->SetBounds(20, 200, 100, 21);
  c->SetFocus();
  pump();
  struct {
    const char* Name;
    TShiftState Shift;
  } cases[] = {{"Tab", {}}, {"Shift+Tab", {ssShift}}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    open(c);
    type(u"7+8");
    ASSERT_TRUE(c->DroppedDown());
    key(VK_TAB, k.Shift);
    EXPECT_FALSE(c->DroppedDown());
    EXPECT_EQ(shown(c), "8") << "accepted: the text stays";
    EXPECT_TRUE(c->Focused()) << "the focus is not moved on";
    EXPECT_FALSE(next->Focused());
  }
}

TEST_F(CalculatorTest, BackspaceInTheOpenWindowShortensTheShownText) {
  struct Case {
    SmallInt Precision;
    const char* Start;
    const char* Text;
  } cases[] = {
      {2, "12.5", "12.50"},  // 12.5 re-formats as it was
      {0, "125", "12"},
      {0, "5", "0"},
      {2, "Error", "0.00"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Start);
    auto* c = calc(k.Precision);
    open(c);
    if (std::string(k.Start) == "Error") press(c, "8 / 0 =");
    else c->SetText(Str(k.Start));
    key(VK_BACK);
    EXPECT_EQ(shown(c), k.Text);
    EXPECT_TRUE(c->DroppedDown());
    DropAllWindows();
  }
}

// ---- The value ----------------------------------------------------------------------------------------------

TEST_F(CalculatorTest, ValueAndTheThousandSeparatorSwitchReformatTheText) {
  TLocaleGuard locale;
  auto* c = calc();
  EXPECT_EQ(shown(c), "0.00");
  c->SetValue(1234.5);
  EXPECT_EQ(shown(c), "1234.50");
  c->SetShowThousandSeparator(true);
  EXPECT_EQ(shown(c), "1,234.50");
  EXPECT_DOUBLE_EQ(c->Value(), 1234.5);
  c->SetShowThousandSeparator(false);
  EXPECT_EQ(shown(c), "1234.50");
  c->SetTextBuf(u"");
  EXPECT_DOUBLE_EQ(c->Value(), 0);
  EXPECT_EQ(shown(c), "0.00");
  c->SetTextBuf(u"Error");
  EXPECT_DOUBLE_EQ(c->Value(), 0);
}

TEST_F(CalculatorTest, ACommaDecimalLocaleCalculatesInItsOwnSeparators) {
  TLocaleGuard locale;
  FormatSettings().DecimalSeparator = u',';
  FormatSettings().ThousandSeparator = u'.';
  auto* c = calc();
  press(c, "1 2 . 5 + 1 =");
  EXPECT_EQ(shown(c), "13,50");
  c->SetShowThousandSeparator(true);
  press(c, "* 1 0 0 0 =");
  EXPECT_EQ(shown(c), "13.500,00");
}

// ---- The panel ------------------------------------------------------------------------------------------------

TEST_F(CalculatorTest, TheCalculatorsButtonsComeInTheirOrderWithTagsAndSpecialFlags) {
  auto* c = calc();
  TCustomButtonPanel* p = open(c);
  ASSERT_EQ(p->Buttons()->Count(), 28);
  const char* names[] = {"BTN_ON", "BTN_BACK", "BTN_CE", "BTN_C", "BTN_MC",  "BTN_MR", "BTN_MS",
                         "BTN_M+", "BTN_0",    "BTN_1",  "BTN_4", "BTN_7",   "BTN_8",  "BTN_5",
                         "BTN_2",  "BTN_+/-",  "BTN_.",  "BTN_3", "BTN_6",   "BTN_9",  "BTN_/",
                         "BTN_*",  "BTN_-",    "BTN_+",  "BTN_=", "BTN_1/x", "BTN_%",  "BTN_sqrt"};
  const Integer tags[] = {30, 31, 32, 16, 33, 34, 35, 36, 0,  1,  4,  7,  8,  5,
                          2,  14, 15, 3,  6,  9,  13, 12, 11, 10, 17, 38, 18, 37};
  for (Integer i = 0; i < 28; ++i) {
    TButtonItem* b = p->Buttons()->Items(i);
    EXPECT_EQ(Text(b->Name()), names[i]);
    EXPECT_EQ(b->Tag(), tags[i]);
    const bool special = (i >= 1 && i <= 7) || (i >= 20 && i <= 24) || i == 27;
    EXPECT_EQ(b->Special(), special) << i;
    EXPECT_EQ(b->CaptionColor(), special ? TColor(0x000080) : TColor(0xFFFFFF)) << i;
  }
  // Assign copies the stored settings, not the place.
  TButtonItems copy(nullptr);
  copy.Assign(p->Buttons());
  EXPECT_EQ(copy.Count(), 28);
  EXPECT_EQ(Text(copy.Items(27)->Name()), "BTN_sqrt");
  EXPECT_EQ(copy.Items(27)->Width(), 0);
}

TEST_F(CalculatorTest, ArrangeButtonsLaysTheGridOutForThePanelsSize) {
  struct Case {
    Integer Width, Height;  // the panel's client size
    Integer W, H;           // one button
  } cases[] = {{230, 150, 34, 26}, {300, 200, 46, 36}, {100, 80, 12, 12}};
  form = newForm(400, 300);
  auto* p = new TCustomButtonPanel(form);
  p->SetParent(form);
  p->InitButtons();
  show(form);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Width);
    p->SetBounds(0, 0, k.Width, k.Height);
    pump();
    const Integer w = k.W, h = k.H, L = 8, T = 8;
    auto at = [&](const char* caption) { return p->GetButtonRect(indexOf(p, caption)); };
    EXPECT_EQ(p->GetButtonRect(0), (TRect{L, T, L + w, T + h}));
    EXPECT_EQ(at("MC"), (TRect{L, T + h + 4, L + w, T + 2 * h + 4}));
    EXPECT_EQ(at("7"), (TRect{L + w + 4, T + h + 4, L + 2 * w + 4, T + 2 * h + 4}));
    EXPECT_EQ(at("8").Left, L + 2 * w + 3);
    EXPECT_EQ(at("9").Left, L + 3 * w + 2);
    EXPECT_EQ(at("/").Left, L + 4 * w + 6);
    EXPECT_EQ(at("sqrt"), (TRect{L + 5 * w + 5, T + h + 4, L + 6 * w + 5, T + 2 * h + 4}));
    EXPECT_EQ(at("MR").Top, T + 2 * h + 3);
    EXPECT_EQ(at("MS").Top, T + 3 * h + 2);
    EXPECT_EQ(at("="), (TRect{L + 5 * w + 5, T + 4 * h + 1, L + 6 * w + 5, T + 5 * h + 1}));
    EXPECT_EQ(at("0").Left, L + w + 4);
    EXPECT_EQ(at("+/-").Top, T + 4 * h + 1);
    // Back, CE and C share the top row's right part; C ends with the grid.
    const Integer s = L + w + 4, e = L + 6 * w + 5, w3 = (e - s - 8) / 3;
    EXPECT_EQ(at("Back"), (TRect{s, T, s + w3, T + h}));
    EXPECT_EQ(at("CE"), (TRect{s + w3 + 4, T, s + 2 * w3 + 4, T + h}));
    EXPECT_EQ(at("C"), (TRect{s + 2 * w3 + 8, T, e, T + h}));
  }
  // A custom panel keeps its rectangles.
  const TRect before = p->GetButtonRect(5);
  p->SetButtonPanelType(TButtonPanelType::plCustom);
  p->SetBounds(0, 0, 320, 240);
  pump();
  EXPECT_EQ(p->GetButtonRect(5), before);
  EXPECT_EQ(p->GetButtonRect(28), (TRect{-1, -1, -1, -1}));
  EXPECT_EQ(p->GetButtonRect(-1), (TRect{-1, -1, -1, -1}));
}

TEST_F(CalculatorTest, TheOpenCalculatorIs230WideWithButtonsOf34By26) {
  auto* c = calc();
  TCustomButtonPanel* p = open(c);
  EXPECT_EQ(c->DropDownForm()->Width(), 230);
  EXPECT_EQ(p->Height(), 150);
  TRect area;
  p->GetButtonsRect(area);
  EXPECT_EQ(area.Left, 8);
  EXPECT_EQ(area.Top, 8);
  // The window's border takes a pixel each side: buttons of 34 x 26, the
  // grid ending at L + 6w + 5.
  const TRect eq = p->GetButtonRect(indexOf(p, "="));
  EXPECT_EQ(eq.Width(), 34);
  EXPECT_EQ(eq.Height(), 26);
  EXPECT_EQ(eq.Right, area.Left + 209);
  EXPECT_EQ(p->Color(), clWhite);
  EXPECT_EQ(p->VynDropDown(), c);
  // A click elsewhere closes it accepted; header and footer are hidden.
  EXPECT_FALSE(c->DropDownForm()->CancelOnDeActivate());
  EXPECT_FALSE(c->DropDownHeader()->Visible());
  EXPECT_FALSE(c->DropDownFooter()->Visible());
  for (TControl* strip :
       {static_cast<TControl*>(c->DropDownForm()->Header()), static_cast<TControl*>(c->DropDownForm()->Footer())})
    EXPECT_TRUE(!strip || !strip->Visible());
  // A second opening gives the panel its height again.
  key(VK_ESCAPE);
  c->DropDownForm()->SetCancelOnDeActivate(true);
  p = open(c);
  EXPECT_EQ(p->Height(), 150);
  EXPECT_FALSE(c->DropDownForm()->CancelOnDeActivate());
}

// Counts the calls of the hook run before each input.
class TCountingCalculator : public TVynCalculatorDropdown {
 public:
  using TVynCalculatorDropdown::TVynCalculatorDropdown;
  Integer Inputs = 0;

 protected:
  void BeforeInput() override { ++Inputs; }
};

TEST_F(CalculatorTest, BeforeInputRunsOnceForEveryButtonAndEveryKey) {
  auto* c = onForm<TCountingCalculator>();
  c->SetFocus();
  pump();
  type(u"12+");
  EXPECT_EQ(c->Inputs, 3);
  press(c, "3 =");
  EXPECT_EQ(c->Inputs, 5);
  type(u"4*");
  EXPECT_EQ(c->Inputs, 7);
  EXPECT_EQ(shown(c), "4.00");
}

TEST_F(CalculatorTest, APanelLoadedFromALayoutMakesItsCalculatorButtons) {
  form = newForm(400, 300);
  auto* written = new TCustomButtonPanel(form);
  written->SetBounds(0, 0, 230, 150);
  TMemoryStream ms;
  WriteComponent(ms, written);
  auto* loaded = new TCustomButtonPanel(form);
  loaded->SetParent(form);
  ms.SetPosition(0);
  ReadComponent(ms, loaded);
  ASSERT_EQ(loaded->Buttons()->Count(), 28);
  EXPECT_EQ(loaded->GetButtonRect(0), (TRect{8, 8, 8 + 34, 8 + 26}));
  // A custom panel loads without buttons.
  written->SetButtonPanelType(TButtonPanelType::plCustom);
  auto* custom = new TCustomButtonPanel(form);
  custom->SetButtonPanelType(TButtonPanelType::plCustom);
  ms.SetPosition(0);
  ReadComponent(ms, custom);
  EXPECT_EQ(custom->Buttons()->Count(), 0);
}

TEST_F(CalculatorTest, ButtonAtTakesTheFirstButtonWithLeftAndTopIncluded) {
  form = newForm(400, 300);
  auto* p = new TCustomButtonPanel(form);
  p->SetParent(form);
  p->SetButtonPanelType(TButtonPanelType::plCustom);
  TButtonItem* a = p->Buttons()->Add();
  a->SetBounds(10, 10, 20, 20);
  TButtonItem* b = p->Buttons()->Add();
  b->SetBounds(20, 20, 20, 20);  // overlaps a's corner
  EXPECT_EQ(p->ButtonAt(10, 10), 0);
  EXPECT_EQ(p->ButtonAt(29, 29), 0);
  EXPECT_EQ(p->ButtonAt(30, 30), 1);
  EXPECT_EQ(p->ButtonAt(40, 40), -1);
  EXPECT_EQ(p->ButtonAt(9, 15), -1);
}

TEST_F(CalculatorTest, APressAndAReleaseOnTheSameEnabledButtonClick) {
  form = newForm(400, 300);
  auto* p = new TCustomButtonPanel(form);
  p->SetParent(form);
  p->SetBounds(0, 0, 230, 150);
  p->InitButtons();
  std::vector<Integer> clicks;
  struct TRecorder : TObject {
    explicit TRecorder(std::vector<Integer>* C) : Clicks(C) {}
    std::vector<Integer>* Clicks;
    void Click(TObject*, Integer Index) { Clicks->push_back(Index); }
  } recorder(&clicks);
  p->OnButtonClick = TButtonPanelClickEvent(&recorder, &TRecorder::Click);
  show(form);
  const Integer seven = indexOf(p, "7"), eight = indexOf(p, "8");
  clickAt(p, centre(p, seven));
  EXPECT_THAT(clicks, ::testing::ElementsAre(seven));
  // Released over another button: no click, and nothing stays pressed.
  mouseDown(p, centre(p, seven));
  EXPECT_EQ(p->ButtonDown(), seven);
  mouseMove(p, centre(p, eight));
  EXPECT_EQ(p->ButtonHot(), eight);
  mouseUp(p, centre(p, eight));
  EXPECT_EQ(p->ButtonDown(), -1);
  EXPECT_EQ(clicks.size(), 1u);
  // A disabled button is neither hot nor pressed nor clicked.
  p->Buttons()->Items(eight)->SetEnabled(false);
  mouseMove(p, centre(p, eight));
  EXPECT_EQ(p->ButtonHot(), -1);
  clickAt(p, centre(p, eight));
  EXPECT_EQ(p->ButtonDown(), -1);
  EXPECT_EQ(clicks.size(), 1u);
  p->SetButtonHot(eight);
  EXPECT_EQ(p->ButtonHot(), -1);
}

// ---- Pixels -----------------------------------------------------------------------------------------------------

struct TRgb {
  Integer R, G, B;
};
TRgb Rgb(COLORREF c) { return {Integer(c & 0xFF), Integer((c >> 8) & 0xFF), Integer((c >> 16) & 0xFF)}; }
bool Between(Integer V, Integer A, Integer B) { return V >= std::min(A, B) && V <= std::max(A, B); }
// Every channel of C lies between those of A and B.
bool Blend(COLORREF C, COLORREF A, COLORREF B) {
  const TRgb c = Rgb(C), a = Rgb(A), b = Rgb(B);
  return Between(c.R, a.R, b.R) && Between(c.G, a.G, b.G) && Between(c.B, a.B, b.B);
}
Integer Distance(COLORREF a, TColor b) {
  const TRgb x = Rgb(a), y = Rgb(static_cast<COLORREF>(b));
  return std::abs(x.R - y.R) + std::abs(x.G - y.G) + std::abs(x.B - y.B);
}

TEST_F(CalculatorTest, AButtonIsGlossyAboveItsMiddleAndShadedBelow) {
  auto* c = calc();
  TCustomButtonPanel* p = open(c);
  mouseMove(p, TPoint{1, 1});
  pump();
  const TRect r = p->GetButtonRect(indexOf(p, "4"));
  const Integer x = (r.Left + r.Right) / 2 + 8;  // clear of the caption
  const TColor face = p->ButtonAppearance()->Color(), faceTo = p->ButtonAppearance()->ColorTo();
  // Upper half: the face under white at alpha 160 to 90, far lighter than
  // the face.
  const TRgb u = Rgb(pixel(p, x, r.Top + 4)), f = Rgb(static_cast<COLORREF>(face));
  EXPECT_GT(u.R + u.G + u.B, f.R + f.G + f.B + 150);
  // The gloss fades towards the middle.
  const TRgb lower = Rgb(pixel(p, x, r.Top + (r.Bottom - r.Top) / 2 - 2));
  EXPECT_GT(u.R + u.G + u.B, lower.R + lower.G + lower.B);
  // Lower half: the gradient from the face to its "To" colour, near "To"
  // at the bottom.
  EXPECT_LT(Distance(pixel(p, x, r.Bottom - 3), faceTo), 40);
  // No halo in the gap left of a button that is not hot.
  EXPECT_EQ(pixel(p, r.Left - 2, (r.Top + r.Bottom) / 2), COLORREF(0xFFFFFF));
}

TEST_F(CalculatorTest, TheHotButtonShowsItsHaloOverItsNeighbours) {
  auto* c = calc();
  TCustomButtonPanel* p = open(c);
  const Integer seven = indexOf(p, "7"), eight = indexOf(p, "8");
  const TRect r7 = p->GetButtonRect(seven), r8 = p->GetButtonRect(eight);
  const Integer midY = (r7.Top + r7.Bottom) / 2;
  mouseMove(p, TPoint{1, 1});
  pump();
  const COLORREF neighbourBefore = pixel(p, r8.Left + 3, r8.Bottom - 4);
  EXPECT_EQ(pixel(p, r7.Left - 2, midY), COLORREF(0xFFFFFF));
  mouseMove(p, centre(p, seven));
  pump();
  ASSERT_EQ(p->ButtonHot(), seven);
  // The gap left of 7 takes the glow, fading out to the left.
  const COLORREF glow = static_cast<COLORREF>(p->ButtonAppearance()->GlowColorHot());
  const COLORREF near = pixel(p, r7.Left - 1, midY), far = pixel(p, r7.Left - 3, midY);
  EXPECT_NE(near, COLORREF(0xFFFFFF));
  EXPECT_TRUE(Blend(near, glow, 0xFFFFFF));
  EXPECT_TRUE(Blend(far, near, 0xFFFFFF));
  EXPECT_NE(far, near);
  // 7 is drawn after 8: its halo lies on 8's face.
  EXPECT_NE(pixel(p, r8.Left + 3, r8.Bottom - 4), neighbourBefore);
  // Leaving the panel clears it.
  mouseMove(p, TPoint{1, 1});
  pump();
  EXPECT_EQ(p->ButtonHot(), -1);
  EXPECT_EQ(pixel(p, r7.Left - 2, midY), COLORREF(0xFFFFFF));
  EXPECT_EQ(pixel(p, r8.Left + 3, r8.Bottom - 4), neighbourBefore);
  // Pressed: the down colours.
  mouseDown(p, centre(p, seven));
  pump();
  EXPECT_LT(Distance(pixel(p, (r7.Left + r7.Right) / 2 + 8, r7.Bottom - 3), p->ButtonAppearance()->ColorDownTo()), 45);
  mouseUp(p, centre(p, seven));
}

TEST_F(CalculatorTest, AnUnhostedPanelIsFramedAndRepaintsOnAnAppearanceChange) {
  form = newForm(400, 300);
  auto* p = new TCustomButtonPanel(form);
  p->SetParent(form);
  p->SetBounds(10, 10, 230, 150);
  p->SetColor(clWhite);
  p->InitButtons();
  show(form);
  EXPECT_EQ(pixel(p, 0, 70), COLORREF(0));
  EXPECT_EQ(pixel(p, 229, 70), COLORREF(0));
  const TRect r = p->GetButtonRect(indexOf(p, "5"));
  const COLORREF before = pixel(p, r.Left + 6, r.Bottom - 3);
  p->ButtonAppearance()->SetColorTo(0x0000FF);
  pump();
  EXPECT_NE(pixel(p, r.Left + 6, r.Bottom - 3), before);
}

TEST_F(CalculatorTest, GetButtonSizeFitsTheWidestCaptionAndImage) {
  form = newForm(400, 300);
  auto* p = new TCustomButtonPanel(form);
  p->SetParent(form);
  p->InitButtons();
  Integer w = 0, h = 0;
  p->GetButtonSize(w, h);
  TBitmap probe;
  probe.SetWidth(1);
  probe.SetHeight(1);
  probe.Canvas()->Font()->Assign(p->ButtonAppearance()->Font());
  Integer cw = 0, ch = 0;
  for (Integer i = 0; i < p->Buttons()->Count(); ++i) {
    const TSize t = GetTextSize(probe.Canvas(), p->Buttons()->Items(i)->Caption());
    cw = std::max<Integer>(cw, t.cx);
    ch = std::max<Integer>(ch, t.cy);
  }
  EXPECT_GT(cw, 0);
  EXPECT_EQ(w, cw + 8);
  EXPECT_EQ(h, ch + 8);
  p->SetButtonLayout(TItemLayout::ilCaptionTop);
  Integer w2 = 0, h2 = 0;
  p->GetButtonSize(w2, h2);
  EXPECT_EQ(w2, w);
  EXPECT_EQ(h2, h);
}

TEST_F(CalculatorTest, AButtonsImageStandsByItsLayoutBesideTheCaption) {
  form = newForm(400, 300);
  auto* p = new TCustomButtonPanel(form);
  p->SetParent(form);
  p->SetBounds(0, 0, 200, 100);
  p->SetButtonPanelType(TButtonPanelType::plCustom);
  p->SetColor(clWhite);
  TButtonItem* item = p->Buttons()->Add();
  item->SetBounds(20, 20, 120, 60);
  item->SetCaption(u"OK");
  TBitmap red;
  red.SetWidth(10);
  red.SetHeight(10);
  red.Canvas()->Brush()->SetColor(0x0000FF);
  red.Canvas()->FillRect(TRect{0, 0, 10, 10});
  TPicture picture;
  picture.SetBitmap(&red);
  item->SetImage(&picture);
  p->SetCaptionGap(3);
  show(form);
  // The contents area is the button less 4 each way: (24, 24)-(136, 76).
  struct Case {
    TItemLayout Layout;
    TPoint Inside;  // a pixel of the image
  } cases[] = {
      {TItemLayout::ilCaptionRight, {24 + 5, 50}},
      {TItemLayout::ilCaptionBottom, {24 + 56, 24 + 5}},
  };
  for (const Case& k : cases) {
    p->SetButtonLayout(k.Layout);
    p->Invalidate();
    pump();
    EXPECT_EQ(pixel(p, k.Inside.X, k.Inside.Y), COLORREF(0x0000FF)) << static_cast<int>(k.Layout);
  }
  // Left of the caption: the image after the caption's width and the gap.
  p->SetButtonLayout(TItemLayout::ilCaptionLeft);
  p->Invalidate();
  pump();
  EXPECT_NE(pixel(p, 24 + 5, 50), COLORREF(0x0000FF));
  TBitmap probe;
  probe.Canvas()->Font()->Assign(p->ButtonAppearance()->Font());
  const Integer x = 24 + GetTextSize(probe.Canvas(), u"OK").cx + 3;
  EXPECT_EQ(pixel(p, x + 5, 50), COLORREF(0x0000FF));
  Integer w = 0, h = 0;
  p->GetButtonSize(w, h);
  EXPECT_EQ(w, 8 + 10 + 3 + GetTextSize(probe.Canvas(), u"OK").cx);
}

// ---- Styles, appearance, registration ------------------------------------------------------------------------

TEST_F(CalculatorTest, AStyleGivesTheButtonsTheDropDownsButtonColours) {
  auto* c = calc();
  c->SetComponentStyle(TZUVStyle::tsOffice2007Luna);
  const TButtonAppearance* a = c->CalcButtonAppearance();
  TVynButtonAppearance* s = c->ButtonAppearance();
  EXPECT_EQ(a->Color(), s->Color());
  EXPECT_EQ(a->ColorTo(), s->ColorTo());
  EXPECT_EQ(a->ColorHot(), s->ColorHot());
  EXPECT_EQ(a->ColorDownTo(), s->ColorDownTo());
  EXPECT_EQ(a->BorderColorHot(), s->BorderColorHot());
  EXPECT_EQ(a->GlowColorHot(), s->ColorDownTo());
  // Copied to the panel at the opening.
  TCustomButtonPanel* p = open(c);
  EXPECT_EQ(p->ButtonAppearance()->ColorHot(), s->ColorHot());
}

TEST_F(CalculatorTest, AppearanceSettersFireOnChangeOnlyForAChangeAndAssignFiresOnce) {
  TButtonAppearance a, b;
  Integer changes = 0;
  struct TCounter : TObject {
    explicit TCounter(Integer* C) : N(C) {}
    Integer* N;
    void Changed(TObject*) { ++*N; }
  } counter(&changes);
  a.OnChange = TNotifyEvent(&counter, &TCounter::Changed);
  EXPECT_EQ(a.Color(), TColor(0x9A915F));
  EXPECT_EQ(a.SpecialTextColor(), TColor(0x000080));
  EXPECT_EQ(a.Font()->Size(), 10);
  a.SetColor(0x9A915F);
  EXPECT_EQ(changes, 0);
  a.SetGlowColorDown(0x123456);
  EXPECT_EQ(changes, 1);
  a.Font()->SetSize(12);
  EXPECT_EQ(changes, 2);
  b.SetShineColor(0x00FF00);
  b.SetTextColor(0x0000FF);
  a.Assign(&b);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(a.ShineColor(), TColor(0x00FF00));
  EXPECT_EQ(a.GlowColorDown(), TColor(0xD5C244));
  EXPECT_EQ(a.Font()->Size(), 10);
}

TEST_F(CalculatorTest, TheClassesAreRegisteredWithTheirPublishedProperties) {
  TClass calc = GetClass(u"TVynCalculatorDropdown");
  ASSERT_NE(calc, nullptr);
  for (const char16_t* name : {u"CalcButtonAppearance", u"ShowThousandSeparator", u"Precision", u"DropDownColor",
                               u"DropDownWidth", u"MaxLength"})
    EXPECT_NE(GetPropInfo(calc, name), nullptr) << Text(name);
  EXPECT_NE(GetClass(u"TCustomButtonPanel"), nullptr);
  EXPECT_NE(GetPropInfo(GetClass(u"TButtonAppearance"), u"GlowColorHot"), nullptr);
  EXPECT_NE(GetPropInfo(GetClass(u"TButtonItem"), u"CaptionColor"), nullptr);
}

TEST_F(CalculatorTest, ALayoutKeepsTheCalculatorsSettings) {
  auto* c = calc();
  c->SetShowThousandSeparator(true);
  c->SetPrecision(3);
  c->CalcButtonAppearance()->SetGlowColorHot(0x00FF00);
  c->CalcButtonAppearance()->Font()->SetSize(14);
  TMemoryStream ms;
  WriteComponent(ms, c);
  const std::string text(static_cast<const char*>(ms.Memory()), static_cast<std::size_t>(ms.Size()));
  EXPECT_THAT(text, ::testing::HasSubstr("ShowThousandSeparator"));
  EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("\tDropDownColor")));
  auto* other = new TVynCalculatorDropdown(form);
  ms.SetPosition(0);
  ReadComponent(ms, other);
  EXPECT_TRUE(other->ShowThousandSeparator());
  EXPECT_EQ(other->Precision(), 3);
  EXPECT_EQ(other->CalcButtonAppearance()->GlowColorHot(), TColor(0x00FF00));
  EXPECT_EQ(other->CalcButtonAppearance()->Font()->Size(), 14);
  EXPECT_EQ(other->CalcButtonAppearance()->Color(), TColor(0x9A915F));
}

// ---- Screenshot ----------------------------------------------------------------------------------------------------

TEST_F(CalculatorTest, TheOpenCalculatorWithAHotButtonIsSavedForALook) {
  const char* shots = std::getenv("FERROWICK_SHOT_DIR");
  if (!shots) GTEST_SKIP() << "FERROWICK_SHOT_DIR not set";
  auto* c = calc();
  TCustomButtonPanel* p = open(c);
  press(c, "1 2 . 5 + 3");
  mouseMove(p, centre(p, indexOf(p, "8")));
  pump();
  EXPECT_TRUE(SaveWindowToPng(c->DropDownForm()->Handle(), Utf8ToString(std::string(shots) + "/calculator-open.png")));
  c->SetComponentStyle(TZUVStyle::tsOffice2007Luna);
  key(VK_ESCAPE);
  p = open(c);
  mouseMove(p, centre(p, indexOf(p, "=")));
  pump();
  EXPECT_TRUE(
      SaveWindowToPng(c->DropDownForm()->Handle(), Utf8ToString(std::string(shots) + "/calculator-open-luna.png")));
}

}  // namespace
