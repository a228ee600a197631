// Character format of the rich edit: the font dialog's round trip, the
// face's character set, the default format following the control's font,
// background colour and highlight removal; and the lengths in the user's
// units.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/Printers.h"
#include "platform/ui/CommonDialogs.h"
#include "tests/source/windows/richtext/QxRichEditShownFixture.h"

namespace {

// The select helper sets a selection. rtfOf saves the content through the base TCustomRichEdit's
// Lines into a memory stream and returns its bytes, so tests can search the RTF for control words.
class QxRichEditCharFormatTest : public QxRichEditShownFixture {
 protected:
  // The start is set first because the length counts from it.
  static void select(TqxCustomRichEdit* e, Integer Start, Integer Length) {
    e->SetSelStart(Start);
    e->SetSelLength(Length);
  }
  static std::string rtfOf(TqxCustomRichEdit* e) {
    TqxRichMemoryStream s;
    e->TCustomRichEdit::Lines()->SaveToStream(&s);
    // The stream's bytes are copied into the returned string, whose length is the stream's Size.
    return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
  }
};

// A font dialog that records the font it was shown and answers with the
// choice given (or Cancel).
class TChoosingFontDialog : public TFontDialog {
 public:
  using TFontDialog::TFontDialog;
  // Records the font and options the edit put into the dialog before answering. With Ok false it
  // returns false and leaves Font alone, as Cancel would.
  bool Execute() override {
    Shown.Assign(Font());
    ShownOptions = Options();
    if (!Ok) return false;
    Choose(Font());
    return true;
  }
  // The default choice changes nothing, so Execute answers OK with the font exactly as shown.
  std::function<void(TFont*)> Choose = [](TFont*) {};
  bool Ok = true;
  TFont Shown;
  TFontDialogOptions ShownOptions;
};

TEST_F(QxRichEditCharFormatTest, TheFontDialogShowsTheSelectionAndAppliesTheChoice) {
  auto* e = edit(u"紅色文字 black");
  select(e, 0, 4);
  // The first four characters get a known face, size, style and colour for the dialog to show.
  e->SetRichEditFontAttributes(u"Arial", 11, {TFontStyle::fsItalic}, clRed);
  auto* dialog = new TChoosingFontDialog(e);
  e->FontDialog1 = dialog;
  dialog->Choose = [](TFont* f) {
    f->SetName(u"MingLiU");
    f->SetSize(16);
    f->SetStyle({TFontStyle::fsBold, TFontStyle::fsUnderline});
    f->SetColor(clBlue);
  };
  ASSERT_TRUE(e->ExecuteFontDialog());
  EXPECT_EQ(dialog->Shown.Name(), u"Arial");
  EXPECT_EQ(dialog->Shown.Size(), 11);
  EXPECT_EQ(dialog->Shown.Style(), TFontStyles{TFontStyle::fsItalic});
  EXPECT_EQ(dialog->Shown.Color(), clRed);
  // While the edit lays out at the window's width, fdWysiwyg is left out.
  EXPECT_FALSE(dialog->ShownOptions.Contains(fdWysiwyg)) << "the window's width";
  select(e, 0, 4);
  TTextAttributes* a = e->SelAttributes();
  EXPECT_EQ(a->Name(), u"MingLiU");
  EXPECT_EQ(a->Size(), 16);
  EXPECT_EQ(a->Style(), (TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline}));
  EXPECT_EQ(ColorToRGB(a->Color()), ColorToRGB(clBlue));
  // The character set follows the chosen face: MingLiU gives Big5.
  EXPECT_EQ(a->Charset(), CHINESEBIG5_CHARSET);

  // Laid out at the printer's width, the dialog offers only faces both
  // the screen and the printer have.
  ASSERT_GT(Printer()->Printers()->Count(), 0);
  // Printer width needs a printer, which the assert above requires.
  e->SetEditWidth(TqxRichEditWidth::rewPrinterSize);
  ASSERT_TRUE(e->ExecuteFontDialog());
  EXPECT_TRUE(dialog->ShownOptions.Contains(fdWysiwyg));
  e->SetEditWidth(TqxRichEditWidth::rewWindowSize);

  // Cancel changes nothing.
  dialog->Ok = false;
  // With Ok false the stub returns false, and the selection keeps the face of the earlier choice.
  EXPECT_FALSE(e->ExecuteFontDialog());
  EXPECT_EQ(e->SelAttributes()->Name(), u"MingLiU");
}

TEST_F(QxRichEditCharFormatTest, ThePlatformFontDialogRoundTrip) {
  auto* e = edit(u"對話框字型");
  select(e, 0, 5);
  e->SetRichEditFontAttributes(u"PMingLiU", 12, {}, clGreen);
  // This is the scripted answer of the platform's dialog, and dialogLog records the face the
  // dialog was shown.
  answerNext(mrOk, u"FontDialog", u"Name=MingLiU;Size=16;Style=B;Color=clRed");
  ASSERT_TRUE(e->ExecuteFontDialog());
  EXPECT_EQ(dialogLog().back().Text, u"PMingLiU") << "shown with the selection's face";
  select(e, 0, 5);
  EXPECT_EQ(e->SelAttributes()->Name(), u"MingLiU");
  EXPECT_EQ(e->SelAttributes()->Size(), 16);
  EXPECT_EQ(e->SelAttributes()->Style(), TFontStyles{TFontStyle::fsBold});
  EXPECT_EQ(ColorToRGB(e->SelAttributes()->Color()), ColorToRGB(clRed));
  answerNext(mrCancel, u"FontDialog");
  EXPECT_FALSE(e->ExecuteFontDialog());
  EXPECT_EQ(e->SelAttributes()->Size(), 16);
}

TEST_F(QxRichEditCharFormatTest, AColourLeftAsItWasIsNotAppliedSoMixedColoursStay) {
  auto* e = edit(u"紅綠");
  select(e, 0, 1);
  e->SetRichEditFontAttributes(u"MingLiU", 12, {}, clRed);
  select(e, 1, 1);
  e->SetRichEditFontAttributes(u"MingLiU", 12, {}, clGreen);
  auto* dialog = new TChoosingFontDialog(e);
  e->FontDialog1 = dialog;
  // The choice changes only the style, so the colour comes back as it was shown. Applying it would
  // paint both characters one colour.
  dialog->Choose = [](TFont* f) { f->SetStyle({TFontStyle::fsBold}); };
  select(e, 0, 2);
  ASSERT_TRUE(e->ExecuteFontDialog());
  select(e, 0, 1);
  EXPECT_EQ(ColorToRGB(e->SelAttributes()->Color()), ColorToRGB(clRed));
  EXPECT_TRUE(e->SelAttributes()->Style().Contains(TFontStyle::fsBold));
  select(e, 1, 1);
  EXPECT_EQ(ColorToRGB(e->SelAttributes()->Color()), ColorToRGB(clGreen));
  EXPECT_TRUE(e->SelAttributes()->Style().Contains(TFontStyle::fsBold));
}

TEST_F(QxRichEditCharFormatTest, FontAttributesCutTheFaceAndTakeTheSizeInTwentieths) {
  auto* e = edit(u"字型");
  select(e, 0, 2);
  const String longFace = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";  // 40 characters
  // qxRichNoColor leaves the colour out, and the 40-character face is longer than the format's
  // face buffer.
  e->SetRichEditFontAttributes(longFace, 13, {TFontStyle::fsStrikeOut}, qxRichNoColor);
  CHARFORMAT2W f;
  f.dwMask = CFM_ALL;
  e->Perform(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&f));
  // szFaceName holds 32 wide characters including the terminator, so 31 of the face remain.
  EXPECT_EQ(String(f.szFaceName), longFace.substr(0, 31));
  // yHeight is in twentieths of a point: 13 × 20 = 260.
  EXPECT_EQ(f.yHeight, 260);
  // Of the four effect bits, only strikeout is set.
  EXPECT_EQ(f.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT), CFE_STRIKEOUT);
}

TEST_F(QxRichEditCharFormatTest, TheCharacterSetOfAFaceComesFromTheScreenOrTheControlFont) {
  auto* e = edit(u"字");
  // With ANSI as the control's character set, a fallback to the control can be told apart from
  // Big5.
  e->Font()->SetCharset(ANSI_CHARSET);
  struct Case {
    const char* name;
    const char16_t* face;
    bool patch;
    TFontCharset want;
  };
  const Case cases[] = {
      {"a Chinese face", u"MingLiU", false, CHINESEBIG5_CHARSET},
      {"a face the screen lacks: the control's", u"No Such Face 甲", false, ANSI_CHARSET},
      {"Patch[4]: the control's", u"MingLiU", true, ANSI_CHARSET},
  };
  for (const Case& c : cases) {
    // Patch element 4 is switched for each row. When it is set, even a known Chinese face yields
    // the control's character set.
    e->Patch.PutElement(4, c.patch);
    EXPECT_EQ(e->GetCharSetOfFontName(c.face), c.want) << c.name;
  }
}

TEST_F(QxRichEditCharFormatTest, TheDefaultFormatFollowsTheControlsFont) {
  auto* e = edit(u"預設");
  e->Font()->SetName(u"PMingLiU");
  e->Font()->SetSize(15);
  e->Font()->SetStyle({TFontStyle::fsItalic});
  e->Font()->SetColor(clMaroon);
  // DefAttributes is read after the Font changes, and each property follows them.
  TTextAttributes* d = e->DefAttributes();
  EXPECT_EQ(d->Name(), u"PMingLiU");
  EXPECT_EQ(d->Size(), 15);
  EXPECT_EQ(d->Style(), TFontStyles{TFontStyle::fsItalic});
  EXPECT_EQ(ColorToRGB(d->Color()), ColorToRGB(clMaroon));
}

TEST_F(QxRichEditCharFormatTest, HighlightOnAndOff) {
  auto* e = edit(u"標示這段文字");
  select(e, 2, 2);
  e->SetTextBackgroundColor(clYellow);
  // Setting the background collapses the selection, so the range is reselected before it is read.
  EXPECT_EQ(e->SelLength(), 0) << "collapsed";
  select(e, 2, 2);
  EXPECT_EQ(static_cast<COLORREF>(e->GetTextBackgroundColor()), ColorToRGB(clYellow));
  EXPECT_NE(rtfOf(e).find("\\highlight"), std::string::npos);
  // A colour of -1 removes the highlight. The background then reads as the control's own colour,
  // and the text is unchanged.
  e->SetTextBackgroundColor(static_cast<TColor>(-1));
  select(e, 2, 2);
  EXPECT_EQ(static_cast<COLORREF>(e->GetTextBackgroundColor()), ColorToRGB(e->Color()));
  EXPECT_EQ(e->TCustomRichEdit::Text(), u"標示這段文字");

  // Version 1 has no background of its own: the control's colour, and
  // setting one does nothing.
  auto* old = edit(u"舊版");
  // Under version 1 the selection keeps its length 2, and the background reads as the control's
  // colour.
  old->SetRichEditVersion(1);
  select(old, 0, 2);
  old->SetTextBackgroundColor(clYellow);
  EXPECT_EQ(old->SelLength(), 2);
  EXPECT_EQ(static_cast<COLORREF>(old->GetTextBackgroundColor()), ColorToRGB(old->Color()));
}

TEST_F(QxRichEditCharFormatTest, ClearHighlightKeepsATypedHighlightWordAndTheOtherFormats) {
  // The text itself contains the characters \highlight1, which the saved RTF must write escaped.
  auto* e = edit(u"粗體\\highlight1 標示");
  const Integer all = e->GetTextLen();
  select(e, 0, all);
  e->SetBold(true);
  e->SetTextBackgroundColor(clAqua);
  select(e, 0, all);
  ASSERT_NE(rtfOf(e).find("\\highlight"), std::string::npos);
  e->ClearHighlight();
  EXPECT_EQ(e->TCustomRichEdit::Text(), u"粗體\\highlight1 標示");
  // The text's runs (the paragraph mark after them is not selected): only
  // the typed word is left, escaped.
  std::string rtf = rtfOf(e);
  // Cutting at the last \plain drops the unselected paragraph mark's formatting, which may still
  // carry a highlight.
  rtf.resize(rtf.rfind("\\plain"));
  std::size_t at = 0, count = 0;
  while ((at = rtf.find("\\highlight", at)) != std::string::npos) {
    // Each remaining occurrence must follow a backslash, which makes it the escaped typed word and
    // not a control word.
    EXPECT_EQ(rtf[at - 1], '\\') << rtf;
    // 10 is the length of "\highlight", so the search resumes past this match.
    at += 10;
    ++count;
  }
  EXPECT_EQ(count, 1u) << rtf;
  select(e, 0, 2);
  EXPECT_TRUE(e->SelAttributes()->Style().Contains(TFontStyle::fsBold));
  // Only the low 24 RGB bits are compared.
  EXPECT_EQ(static_cast<COLORREF>(e->GetTextBackgroundColor()) & 0xFFFFFF, ColorToRGB(e->Color()) & 0xFFFFFF);
}

// ---- Units ----

TEST_F(QxRichEditCharFormatTest, LengthsInInchesAndCentimetres) {
  auto* e = edit(u"");
  using U = TqxMeasurementUnits;
  struct Case {
    const char* name;
    U units;
    const char16_t* typed;
    Integer twips;
  };
  // The number is always read in the edit's current unit, and a suffix does not switch the unit.
  // For example, 1.25 cm read in inches gives 1.25 × 1440 = 1800, 1.5'' gives 2160, and -0.5 gives
  // -720.
  const Case read[] = {
      {"inches with their suffix", U::muInches, u"1.5''", 2160},
      {"centimetres with theirs", U::muCentimeters, u"2.537 cm", 1440},
      {"a centimetre suffix read in inches", U::muInches, u"1.25 cm", 1800},
      {"an inch suffix read in centimetres", U::muCentimeters, u"1''", 568},
      {"capitals and spaces", U::muCentimeters, u"1 CM ", 568},
      {"no suffix", U::muInches, u"2", 2880},
      {"negative", U::muInches, u"-0.5", -720},
  };
  for (const Case& c : read) {
    e->SetMeasurementUnits(c.units);
    EXPECT_EQ(e->UnitStrToTwips(c.typed), c.twips) << c.name;
  }
  // None of these holds a number, so each throws EConvertError. The string is narrowed character
  // by character only for the failure message.
  for (const char16_t* bad : {u"abc", u"''", u" cm", u"1.2.3''", u""})
    EXPECT_THROW(e->UnitStrToTwips(bad), EConvertError) << std::string(String(bad).begin(), String(bad).end());

  struct Shown {
    const char* name;
    U units;
    double value;
    Integer intervals;
    const char16_t* plain;
    const char16_t* rounded;
  };
  // With 0 intervals, inches round to eighths and centimetres to twentieths: 0.9 × 8 = 7.2 → 7/8 =
  // 0.875, 0.1 × 8 = 0.8 → 1/8, and 2.54 × 20 = 50.8 → 51/20 = 2.55. With 100 intervals they round
  // to hundredths.
  const Shown shown[] = {
      {"one inch", U::muInches, 1.0, 0, u"1''", u"1''"},
      {"eighths of an inch", U::muInches, 0.9, 0, u"0.9''", u"0.875''"},
      {"a little under an eighth", U::muInches, 0.1, 0, u"0.1''", u"0.125''"},
      {"negative, away from zero", U::muInches, -0.5, 0, u"-0.5''", u"-0.5''"},
      {"twentieths of a centimetre", U::muCentimeters, 2.54, 0, u"2.54 cm", u"2.55 cm"},
      {"hundredths", U::muInches, 0.13, 100, u"0.13''", u"0.13''"},
      {"hundredths of a centimetre", U::muCentimeters, 0.42, 100, u"0.42 cm", u"0.42 cm"},
  };
  for (const Shown& c : shown) {
    e->SetMeasurementUnits(c.units);
    EXPECT_EQ(e->FormatUnitStr(c.value), c.plain) << c.name;
    EXPECT_EQ(e->RoundedFormatUnitStr(c.value, c.intervals), c.rounded) << c.name;
  }

  struct Twips {
    U units;
    Integer twips;
    double units_;
  };
  // One inch is 1440 twips or 2.54 cm. Results come back at two decimals: 100 twips is 0.0694 inch
  // and reads 0.07.
  const Twips twips[] = {{U::muInches, 1440, 1.0},     {U::muCentimeters, 1440, 2.54},
                         {U::muInches, 720, 0.5},      {U::muCentimeters, 720, 1.27},
                         {U::muInches, 100, 0.07},     {U::muCentimeters, -1440, -2.54}};
  for (const Twips& c : twips) {
    e->SetMeasurementUnits(c.units);
    EXPECT_DOUBLE_EQ(e->TwipsToUnits(c.twips), c.units_) << c.twips;
  }
  e->SetMeasurementUnits(U::muCentimeters);
  EXPECT_EQ(e->UnitsToTwips(2.537), 1440);
  // An out-of-range value is clamped to the largest Integer.
  EXPECT_EQ(e->UnitsToTwips(1e300), 2147483647) << "a huge number stays in range";
}

TEST_F(QxRichEditCharFormatTest, ACommaDecimalLocaleReadsAndWritesLengthsWithItsComma) {
  auto* e = edit(u"");
  TLocaleGuard keep;
  FormatSettings().DecimalSeparator = u',';
  FormatSettings().ThousandSeparator = u'.';
  e->SetMeasurementUnits(TqxMeasurementUnits::muInches);
  // With a comma as the decimal separator, 1,5'' reads as 1.5 inches, or 2160 twips, and output
  // writes the comma too.
  EXPECT_EQ(e->UnitStrToTwips(u"1,5''"), 2160);
  EXPECT_EQ(e->FormatUnitStr(1.5), u"1,5''");
  EXPECT_EQ(e->RoundedFormatUnitStr(0.9, 0), u"0,875''");
  e->SetMeasurementUnits(TqxMeasurementUnits::muCentimeters);
  EXPECT_EQ(e->UnitStrToTwips(u"2,537 cm"), 1440);
}

}  // namespace
